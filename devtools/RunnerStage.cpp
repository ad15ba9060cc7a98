/*
 * Picks the first-chapter stage that a run plays and starts it from the lobby, paying its energy.
 * RunnerStartStage asks ChoosePlayOnStage once the lobby is ready, so the choice follows what the
 * player holds then. PlanPlayOn looks for an armory plan before it falls back on the same chooser,
 * and ForecastPlayOn runs PlanPlayOn early, over a temporary copy of the saves and in an engine it
 * tears down again. The functions that take only a data folder read the save files directly
 * instead of through the stores. The forecast scene is the one state kept here between calls.
 */
#include "devtools/RunnerStage.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>

#include <stdlib.h>

#include "core/GameDefine.h"
#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "core/data/BalanceDataManager_v2.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/Paths.h"
#include "lobby/UI_SelectionReward.h"
#include "net/AppSwitch.h"
#include "net/InstantDeviceID.h"
#include "core/MainMenu.h"
#include "core/data/GameDataManager.h"
#include "core/data/StoreFile.h"
#include "core/data/UserSecureDataManager.h"
#include "devtools/RunnerGrants.h"
#include "devtools/RunnerPlay.h"
#include "engine/log/EventLog.h"
#include "engine/object/SceneManager.h"
#include "engine/storage/SaveFile.h"
#include "core/TutorialManager.h"
#include "core/GameUtils.h"
#include "devtools/RunnerArmory.h"
#include "mission/CurrencyUtils.h"
#include "screens/UI_PopUp_Energy.h"
#include <cstdio>
#include "mission/EnergyManager.h"
#include "mission/MissionLoadManager.h"

namespace {
constexpr int kChapter = 0;
constexpr auto kType = GameDefine::MissionType::Normal;
constexpr int kMaxStages = 10;  // Normal stages a chapter holds ("Mode0_Count")

// Stages count from 0, so 9 is the last one accepted. The range test comes first, so asking for
// stage 10 gives false without reading a document.
bool StageExists(int stage) {
    return stage >= 0 && stage < kMaxStages && engine::SceneManager::ReadDocument("scenes/" + PlayOnSceneName(stage));
}
}  // namespace

int SavedMaxStageForChecks(const std::string& dataFolder, GameDefine::MissionType type) {
    // Read as bytes: opening the save file would set a damaged one aside before the game's store could
    // report it.
    const auto bytes = engine::SaveFile::ReadBytes(dataFolder, UserSecureDataManager::kSavePath);
    // With exceptions off, bad text parses to a discarded value, which is not an object, so it
    // ends in the -1 below.
    const nlohmann::json saved = bytes ? nlohmann::json::parse(*bytes, nullptr, false) : nlohmann::json();
    // The store's key for GetUserMaxStage(Normal, 0).
    const std::string key = std::string(UserSecureDataManager::kKeyPrefix) + "UserMaxStage_" +
                            GameDefine::ToString(type) + "_" + std::to_string(kChapter);
    if (!saved.is_object() || !saved.contains(key) || !saved[key].is_string()) return -1;
    const std::string text = saved[key].get<std::string>();
    int stage = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), stage);
    // The whole text must be one number: "7" gives 7, while "7a", an empty text or a number too
    // large for int gives -1.
    return ec == std::errc() && end == text.data() + text.size() && stage >= -1 ? stage : -1;
}

bool SavedProgressDamaged(const std::string& dataFolder) {
    const auto bytes = engine::SaveFile::ReadBytes(dataFolder, UserSecureDataManager::kSavePath);
    engine::SaveFile::Table table;
    // False covers both a file that gave no bytes and one that parses, so it does not prove that
    // progress exists.
    return bytes && !engine::SaveFile::Parse(*bytes, table);
}

bool SavedPlayerRegistered(const std::string& dataFolder) {
    const auto bytes = engine::SaveFile::ReadBytes(dataFolder, InstantDeviceID::savePath);
    engine::SaveFile::Table table;
    if (!bytes || !engine::SaveFile::Parse(*bytes, table)) return false;
    const auto it = table.find("UniqueID");
    const std::optional<int64_t> id = it != table.end() ? ParseInteger(it->second) : std::nullopt;
    return id && *id >= 1;
}

// Only the stage right after maxStage counts as next; a scene beyond a gap is not looked for. With
// maxStage 9, stage 10 is out of range, so the search runs down from 9 to the highest scene that
// exists. With maxStage -1 and no scene 0, the loop has nothing to try.
int PlayOnStage(int maxStage) {
    if (StageExists(maxStage + 1)) return maxStage + 1;
    for (int s = std::min(maxStage, kMaxStages - 1); s >= 0; --s)
        if (StageExists(s)) return s;
    return -1;
}

std::string PlayOnSceneName(int stage) { return MissionLoadManager::SceneName(kChapter, kType, stage); }

namespace {
bool SceneExists(GameDefine::MissionType type, int stage) {
    return stage >= 0 && stage < kMaxStages &&
           engine::SceneManager::ReadDocument("scenes/" + MissionLoadManager::SceneName(kChapter, type, stage));
}
}  // namespace

// A choice left at stage -1 means there is no progress store or no scene, so callers must test
// `stage` before they use Scene().
PlayOnChoice ChoosePlayOnStage() {
    using GameDefine::MissionType;
    MainCore* core = MainCore::Instance();
    UserSecureDataManager* progress = core ? core->userSecureDataManager : nullptr;
    PlayOnChoice choice;
    if (!progress) return choice;
    const int maxStage = progress->GetUserMaxStage(kType, kChapter);
    const int next = PlayOnStage(maxStage);
    if (next < 0) return choice;
    const std::string nextScene = PlayOnSceneName(next);
    std::string shortfall;
    // A result not above maxStage marks a replay: cleared up to 3 with scene 4 present gives stage
    // 4 and false, while cleared up to 9 with scene 9 present gives 9 and true.
    choice = {kType, next, next <= maxStage, ""};
    if (RunnerWeaponMeets(kType, next, &shortfall)) {
        choice.why = next > maxStage ? "the next uncleared stage" : "every stage is cleared; the last one again";
        return choice;
    }
    // The weapon falls short and the armory could not mend it: a stage the player can clear instead, first
    // the special operation that comes next, else the last cleared stage again.
    const std::string because = nextScene + " asks for " + shortfall;
    const int special = progress->GetUserMaxStage(MissionType::Special, kChapter) + 1;
    if (SceneExists(MissionType::Special, special) && RunnerWeaponMeets(MissionType::Special, special))
        return {MissionType::Special, special, false, because + "; the next special operation meets the weapon"};
    // Cleared up to 3 with next 4, this is 3. With nothing cleared it is -1, and when next is
    // itself a replay of the last stage the two are equal; in both cases next is played despite
    // the shortfall.
    const int replay = std::min(maxStage, next);
    if (replay >= 0 && replay != next) return {kType, replay, true, because + "; the last cleared stage again"};
    choice.why = because + "; no stage the weapon meets, played anyway";
    return choice;
}

// `armory` is filled only for a stage that the weapon fails and the armory can mend. In the
// first-run phase, or without a progress store or tutorial manager, the armory is not asked at
// all.
PlayOnPlan PlanPlayOn() {
    using GameDefine::MissionType;
    MainCore* core = MainCore::Instance();
    UserSecureDataManager* progress = core ? core->userSecureDataManager : nullptr;
    PlayOnPlan plan;
    if (progress && core->tutorialManager && !core->tutorialManager->IsFirstRunPhase()) {
        const int maxStage = progress->GetUserMaxStage(kType, kChapter);
        const int next = PlayOnStage(maxStage);
        const int special = progress->GetUserMaxStage(MissionType::Special, kChapter) + 1;
        std::vector<std::pair<MissionType, int>> stages;
        // A cleared stage is left out, so no armory plan is made for a replay. Normal goes in
        // before Special because the loop settles on the first stage that works.
        if (next > maxStage) stages.push_back({kType, next});
        stages.push_back({MissionType::Special, special});
        std::string because;  // why the next uncleared stage is not the one armed for
        for (const auto& [type, stage] : stages) {
            if (!SceneExists(type, stage)) continue;
            std::string shortfall;
            // Nothing needs arming, so the break leaves the choice to ChoosePlayOnStage, which
            // tries the last Normal stage before a special one even when all are cleared.
            if (RunnerWeaponMeets(type, stage, &shortfall)) break;
            auto armory = RunnerPlanArmory(type, stage);
            if (!armory) {
                because = MissionLoadManager::SceneName(kChapter, type, stage) + " asks for " + shortfall +
                          ", more than the armory can give; ";
                continue;
            }
            const std::string what = type == kType ? "the next uncleared stage" : because + "the next special operation";
            plan.choice = {type, stage, false, what + ", which asks for " + shortfall + "; the armory first: " + armory->line};
            // The text above reads armory->line, so the move has to come after it.
            plan.armory = std::move(armory);
            plan.shortfall = shortfall;
            return plan;
        }
    }
    plan.choice = ChoosePlayOnStage();
    return plan;
}

std::optional<PlayOnPlan> ForecastPlayOn(const std::string& dataFolder,
                                         const std::vector<std::pair<std::string, std::string>>& grants) {
    namespace fs = std::filesystem;
    const char* env = std::getenv("TMPDIR");
    std::string copy = (fs::path(env && *env ? env : "/tmp") / "kestrane-plan-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in `copy` itself. The remover is set up only
    // once this succeeds, and then deletes the folder on every return.
    if (!mkdtemp(copy.data())) return std::nullopt;
    struct Remove {
        std::string path;
        ~Remove() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } remove{copy};
    std::error_code ec;
    // Only regular files directly in the folder are copied. One failed copy ends the forecast, as
    // a plan judged on part of the saves could be wrong. These early returns lie before the log
    // level and the path are changed, so they have neither to restore.
    for (const auto& entry : fs::directory_iterator(dataFolder, ec)) {
        std::error_code fileError;
        if (!entry.is_regular_file(fileError)) continue;
        fs::copy_file(entry.path(), fs::path(copy) / entry.path().filename(), fileError);
        if (fileError) return std::nullopt;
    }
    if (ec) return std::nullopt;

    // Quiet: what the stores find amiss, the game's own stores report once it starts.
    const engine::Log::Level level = engine::Log::GetLevel();
    engine::Log::SetLevel(engine::Log::Level::Error);
    const std::string persistent = engine::Paths::PersistentDataPath();
    engine::Paths::SetPersistentDataPath(copy);
    // The core's services the judgement reads, as the core scene carries them.
    engine::GameObject* go = engine::GameObject::Create("MainCore");
    // The object stays inactive until the core and its stores are all attached, and Init runs only
    // after it is switched on.
    go->SetActive(false);
    go->AddComponent<AppSwitch>();
    go->AddComponent<StaticSet>();
    go->AddComponent<GameDataManager>();
    go->AddComponent<UserSecureDataManager>();
    go->AddComponent<BalanceDataManager_v2>();
    go->AddComponent<TutorialManager>();
    go->AddComponent<MissionNeedPowerCheckManager>();  // the lobby's requirement table, over the balance
    MainCore* core = go->AddComponent<MainCore>();
    go->SetActive(true);
    core->Init();
    // The play hub offers the first-rifle choice once, and the run takes the right-hand rifle.
    UserSecureDataManager* progress = core->userSecureDataManager;
    if (progress && core->tutorialManager && core->tutorialManager->Check_UIPlayMenu_SelectionReward()) {
        const auto seen = progress->GetTutorialPopUp();
        // The popup's name in the list means the choice was already offered, so the rifle is given
        // only when it is absent. This has to precede PlanPlayOn, which judges the equipped
        // weapon.
        if (std::find(seen.begin(), seen.end(), "UI_SelectionReward_Tutorial") == seen.end()) {
            progress->AddBuyWeaponList(UI_PopUp_SelectionReward::kRightWeapon);
            progress->SetSelectedWeapon(UI_PopUp_SelectionReward::kRightWeapon);
        }
    }
    // A grant the tables refuse is the run's own error to report.
    for (const auto& [kind, amount] : grants) TryGrantForChecks(kind, amount, nullptr);
    std::optional<PlayOnPlan> plan = PlanPlayOn();
    // `core` and `progress` must not be used past this point. The path is put back only after the
    // reset, so the tear-down still points at the copy and not at the player's folder.
    engine::Engine::Reset();  // as a killed process: nothing is written on the way out
    engine::Paths::SetPersistentDataPath(persistent);
    engine::Log::SetLevel(level);
    return plan;
}

namespace {
// Empty means no forecast was given, which turns off the comparison in RunnerStartStage.
std::string g_forecast;
}
void SetPlayOnForecast(const std::string& scene) { g_forecast = scene; }

std::string PlayOnChoice::Scene() const { return MissionLoadManager::SceneName(kChapter, type, stage); }

// `outcome` counts only when this returns true. False with no `error` means call again next frame;
// false with `error` set is a failure. Energy is settled before anything is selected, so the two
// energy outcomes leave the last selection as it was and load nothing.
bool RunnerStartStage(const nlohmann::json& step, double elapsed, std::string& error, RunnerStageStart& outcome) {
    outcome = RunnerStageStart::Started;
    MainCore* core = MainCore::Instance();
    MainMenu* lobby = MainMenu::Instance();
    MissionLoadManager* selection = lobby ? lobby->missionLoadManager.Get() : nullptr;
    UserSecureDataManager* progress = core ? core->userSecureDataManager : nullptr;
    if (!selection || !progress || !core->gameDataManager) {
        const double timeout = step.value("timeout", 30.0);
        if (elapsed >= timeout) error = "gave up after " + RunnerSeconds(timeout) + " waiting for the lobby";
        return false;
    }
    const PlayOnChoice choice = ChoosePlayOnStage();
    if (choice.stage < 0) {
        error = "no stage scene to play";
        return false;
    }
    const std::string scene = choice.Scene();
    // As the start button does: the stage's mission energy is spent, except in the first-run phase.
    int cost = 0;
    if (core->tutorialManager && !core->tutorialManager->IsFirstRunPhase()) {
        MissionNeedPowerCheckManager* table = lobby->missionNeedPowerCheckManager.Get();
        auto mission = table ? table->GetNeedPowerMission(kChapter, GameDefine::ToInt(choice.type)) : std::nullopt;
        // `cost` stays 0, and the start is free, when the table or its entry is absent, the stage
        // lies past the end of the list, or the text does not begin with a number.
        if (mission && mission->UseEnergy && static_cast<size_t>(choice.stage) < mission->UseEnergy->size()) {
            const std::string& text = (*mission->UseEnergy)[choice.stage];
            std::from_chars(text.data(), text.data() + text.size(), cost);
        }
        EnergyManager* energy = core->energyManager;
        // The refill is considered first, so the wait below is reached only when the diamonds do
        // not cover one.
        if (energy && !energy->canUseEnergy(cost) && CurrencyUtils::IsMore(progress->GetDiamond(), UI_PopUp_Energy::kRefillPrice)) {
            engine::EventLog::Emit("play_on_refill", {{"scene", scene}, {"energy", progress->GetUserEnergy()}, {"needed", cost}},
                                   "not enough energy for " + scene + ": a refill for " +
                                       std::string(UI_PopUp_Energy::kRefillPrice) + " diamonds");
            energy->show_PopUpEnergy();
            outcome = RunnerStageStart::RefillWithDiamonds;
            return true;
        }
        if (energy && !energy->canUseEnergy(cost)) {
            // Nothing failed: the player waits for energy. Say when the next unit comes.
            const int64_t due = energy->chargeTicks;
            const int64_t now = GameUtils::GetGameTime().Ticks();
            // A tick is 100 ns, ten million to the second. Adding 9,999,999 rounds up, so
            // 15,000,000 ticks give 2 s and not 1; a unit already due gives 0. Minutes are not
            // folded into hours below: 3725 s reads "62:05".
            const long long seconds = due > now ? (due - now + 9'999'999) / 10'000'000 : 0;
            char wait[32];
            std::snprintf(wait, sizeof wait, "%lld:%02lld", seconds / 60, seconds % 60);
            engine::EventLog::Emit("play_on_waits",
                                   {{"scene", scene}, {"energy", progress->GetUserEnergy()}, {"needed", cost},
                                    {"nextUnitSeconds", seconds}},
                                   "not enough energy for " + scene + " (" + std::to_string(cost) + " needed, " +
                                       std::to_string(progress->GetUserEnergy()) + " left); the next unit comes in " +
                                       wait);
            outcome = RunnerStageStart::WaitForEnergy;
            return true;
        }
        if (energy) energy->minusEnergy(cost);
    }
    core->gameDataManager->SetLastSelectChapter(kChapter);
    core->gameDataManager->SetLastSelectMissionType(kChapter, choice.type);
    core->gameDataManager->SetLastSelectLevel(kChapter, choice.type, choice.stage);
    selection->SetMission(kChapter, choice.type, choice.stage);
    selection->SetMaxCount();
    nlohmann::json fields = {{"chapter", kChapter}, {"missionType", GameDefine::ToString(choice.type)},
                             {"level", choice.stage}, {"scene", scene}, {"replay", choice.replay}, {"energy", cost},
                             {"why", choice.why}};
    std::string line = "select " + scene + ": " + choice.why;
    // The lobby judges with what the player holds now; where that differs from the first line, it stands.
    if (!g_forecast.empty() && g_forecast != scene) {
        fields["firstLineSaid"] = g_forecast;
        line += " (not " + g_forecast + " as the first line said: the lobby's judgement stands)";
    }
    engine::EventLog::Emit("stage_selected", fields, line);
    selection->Load();
    return true;
}
