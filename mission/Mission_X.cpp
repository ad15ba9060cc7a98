/*
 * Brings a mission scene to life through its root component. Awake publishes the instance and
 * makes sure a core object exists; Start then runs the numbered steps that prepare counters,
 * reward, managers, screens, effects and the weapon; OnDestroy withdraws the instance. The steps
 * hand data on through the component's fields: the level settled in the first step is the one the
 * reward, the ready event and the analytics step use later. Parts that are missing are skipped, so
 * a scene lacking some of them still gets through its start.
 */
#include "mission/Mission_X.h"

#include <optional>

#include "actors/GameWaveManager.h"
#include "actors/PersonManager.h"
#include "content/GameAssetBundleManager.h"
#include "content/ResourceLoadController.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/graph/SceneGraph.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/SceneManager.h"
#include "engine/time/Time.h"
#include "mission/ControlUI.h"
#include "mission/GameEffectManager.h"
#include "mission/GameEffectPreloader.h"
#include "mission/GameTimeManager.h"
#include "mission/GamePlayDataManager.h"
#include "mission/MissionReward.h"
#include "net/AppEventManager.h"
#include "player/Player.h"
#include "screens/MissionScreens.h"
#include "screens/MissionDialogs.h"

ENGINE_REGISTER_COMPONENT(Mission_X)
ENGINE_REGISTER_COMPONENT(MissionFlow_Start)

namespace {
// Written by Awake and OnDestroy alone; everything else reads it through Instance.
engine::Ref<Mission_X> g_mission;

// The modes whose level comes from saved progress instead of the scene's own field; see step 1 of
// Start.
bool IsRepeatableMode(GameDefine::MissionType t) {
    return t == GameDefine::MissionType::PrisonEscape || t == GameDefine::MissionType::Wanted ||
           t == GameDefine::MissionType::MultiKill;
}

// Null while the core or its store is not up, so callers check the result before use.
UserSecureDataManager* Progress() {
    MainCore* core = MainCore::Instance();
    return core ? core->userSecureDataManager : nullptr;
}
}  // namespace

void Mission_X::Describe(engine::FieldSet<Mission_X>& f) {
    f.Field("chapter", &Mission_X::chapter)
        .Field("missionType", &Mission_X::missionType)
        .Field("level", &Mission_X::level)
        .Field("B_MissionFlows_Start", &Mission_X::B_MissionFlows_Start)
        .Field("B_MissionFlows_End", &Mission_X::B_MissionFlows_End, engine::kOptional)
        .Field("B_MissionFlows", &Mission_X::B_MissionFlows)
        .Field("gameEffectPreloader", &Mission_X::gameEffectPreloader)
        .Field("gamePlayDataManager", &Mission_X::gamePlayDataManager)
        .Field("personManager", &Mission_X::personManager, engine::kOptional);
}

void MissionFlow_Start::Describe(engine::FieldSet<MissionFlow_Start>& f) {
    f.Field("StartCamera", &MissionFlow_Start::StartCamera, engine::kSetByGame);
}

Mission_X* Mission_X::Instance() { return g_mission.Get(); }

void Mission_X::Awake() {
    // A root of the scene being replaced may still be around until the end of its frame.
    if (!g_mission || g_mission->IsDestroying()) g_mission = this;
    // Comes before the core is read below, so that a scene opened on its own can already use the
    // core made here.
    CheckCores();
    MainCore* core = MainCore::Instance();
    // Overwrites the field's default of true: without a core or its static settings the counter is
    // off.
    isFpsCounter = core && core->staticSet && core->staticSet->IsTest;
    // The frame-rate counter is drawn by the renderer of test builds; nothing to place headless.
}

void Mission_X::OnDestroy() {
    // During a scene change the new root may have taken the slot already. The comparison keeps the
    // old root's late destruction from clearing the new root's entry.
    if (g_mission.Get() == this) g_mission.Reset();
}

void Mission_X::CheckCores() {
    // A core that came through the normal start-up is kept as it is, and its Init is not called
    // from here.
    if (engine::GameObject::Find("MainCore")) return;
    // Opened without the start-up chain: the core comes from its built-in template, or else from the
    // core scene's own document so the two never differ.
    engine::GameObject* core = nullptr;
    if (auto doc = engine::SceneManager::ReadDocument("resources/MainCore")) {
        core = engine::Resources::InstantiateDocument(*doc);
    } else if (auto scene = engine::SceneManager::ReadDocument("scenes/01_MainCore")) {
        // Entries that are not objects are skipped before the name is read, because value() throws
        // on them. The first object named "MainCore" wins.
        for (const auto& o : (*scene)["objects"])
            if (o.is_object() && o.value("name", "") == "MainCore") {
                // The scene entry is wrapped under the key "object" to hand it over as a document
                // of its own.
                core = engine::Resources::InstantiateDocument(nlohmann::json{{"object", o}});
                break;
            }
    }
    if (!core) {
        engine::Log::Error("Mission_X: no core object and no template to make one");
        return;
    }
    // The check at the top searches for exactly this name. Without it the next mission scene could
    // miss this core and make a second one.
    core->SetName("MainCore");
    // The mission start-up reads the stores and tables in this same frame, before the core's own start.
    if (auto* main = core->GetComponent<MainCore>()) main->Init();
}

// The order of the steps matters, since later ones read what earlier ones set. A step's name is
// added to startSteps even when its part was missing, so the list proves the order and not that
// each part did its work.
void Mission_X::Start() {
    startSteps.clear();
    // 1. A repeatable mode plays the stage its saved progress drew.
    if (IsRepeatableMode(missionType)) {
        // Has to come before the reward, the ready event and LogEvent, which all read level.
        // Without a progress store the level set in the scene stays.
        if (UserSecureDataManager* progress = Progress())
            level = progress->GetModeProgressData(chapter, missionType).MissionDataIndex;
    }
    startSteps.push_back("ModeLevel");

    // 2.-3. Fresh counters; the reward keeper and the two dialogs are new components on this object.
    missionResultData = Mission_ResultData{};
    startSteps.push_back("ResultData");
    // Added here so that step 8 finds a reward keeper to fill; its mission row is not loaded until
    // then.
    missionReward = GetGameObject()->AddComponent<MissionReward>();
    ui_PopUp_LevelUP = GetGameObject()->AddComponent<UI_PopUp_LevelUP>();
    ui_PopUp_NewCityUnlock = GetGameObject()->AddComponent<UI_PopUp_NewCityUnlock>();
    startSteps.push_back("AddComponents");

    // 4. The weapon request below must be served even if it names the last bundle.
    MainCore* core = MainCore::Instance();
    if (core && core->gameAssetBundleManager) core->gameAssetBundleManager->InitLastLoad();
    startSteps.push_back("InitLastLoad");

    // 5.
    if (engine::GameObject* go = engine::GameObject::Find("GameWaveManager")) gameWaveManager = go->GetComponent<GameWaveManager>();
    // When the object is not in the scene the reference keeps its earlier value, so users of the
    // managers must allow for null.
    if (engine::GameObject* go = engine::GameObject::Find("GameTimeManager")) gameTimeManager = go->GetComponent<GameTimeManager>();
    if (engine::GameObject* go = engine::GameObject::Find("GamePlay"); go && !GamePlay::Instance())
        GameUtils::Log("GamePlay Instance Null");
    startSteps.push_back("FindManagers");

    // 6. The previous scene may have left the game paused.
    engine::Time::SetTimeScale(1.0f);
    startSteps.push_back("TimeScale");

    // 7. The load hooks register the screens, the HUD, the camera and the rig.
    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag("ResourceLoadController"))
        if (auto* placement = go->GetComponent<ResourceLoadController>()) placement->Call_onLoadItemCompleted();
    startSteps.push_back("LoadHooks");

    // 8.
    if (MissionReward* reward = missionReward.Get()) {
        // Init clears the amounts first, then SetReward picks the table row. For a repeatable
        // mode, level is by now the drawn stage and no longer the scene's number.
        reward->Init();
        reward->SetReward(chapter, missionType, level);
    }
    startSteps.push_back("Reward");

    // 9.
    if (GamePlayDataManager* setup = gamePlayDataManager.Get()) setup->GetDatas();
    else engine::Log::Warn("Mission_X: the scene has no GamePlayDataManager");
    startSteps.push_back("GetDatas");

    // 10.
    engine::EventLog::Emit("mission_ready",
                           {{"chapter", chapter}, {"missionType", GameDefine::ToString(missionType)}, {"level", level}},
                           "mission ready: " + GetGameObject()->Name());
    // Fired after the reward and the mission data steps, so that the start flow's graph can rely
    // on both having run. Effects and weapon follow only after this event.
    if (engine::GameObject* flow = B_MissionFlows_Start.Get()) engine::Graphs::TriggerEvent(flow, "MissionReady");
    startSteps.push_back("MissionReady");

    // 11.
    if (GameEffectPreloader* effects = gameEffectPreloader.Get()) effects->PreLoad();
    startSteps.push_back("PreLoad");

    // 12.
    if (GamePlayDataManager* setup = gamePlayDataManager.Get()) setup->SetGun();
    startSteps.push_back("SetGun");

    // 13.
    LogEvent();
    startSteps.push_back("LogEvent");
}

// Reports the early missions as numbered steps of the first-time flow. The numbers must stay in
// line with AppEventManager::ToString, which turns them back into chapter, kind and stage.
void Mission_X::LogEvent() {
    using Step = AppEventManager::FirstTimeFlowType;
    std::optional<int> step;
    const bool normal = missionType == GameDefine::MissionType::Normal;
    const bool special = missionType == GameDefine::MissionType::Special;
    // Chapter 0 normal is split in two because steps 10 and 11 belong to menus: stages 0 to 2 give
    // 7 to 9, stages 3 to 9 give 12 to 18. Special stages follow with 19 to 21, then chapter 1
    // with 22 to 31 and 32 to 34. Chapter 1 normal stage 4, for instance, is step 26.
    if (chapter == 0 && normal && level >= 0 && level <= 2) step = 7 + level;
    else if (chapter == 0 && normal && level >= 3 && level <= 9) step = 12 + (level - 3);
    else if (chapter == 0 && special && level >= 0 && level <= 2) step = 19 + level;
    else if (chapter == 1 && normal && level >= 0 && level <= 9) step = 22 + level;
    else if (chapter == 1 && special && level >= 0 && level <= 2) step = 32 + level;
    // Later chapters, other mission types and stages outside the ranges have no step and report
    // nothing.
    if (!step) return;
    MainCore* core = MainCore::Instance();
    if (core && core->appEventManager) core->appEventManager->LogEvent_FIRST_TIME_FLOW(static_cast<Step>(*step));
}
