#include "devtools/RunnerStage.h"

#include <algorithm>
#include <charconv>

#include "core/GameDefine.h"
#include "core/MainCore.h"
#include "core/MainMenu.h"
#include "core/data/GameDataManager.h"
#include "core/data/UserSecureDataManager.h"
#include "devtools/RunnerPlay.h"
#include "engine/log/EventLog.h"
#include "engine/object/SceneManager.h"
#include "engine/storage/SaveFile.h"
#include "core/TutorialManager.h"
#include "mission/EnergyManager.h"
#include "mission/MissionLoadManager.h"

namespace {
constexpr int kChapter = 0;
constexpr auto kType = GameDefine::MissionType::Normal;
constexpr int kMaxStages = 10;  // Normal stages a chapter holds ("Mode0_Count")

bool StageExists(int stage) {
    return stage >= 0 && stage < kMaxStages && engine::SceneManager::ReadDocument("scenes/" + PlayOnSceneName(stage));
}
}  // namespace

int SavedMaxStageForChecks(const std::string& dataFolder) {
    // Read as bytes: opening the save file would set a damaged one aside before the game's store could
    // report it.
    const auto bytes = engine::SaveFile::ReadBytes(dataFolder, UserSecureDataManager::kSavePath);
    const nlohmann::json saved = bytes ? nlohmann::json::parse(*bytes, nullptr, false) : nlohmann::json();
    // The store's key for GetUserMaxStage(Normal, 0).
    const std::string key = std::string(UserSecureDataManager::kKeyPrefix) + "UserMaxStage_" +
                            GameDefine::ToString(kType) + "_" + std::to_string(kChapter);
    if (!saved.is_object() || !saved.contains(key) || !saved[key].is_string()) return -1;
    const std::string text = saved[key].get<std::string>();
    int stage = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), stage);
    return ec == std::errc() && end == text.data() + text.size() && stage >= -1 ? stage : -1;
}

int PlayOnStage(int maxStage) {
    if (StageExists(maxStage + 1)) return maxStage + 1;
    for (int s = std::min(maxStage, kMaxStages - 1); s >= 0; --s)
        if (StageExists(s)) return s;
    return -1;
}

std::string PlayOnSceneName(int stage) { return MissionLoadManager::SceneName(kChapter, kType, stage); }

bool RunnerStartStage(const nlohmann::json& step, double elapsed, std::string& error) {
    MainCore* core = MainCore::Instance();
    MainMenu* lobby = MainMenu::Instance();
    MissionLoadManager* selection = lobby ? lobby->missionLoadManager.Get() : nullptr;
    UserSecureDataManager* progress = core ? core->userSecureDataManager : nullptr;
    if (!selection || !progress || !core->gameDataManager) {
        const double timeout = step.value("timeout", 30.0);
        if (elapsed >= timeout) error = "gave up after " + RunnerSeconds(timeout) + " waiting for the lobby";
        return false;
    }
    const int maxStage = progress->GetUserMaxStage(kType, kChapter);
    const int stage = PlayOnStage(maxStage);
    if (stage < 0) {
        error = "no stage scene to play";
        return false;
    }
    // As the start button does: the stage's mission energy is spent, except in the first-run phase.
    int cost = 0;
    if (core->tutorialManager && !core->tutorialManager->IsFirstRunPhase()) {
        MissionNeedPowerCheckManager* table = lobby->missionNeedPowerCheckManager.Get();
        auto mission = table ? table->GetNeedPowerMission(kChapter, GameDefine::ToInt(kType)) : std::nullopt;
        if (mission && mission->UseEnergy && static_cast<size_t>(stage) < mission->UseEnergy->size()) {
            const std::string& text = (*mission->UseEnergy)[stage];
            std::from_chars(text.data(), text.data() + text.size(), cost);
        }
        EnergyManager* energy = core->energyManager;
        if (energy && !energy->canUseEnergy(cost)) {
            energy->show_PopUpEnergy();
            error = "not enough mission energy for " + PlayOnSceneName(stage) + " (" + std::to_string(cost) +
                    " needed)";
            return false;
        }
        if (energy) energy->minusEnergy(cost);
    }
    core->gameDataManager->SetLastSelectChapter(kChapter);
    core->gameDataManager->SetLastSelectMissionType(kChapter, kType);
    core->gameDataManager->SetLastSelectLevel(kChapter, kType, stage);
    selection->SetMission(kChapter, kType, stage);
    selection->SetMaxCount();
    engine::EventLog::Emit("stage_selected",
                           {{"chapter", kChapter}, {"missionType", GameDefine::ToString(kType)}, {"level", stage},
                            {"scene", PlayOnSceneName(stage)}, {"replay", stage <= maxStage}, {"energy", cost}},
                           "select " + PlayOnSceneName(stage) + (stage <= maxStage ? " (played again)" : ""));
    selection->Load();
    return true;
}
