/*
 * Turns game moments into analytics events. The named LogEvent_ methods build an event's
 * parameters and, apart, the lines for a team chat message, and pass both to Send. Send always
 * logs the event through Firebase, and starts the chat coroutine only when the static settings ask
 * for a copy and the chat component exists. First-time flow steps are also marked in the stored
 * game data, so that each is sent once.
 */
#include "net/AppEventManager.h"

#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "core/data/GameDataManager.h"
#include "engine/core/Application.h"
#include "engine/object/ComponentRegistry.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "net/AppEventManager_Firebase.h"
#include "net/InstantDeviceID.h"

ENGINE_REGISTER_COMPONENT(AppEventManager)

std::string AppEventManager::ToString(FirstTimeFlowType type) {
    const int n = static_cast<int>(type);
    // Indexed directly by the step number, so the order must follow the enum from 0 to 11.
    static const char* fixed[] = {"None", "BlankLoader", "MainCore", "DataLoader", "StartMenu", "MainMenu",
                                  "UI_MainMenu", "MISSION_00_NORMAL_000", "MISSION_00_NORMAL_001",
                                  "MISSION_00_NORMAL_002", "UI_PlayMenu", "UI_MissionMenu"};
    auto mission = [](int chapter, const char* kind, int stage) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "MISSION_%02d_%s_%03d", chapter, kind, stage);
        return std::string(buf);
    };
    if (n >= 0 && n <= 11) return fixed[n];
    // Steps 12 to 18 continue chapter 0 at stage 3, hence the 9: step 12 is MISSION_00_NORMAL_003
    // and step 18 is MISSION_00_NORMAL_009. The ranges below subtract their own first step, so 26
    // becomes MISSION_01_NORMAL_004. Mission_X::LogEvent does the reverse sum, and both must
    // change together.
    if (n <= 18) return mission(0, "NORMAL", n - 9);
    if (n <= 21) return mission(0, "SPECIAL", n - 19);
    if (n <= 31) return mission(1, "NORMAL", n - 22);
    if (n <= 34) return mission(1, "SPECIAL", n - 32);
    // A step beyond 34 has no name and is sent as its plain number.
    return std::to_string(n);
}

namespace {
// Event parameters carry flags as these words, while the chat lines of a stage event get the bool
// itself.
std::string Bool(bool b) { return b ? "True" : "False"; }
std::string Language() {
    MainCore* core = MainCore::Instance();
    return core && core->localizationDataManager_v2 ? core->localizationDataManager_v2->LanguageName()
                                                    : std::string();
}
}  // namespace

void AppEventManager::Awake() {
    // A reference that is already set is kept; only an empty one is looked up on the same object.
    if (!appEventManagerFirebase) appEventManagerFirebase = GetComponent<AppEventManager_Firebase>();
    if (!appEventManagerJandi) appEventManagerJandi = GetComponent<AppEventManager_Jandi>();
    if (!appEventManagerFacebook) appEventManagerFacebook = GetComponent<AppEventManager_Facebook>();
}

// Takes the lines by value, so the caller's list stays as it was. The nickname goes in front, and
// its line is added even when the name is empty because no device id is up.
TeamChatLines AppEventManager::WithNickName(TeamChatLines lines) {
    MainCore* core = MainCore::Instance();
    const std::string nick = core && core->instantDeviceID ? core->instantDeviceID->GetNickName() : std::string();
    lines.insert(lines.begin(), {"NICK_NAME", nick});
    return lines;
}

void AppEventManager::Send(const std::string& eventName, nlohmann::ordered_json parameters, TeamChatLines lines) {
    // The event is logged first and regardless of the chat setting, so turning the copy off loses
    // no analytics.
    LogEvent(eventName, std::move(parameters));
    MainCore* core = MainCore::Instance();
    const bool copy = core && core->staticSet && core->staticSet->IsSendJandiAppEvent;
    // The chat component itself runs the coroutine. The lines are moved into the call and must not
    // be used after it.
    if (copy && appEventManagerJandi)
        appEventManagerJandi->StartRoutine(appEventManagerJandi->SendAppEventToJandi_Coroutine(eventName, std::move(lines)));
}

void AppEventManager::LogEvent(const std::string& eventName, nlohmann::ordered_json parameters) {
    // Without the component the event still goes out through the static Send, so logging does not
    // depend on how the object was put together.
    if (appEventManagerFirebase)
        appEventManagerFirebase->LogEvent(eventName, std::move(parameters));
    else
        AppEventManager_Firebase::Send(eventName, std::move(parameters));
}

void AppEventManager::LogEvent(const std::string& eventName) {
    // Passes an empty object because a default json value would be null. This overload and the one
    // above make no chat copy.
    LogEvent(eventName, nlohmann::ordered_json::object());
}

// Sends a step once per stored game data. Step 9 is kept under "FirstTimeFlowType_9"; if that key
// has a value, the call ends without sending. When no game data manager is up there is nothing to
// check or mark, and the event is sent on each call.
void AppEventManager::LogEvent_FIRST_TIME_FLOW(FirstTimeFlowType type) {
    MainCore* core = MainCore::Instance();
    const std::string number = std::to_string(static_cast<int>(type));
    const std::string key = "FirstTimeFlowType_" + number;
    // Marked before sending, so a failed send is not repeated.
    if (core && core->gameDataManager) {
        if (core->gameDataManager->GetData(key)) return;
        core->gameDataManager->SetData(key, "1");
    }
    const std::string name = ToString(type);
    // The event carries language, version and platform as well; the chat message gets just the
    // type and its number. A missing static set shows as version code 0.
    Send("FIRST_TIME_FLOW",
         {{"TYPE", name},
          {"TYPE_NUM", number},
          {"LANGUAGE", Language()},
          {"APP_VERSION_CODE", std::to_string(core && core->staticSet ? core->staticSet->AppVersionCode : 0)},
          {"PLATFORM", engine::Application::Platform()}},
         WithNickName({{"TYPE", name}, {"TYPE_NUM", number}}));
}

// Passes no chat lines at all, so this message goes without the nickname that the other events
// add.
void AppEventManager::LogEvent_GAME_START() { Send("GAME_START", nlohmann::ordered_json::object(), {}); }

// Shared by start and finish, which differ in event name and flag. The flag's name becomes the
// parameter key: a retried start sends IS_RETRY as the text "True", and the chat line holds true.
void AppEventManager::StageEvent(const char* eventName, const char* flagName, const std::string& STAGE_PLAY_TYPE,
                                 const std::string& CHAPTER_NUMBER, const std::string& STAGE_NUMBER, bool flag) {
    Send(eventName,
         {{"STAGE_PLAY_TYPE", STAGE_PLAY_TYPE},
          {"CHAPTER_NUMBER", CHAPTER_NUMBER},
          {"STAGE_NUMBER", STAGE_NUMBER},
          {flagName, Bool(flag)}},
         WithNickName({{"STAGE_PLAY_TYPE", STAGE_PLAY_TYPE},
                       {"CHAPTER_NUMBER", CHAPTER_NUMBER},
                       {"STAGE_NUMBER", STAGE_NUMBER},
                       {flagName, flag}}));
}

void AppEventManager::LogEvent_STAGE_STARTED(const std::string& STAGE_PLAY_TYPE, const std::string& CHAPTER_NUMBER,
                                             const std::string& STAGE_NUMBER, bool IS_RETRY) {
    StageEvent("STAGE_STARTED", "IS_RETRY", STAGE_PLAY_TYPE, CHAPTER_NUMBER, STAGE_NUMBER, IS_RETRY);
}

void AppEventManager::LogEvent_STAGE_FINISHED(const std::string& STAGE_PLAY_TYPE, const std::string& CHAPTER_NUMBER,
                                              const std::string& STAGE_NUMBER, bool DID_CLEAR) {
    StageEvent("STAGE_FINISHED", "DID_CLEAR", STAGE_PLAY_TYPE, CHAPTER_NUMBER, STAGE_NUMBER, DID_CLEAR);
}

void AppEventManager::LogEvent_EARN_VIRTUAL_CURRENCY(const std::string& VIRTUAL_CURRENCY_NAME, double VALUE) {
    // The amount stays a number in the event, not a text as in the stage events.
    Send("earn_virtual_currency", {{"virtual_currency_name", VIRTUAL_CURRENCY_NAME}, {"value", VALUE}},
         WithNickName({{"virtual_currency_name", VIRTUAL_CURRENCY_NAME}, {"value", VALUE}}));
}

void AppEventManager::LogEvent_SPEND_VIRTUAL_CURRENCY(const std::string& ITEM_NAME,
                                                      const std::string& VIRTUAL_CURRENCY_NAME, double VALUE) {
    Send("spend_virtual_currency",
         {{"item_name", ITEM_NAME}, {"virtual_currency_name", VIRTUAL_CURRENCY_NAME}, {"value", VALUE}},
         WithNickName({{"item_name", ITEM_NAME}, {"virtual_currency_name", VIRTUAL_CURRENCY_NAME}, {"value", VALUE}}));
}

void AppEventManager::LogEvent_REWARD_AD_WATCHING_COMPLETED() {
    // The empty list still gains the nickname, which is then the message's only line.
    Send("REWARD_AD_WATCHING_COMPLETED", nlohmann::ordered_json::object(), WithNickName({}));
}

void AppEventManager::LogEvent_INTERSTITIAL_AD_WATCHING_STARTED() {
    Send("INTERSTITIAL_AD_WATCHING_STARTED", nlohmann::ordered_json::object(), WithNickName({}));
}

void AppEventManager::LogEvent_USER_REVIEW_SCORE(int score) {
    Send("USER_REVIEW_SCORE", {{"SCORE", static_cast<int64_t>(score)}}, WithNickName({{"SCORE", score}}));
}

void AppEventManager::LogEvent_USER_REVIEW(bool report_0, bool report_1, bool report_2, bool report_3, bool report_4,
                                           const std::string& report_5) {
    // The answers go to analytics alone; the chat message says who reviewed but not what was
    // answered.
    Send("USER_REVIEW",
         {{"REPORT_0", Bool(report_0)},
          {"REPORT_1", Bool(report_1)},
          {"REPORT_2", Bool(report_2)},
          {"REPORT_3", Bool(report_3)},
          {"REPORT_4", Bool(report_4)},
          {"REPORT_5", report_5}},
         WithNickName({}));
}

void AppEventManager::LogEvent_UPDATE_REQUEST(int chapter) {
    Send("UPDATE_REQUEST", {{"CHAPTER", static_cast<int64_t>(chapter)}}, WithNickName({{"CHAPTER", chapter}}));
}
