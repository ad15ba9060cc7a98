/*
 * Keeps the selected chapter, mission type and level, bounds them by the balance tables and the
 * player's progress, and turns them into a scene name to load. Init restores the selection, then
 * SetMaxCount reads the limits and OpenLevel applies them. Load asks CanLoad to read the scene
 * document first, so a stage with an unreadable scene leaves the current scene in place. For types
 * outside the story missions, Load also has the lobby's MissionNeedPowerCheckManager read the
 * mission table of the chosen chapter and type.
 */
#include "mission/MissionLoadManager.h"

#include <algorithm>

#include "core/GameSceneManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/MainMenu.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/GameDataManager.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/data/Format.h"
#include "engine/data/Json.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/object/SceneManager.h"
#include "engine/object/ComponentRegistry.h"
#include "net/AppEventManager.h"

ENGINE_REGISTER_COMPONENT(MissionLoadManager)
ENGINE_REGISTER_COMPONENT(MissionNeedPowerCheckManager)

namespace {

BalanceDataManager_v2* Balance() {
    MainCore* core = MainCore::Instance();
    return core ? core->balanceDataManager_v2 : nullptr;
}

// Entry `index` of a JSON array of decimal texts, parsed; nullopt when anything is off.
std::optional<int32_t> CountEntry(const std::string& key, int index) {
    BalanceDataManager_v2* balance = Balance();
    auto text = balance ? balance->GetData(key) : std::nullopt;
    if (!text) return std::nullopt;
    // With exceptions turned off, malformed text yields a discarded value, which the is_array test
    // below turns down.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_array() || index < 0 || static_cast<size_t>(index) >= doc.size() || !doc[index].is_string())
        return std::nullopt;
    try {
        // The entry is a JSON string such as "35", not a number. Text that does not start with a
        // number, or one too large for long, throws and ends as nullopt.
        return static_cast<int32_t>(std::stol(doc[index].get<std::string>()));
    } catch (...) {
        return std::nullopt;
    }
}

bool IsStoryMission(GameDefine::MissionType t) {
    return t == GameDefine::MissionType::Normal || t == GameDefine::MissionType::Special;
}

}  // namespace

std::string MissionLoadManager::CountTo00(int count) { return engine::Format("{0:00}", count); }
std::string MissionLoadManager::CountTo000(int count) { return engine::Format("{0:000}", count); }

// Chapter 2, level 7 of a story type gives "Mission_02_{type}_007". Any other type gives
// "Mission_02_{type}_000" whatever the level, so its levels share one scene per chapter.
std::string MissionLoadManager::SceneName(int chapter, GameDefine::MissionType missionType, int level) {
    const std::string typeName = GameDefine::ToString(missionType);
    if (IsStoryMission(missionType)) return "Mission_" + CountTo00(chapter) + "_" + typeName + "_" + CountTo000(level);
    return "Mission_" + CountTo00(chapter) + "_" + typeName + "_000";
}

void MissionLoadManager::Init() {
    MainCore* core = MainCore::Instance();
    if (GameDataManager* settings = core ? core->gameDataManager : nullptr) {
        currentChapter = settings->GetLastSelectChapter();
        currentMissionType = settings->GetLastSelectMissionType(currentChapter);
        currentLevel = settings->GetLastSelectLevel(currentChapter, currentMissionType);
    }
    // The order matters: the stage count depends on the chapter and type restored above, and
    // OpenLevel clamps against the maxLevel set here.
    SetMaxCount();
    currentLevel = OpenLevel(currentLevel);
}

// Limits a story level to the stage after the best cleared one and to the last stage of the
// chapter. With maxLevel 35 and best stage 4, level 9 becomes 5; with best stage 34 the limit
// stays 34. Without progress data the best stage counts as -1, so only level 0 is open. The inner
// max keeps the upper bound at 0 or more, which std::clamp needs when maxLevel is 0.
int32_t MissionLoadManager::OpenLevel(int32_t level) const {
    if (!IsStoryMission(currentMissionType)) return level;
    MainCore* core = MainCore::Instance();
    UserSecureDataManager* progress = core ? core->userSecureDataManager : nullptr;
    const int32_t cleared = progress ? progress->GetUserMaxStage(currentMissionType, currentChapter) : -1;
    return std::clamp(level, 0, std::max(0, std::min(maxLevel - 1, cleared + 1)));
}

void MissionLoadManager::SetMaxCount() {
    GameUtils::Log("MissionLoadManager / SetMaxCount ()");
    BalanceDataManager_v2* balance = Balance();
    auto chapterMax = balance ? balance->GetData("ChapterMax") : std::nullopt;
    try {
        // The table holds the index of the last chapter, so "2" gives a maxChapter of 3, and
        // currentChapter 3 is then the page after the last chapter.
        if (chapterMax) maxChapter = static_cast<int32_t>(std::stol(*chapterMax)) + 1;
    } catch (...) {
        // The table is shipped with the app; keep the last good count rather than fail the lobby.
        engine::Log::Error("MissionLoadManager: ChapterMax is not a number");
    }
    const char* countKey = currentMissionType == GameDefine::MissionType::Normal    ? "Mode0_Count"
                           : currentMissionType == GameDefine::MissionType::Special ? "Mode1_Count"
                                                                                    : nullptr;
    if (!countKey) return;
    // The coming-soon page after the last chapter has no stages and no count of its own: the last count
    // stays, as for the types without one.
    if (currentChapter == maxChapter) return;
    // A missing or malformed entry is logged and leaves the previous maxLevel in force.
    if (auto n = CountEntry(countKey, currentChapter)) maxLevel = *n;
    else engine::Log::Error(std::string("MissionLoadManager: no entry ") + std::to_string(currentChapter) + " in " + countKey);
}

// Stores the selection as given, without clamping the level or reading the stage count again.
// After a change of chapter or type, maxLevel still belongs to the old selection until SetMaxCount
// runs.
void MissionLoadManager::SetMission(int chapter, GameDefine::MissionType missionType, int level) {
    currentChapter = chapter;
    currentMissionType = missionType;
    currentLevel = level;
}

bool MissionLoadManager::CanLoad() const {
    const std::string scene = SceneName(currentChapter, currentMissionType, currentLevel);
    std::string error;
    auto doc = engine::SceneManager::ReadDocument("scenes/" + scene, &error);
    // A scene without an "objects" member passes; one whose "objects" is not an array is refused.
    if (doc && doc->is_object() && (!doc->contains("objects") || (*doc)["objects"].is_array())) return true;
    // ReadDocument fills the error only when it returns no document, so a document of the wrong
    // shape gets its own text here.
    if (doc) error = "scene document '" + scene + "' is not a scene";
    engine::Log::Error("MissionLoadManager: " + error + "; the player stays in the lobby");
    engine::EventLog::Emit("stage_unavailable", {{"scene", scene}, {"reason", error}},
                           "stage " + scene + " cannot be loaded; staying in the lobby");
    MainCore* core = MainCore::Instance();
    if (core && core->uiPopUpManager) core->uiPopUpManager->Show("UI_PopUp_StageUnavailable");
    return false;
}

bool MissionLoadManager::Load() {
    MainCore* core = MainCore::Instance();
    GameSceneManager* switcher = core ? core->gameSceneManager : nullptr;
    if (!switcher) {
        engine::Log::Error("MissionLoadManager: no scene switcher; cannot load a mission");
        return false;
    }
    if (!CanLoad()) return false;
    // Set before LoadScene, so the callback is in place however soon the load completes.
    switcher->LoadSceneCompleteCallBack = [] { GameUtils::Log("Load_Complete () "); };
    if (!IsStoryMission(currentMissionType)) {
        if (MainMenu* lobby = MainMenu::Instance())
            if (MissionNeedPowerCheckManager* check = lobby->missionNeedPowerCheckManager.Get())
                check->GetNeedPowerMission(currentChapter, GameDefine::ToInt(currentMissionType));
    }
    // The event after this call and the return value report that the load was requested, not that
    // it has finished.
    switcher->LoadScene(SceneName(currentChapter, currentMissionType, currentLevel));
    if (core->appEventManager)
        core->appEventManager->LogEvent_STAGE_STARTED(GameDefine::ToString(currentMissionType),
                                                      std::to_string(currentChapter), std::to_string(currentLevel), false);
    return true;
}

std::optional<DataMission> MissionNeedPowerCheckManager::GetNeedPowerMission(int chapterNum, int missionType, int) {
    // Cleared first so that a missing balance entry returns nullopt and not the table of the
    // previously asked chapter. Chapter 1 with type number 3 reads "Chapter1_Mode3".
    dataMission.reset();
    BalanceDataManager_v2* balance = Balance();
    const std::string key = "Chapter" + std::to_string(chapterNum) + "_Mode" + std::to_string(missionType);
    auto text = balance ? balance->GetData(key) : std::nullopt;
    if (!text || !DataMission::Deserialize(*text, dataMission))
        engine::Log::Warn("MissionNeedPowerCheckManager: no mission table '" + key + "'");
    return dataMission;
}

void MissionNeedPowerCheckManager::Test_LoadMission() {
    GetNeedPowerMission(0, GameDefine::ToInt(GameDefine::MissionType::Normal));
}
