#pragma once
// GoogleAchievement lives with the other platform services.
#include "net/PlatformServices.h"
