#pragma once
// The two records the progress store keeps for the local notices and the supplies retention event.
#include <cstdint>
#include <string>

#include "engine/data/Json.h"

// One saved local notice: due at showTime (game-clock ticks).
class UserSecureData_LocalNotification {
  public:
    int64_t showTime = 0;
    std::string text;
};
ENGINE_JSON_FIELDS(UserSecureData_LocalNotification, showTime, text)

// The supplies event: its step (0..4, 4 when over), when the step's reward opens (-1: none pending),
// whether that reward was taken, and whether the event is over.
class UserSecureData_Supplies {
  public:
    int32_t getEventNum = 0;
    int64_t getEventTicks = -1;
    bool isGet = false;
    bool eventEnd = false;
};
ENGINE_JSON_FIELDS(UserSecureData_Supplies, getEventNum, getEventTicks, isGet, eventEnd)
