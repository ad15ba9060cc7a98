#pragma once
// The analytics facade: one operation per event; no caller talks to the analytics service directly.
// Each operation sends its event through the analytics sender and, while the team-chat switch is on,
// starts a copy of it on the team-chat sender. Main thread only; nothing reports a failure to the caller.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/object/Component.h"
#include "net/AppEventManager_Jandi.h"

class AppEventManager_Firebase;
class AppEventManager_Facebook;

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
    void LogEvent_USER_REVIEW_SCORE(int score);
    void LogEvent_USER_REVIEW(bool report_0, bool report_1, bool report_2, bool report_3, bool report_4,
                              const std::string& report_5);
    void LogEvent_UPDATE_REQUEST(int chapter);

    void LogEvent(const std::string& eventName, nlohmann::ordered_json parameters);
    void LogEvent(const std::string& eventName);

    // The senders; on the same object, taken when it wakes.
    AppEventManager_Firebase* appEventManagerFirebase = nullptr;
    AppEventManager_Jandi* appEventManagerJandi = nullptr;
    AppEventManager_Facebook* appEventManagerFacebook = nullptr;
    void Awake() override;

private:
    void Send(const std::string& eventName, nlohmann::ordered_json parameters, TeamChatLines lines);
    // The two stage events differ only in their name and flag.
    void StageEvent(const char* eventName, const char* flagName, const std::string& STAGE_PLAY_TYPE,
                    const std::string& CHAPTER_NUMBER, const std::string& STAGE_NUMBER, bool flag);
    // Every line list of a copy that names the player starts with its nickname.
    static TeamChatLines WithNickName(TeamChatLines lines);
};
