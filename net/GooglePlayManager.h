#pragma once
// GooglePlayManager lives with the other platform services.
#include "net/PlatformServices.h"
