#pragma once
// AchievementManager lives with the other platform services.
#include "net/PlatformServices.h"
