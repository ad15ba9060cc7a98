#include "net/AppEventManager.h"

#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "core/data/GameDataManager.h"
#include "engine/core/Application.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/platform/Analytics.h"

ENGINE_REGISTER_COMPONENT(AppEventManager)

std::string AppEventManager::ToString(FirstTimeFlowType type) {
    const int n = static_cast<int>(type);
    static const char* fixed[] = {"None", "BlankLoader", "MainCore", "DataLoader", "StartMenu", "MainMenu",
                                  "UI_MainMenu", "MISSION_00_NORMAL_000", "MISSION_00_NORMAL_001",
                                  "MISSION_00_NORMAL_002", "UI_PlayMenu", "UI_MissionMenu"};
    auto mission = [](int chapter, const char* kind, int stage) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "MISSION_%02d_%s_%03d", chapter, kind, stage);
        return std::string(buf);
    };
    if (n >= 0 && n <= 11) return fixed[n];
    if (n <= 18) return mission(0, "NORMAL", n - 9);
    if (n <= 21) return mission(0, "SPECIAL", n - 19);
    if (n <= 31) return mission(1, "NORMAL", n - 22);
    if (n <= 34) return mission(1, "SPECIAL", n - 32);
    return std::to_string(n);
}

namespace {
std::string Bool(bool b) { return b ? "True" : "False"; }
std::string Language() { return engine::Application::SystemLanguage() == "Korean" ? "Korean" : "English"; }
}  // namespace

void AppEventManager::LogEvent_FIRST_TIME_FLOW(FirstTimeFlowType type) {
    MainCore* core = MainCore::Instance();
    const std::string key = "FirstTimeFlowType_" + std::to_string(static_cast<int>(type));
    if (core && core->gameDataManager) {
        if (core->gameDataManager->GetData(key)) return;
        core->gameDataManager->SetData(key, "1");
    }
    engine::Analytics::LogEvent(
        "FIRST_TIME_FLOW",
        {{"TYPE", ToString(type)},
         {"TYPE_NUM", static_cast<int>(type)},
         {"LANGUAGE", Language()},
         {"APP_VERSION_CODE", core && core->staticSet ? core->staticSet->AppVersionCode : 0},
         {"PLATFORM", engine::Application::Platform()}});
}

void AppEventManager::LogEvent_GAME_START() { engine::Analytics::LogEvent("GAME_START"); }

void AppEventManager::LogEvent_STAGE_STARTED(const std::string& STAGE_PLAY_TYPE, const std::string& CHAPTER_NUMBER,
                                             const std::string& STAGE_NUMBER, bool IS_RETRY) {
    engine::Analytics::LogEvent("STAGE_STARTED", {{"STAGE_PLAY_TYPE", STAGE_PLAY_TYPE},
                                                  {"CHAPTER_NUMBER", CHAPTER_NUMBER},
                                                  {"STAGE_NUMBER", STAGE_NUMBER},
                                                  {"IS_RETRY", Bool(IS_RETRY)}});
}

void AppEventManager::LogEvent_STAGE_FINISHED(const std::string& STAGE_PLAY_TYPE, const std::string& CHAPTER_NUMBER,
                                              const std::string& STAGE_NUMBER, bool DID_CLEAR) {
    engine::Analytics::LogEvent("STAGE_FINISHED", {{"STAGE_PLAY_TYPE", STAGE_PLAY_TYPE},
                                                   {"CHAPTER_NUMBER", CHAPTER_NUMBER},
                                                   {"STAGE_NUMBER", STAGE_NUMBER},
                                                   {"DID_CLEAR", Bool(DID_CLEAR)}});
}

void AppEventManager::LogEvent_EARN_VIRTUAL_CURRENCY(const std::string& VIRTUAL_CURRENCY_NAME, double VALUE) {
    engine::Analytics::LogEvent("earn_virtual_currency",
                                {{"virtual_currency_name", VIRTUAL_CURRENCY_NAME}, {"value", VALUE}});
}

void AppEventManager::LogEvent_SPEND_VIRTUAL_CURRENCY(const std::string& ITEM_NAME,
                                                      const std::string& VIRTUAL_CURRENCY_NAME, double VALUE) {
    engine::Analytics::LogEvent("spend_virtual_currency", {{"item_name", ITEM_NAME},
                                                           {"virtual_currency_name", VIRTUAL_CURRENCY_NAME},
                                                           {"value", VALUE}});
}

void AppEventManager::LogEvent_REWARD_AD_WATCHING_COMPLETED() {
    engine::Analytics::LogEvent("REWARD_AD_WATCHING_COMPLETED");
}

void AppEventManager::LogEvent_INTERSTITIAL_AD_WATCHING_STARTED() {
    engine::Analytics::LogEvent("INTERSTITIAL_AD_WATCHING_STARTED");
}
