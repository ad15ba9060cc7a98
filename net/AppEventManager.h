#pragma once
// The analytics facade: one operation per event; no caller talks to the analytics service directly.
#include <string>

#include "engine/object/Component.h"

class AppEventManager : public engine::Component {
public:
    enum class FirstTimeFlowType : int {
        None = 0, BlankLoader = 1, MainCore = 2, DataLoader = 3, StartMenu = 4, MainMenu = 5, UI_MainMenu = 6,
        MISSION_00_NORMAL_000 = 7, MISSION_00_NORMAL_001 = 8, MISSION_00_NORMAL_002 = 9, UI_PlayMenu = 10,
        UI_MissionMenu = 11, MISSION_00_NORMAL_003 = 12, MISSION_00_NORMAL_004, MISSION_00_NORMAL_005,
        MISSION_00_NORMAL_006, MISSION_00_NORMAL_007, MISSION_00_NORMAL_008, MISSION_00_NORMAL_009 = 18,
        MISSION_00_SPECIAL_000 = 19, MISSION_00_SPECIAL_001, MISSION_00_SPECIAL_002 = 21,
        MISSION_01_NORMAL_000 = 22, MISSION_01_NORMAL_001, MISSION_01_NORMAL_002, MISSION_01_NORMAL_003,
        MISSION_01_NORMAL_004, MISSION_01_NORMAL_005, MISSION_01_NORMAL_006, MISSION_01_NORMAL_007,
        MISSION_01_NORMAL_008, MISSION_01_NORMAL_009 = 31, MISSION_01_SPECIAL_000 = 32, MISSION_01_SPECIAL_001,
        MISSION_01_SPECIAL_002 = 34,
    };
    static std::string ToString(FirstTimeFlowType type);

    // Once per device and step (marked "FirstTimeFlowType_<n>" in the device-settings store).
    void LogEvent_FIRST_TIME_FLOW(FirstTimeFlowType type);
    void LogEvent_GAME_START();
    void LogEvent_STAGE_STARTED(const std::string& STAGE_PLAY_TYPE, const std::string& CHAPTER_NUMBER,
                                const std::string& STAGE_NUMBER, bool IS_RETRY);
    void LogEvent_STAGE_FINISHED(const std::string& STAGE_PLAY_TYPE, const std::string& CHAPTER_NUMBER,
                                 const std::string& STAGE_NUMBER, bool DID_CLEAR);
    void LogEvent_EARN_VIRTUAL_CURRENCY(const std::string& VIRTUAL_CURRENCY_NAME, double VALUE);
    void LogEvent_SPEND_VIRTUAL_CURRENCY(const std::string& ITEM_NAME, const std::string& VIRTUAL_CURRENCY_NAME,
                                         double VALUE);
    void LogEvent_REWARD_AD_WATCHING_COMPLETED();
    void LogEvent_INTERSTITIAL_AD_WATCHING_STARTED();
};
