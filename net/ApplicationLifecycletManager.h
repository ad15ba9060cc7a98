#pragma once
// ApplicationLifecycletManager lives with the other platform services.
#include "net/PlatformServices.h"
