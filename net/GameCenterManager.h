#pragma once
// GameCenterManager lives with the other platform services.
#include "net/PlatformServices.h"
