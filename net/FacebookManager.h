#pragma once
// FacebookManager lives with the other platform services.
#include "net/PlatformServices.h"
