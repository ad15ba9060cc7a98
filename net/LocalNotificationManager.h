#pragma once
// LocalNotificationManager lives with the other platform services.
#include "net/PlatformServices.h"
