// The first stage of chapter 0 loaded as the runner loads it: the mission start-up in its order, every
// load hook registering its placed object, the briefing on screen and its start button.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <gtest/gtest.h>

#include <fstream>

#include "core/MainCore.h"
#include "core/data/DataModeProgress.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "devtools/RunnerMission.h"
#include "core/GameUtils.h"
#include "engine/graph/GraphOperations.h"
#include "engine/graph/SceneGraph.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "mission/ControlUI.h"
#include "engine/pool/Pool.h"
#include "mission/EnergyManager.h"
#include "mission/GamePlayDataManager.h"
#include "mission/MissionReward.h"
#include "mission/Mission_X.h"
#include "player/Player.h"
#include "player/PlayerShootController.h"
#include "screens/MissionDialogs.h"
#include "screens/UI_PopUp_Energy.h"
#include "screens/MissionScreens.h"
#include "tests/core/BootFixture.h"

namespace {

class MissionStartTest : public BootFixture {
protected:
    // Loads the mission and steps until its start-up has run.
    Mission_X* Load(const std::string& scene) {
        if (!LoadMissionForChecks(scene)) return nullptr;
        if (!StepUntil([] { return Mission_X::Instance() && !Mission_X::Instance()->startSteps.empty(); })) return nullptr;
        return Mission_X::Instance();
    }

    static int Count(const std::string& event, const std::string& field = {}, const std::string& value = {}) {
        int n = 0;
        for (const auto& e : engine::EventLog::Find(event))
            if (field.empty() || e.fields.value(field, "") == value) ++n;
        return n;
    }

    static nlohmann::json SceneDocument() {
        std::ifstream in(KESTRANE_BUILD_DIR "/data/scenes/Mission_00_Normal_000.json");
        return nlohmann::json::parse(in);
    }
};

TEST_F(MissionStartTest, StartUpRunsInOrderAndEveryHookRegistersItsObject) {
    // A paused previous scene must not leave the mission paused.
    engine::Time::SetTimeScale(0.0f);
    Mission_X* m = Load("Mission_00_Normal_000");
    ASSERT_NE(m, nullptr);

    const std::vector<std::string> order = {"ModeLevel", "ResultData", "AddComponents", "InitLastLoad", "FindManagers",
                                            "TimeScale", "LoadHooks", "Reward", "GetDatas", "MissionReady",
                                            "PreLoad", "SetGun", "LogEvent"};
    EXPECT_EQ(m->startSteps, order);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(m->level, 0);

    // Every hook filled its member from the object its placement component placed.
    ASSERT_TRUE(m->ui_MissionInfoMenu);
    EXPECT_EQ(m->ui_MissionInfoMenu->GetTransform().Parent()->GetGameObject()->Name(), "UI_MissionInfoMenu_Loader");
    EXPECT_TRUE(m->ui_MissionPauseMenu);
    EXPECT_TRUE(m->ui_MissionResultFailMenu);
    EXPECT_TRUE(m->ui_MissionResultSuccessMenu_1);
    EXPECT_TRUE(m->ui_MissionResultSuccessMenu_2);
    EXPECT_TRUE(m->ui_MissionTargetReport);
    EXPECT_TRUE(m->controlUI);
    ASSERT_TRUE(m->player);
    // A Normal mission takes the base screens, not their mode variants.
    EXPECT_EQ(typeid(*m->ui_MissionInfoMenu.Get()), typeid(UI_MissionInfoMenu));
    EXPECT_EQ(typeid(*m->ui_MissionPauseMenu.Get()), typeid(UI_MissionPauseMenu));

    engine::GameObject* flow = m->B_MissionFlows_Start.Get();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(engine::Graphs::GetVariable(flow, "UI_MissionInfoMenu").AsObject(), m->ui_MissionInfoMenu->GetGameObject());
    EXPECT_EQ(engine::Graphs::GetVariable(flow, "UI_MissionTargetReport").AsObject(),
              m->ui_MissionTargetReport->GetGameObject());
    EXPECT_EQ(engine::Graphs::GetVariable(flow, "ControlUI").AsObject(), m->controlUI->GetGameObject());
    engine::GameObject* camera = engine::Graphs::GetVariable(flow, "StartCamera").AsObject();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(flow->GetComponent<MissionFlow_Start>()->StartCamera.Get(), &camera->GetTransform());

    // The components the start-up adds are new ones on the mission object.
    EXPECT_EQ(m->missionReward->GetGameObject(), m->GetGameObject());
    EXPECT_EQ(m->ui_PopUp_LevelUP->GetGameObject(), m->GetGameObject());
    EXPECT_EQ(m->ui_PopUp_NewCityUnlock->GetGameObject(), m->GetGameObject());
    EXPECT_TRUE(m->missionReward->dataMission.has_value());

    // The rig has the equipped weapon's stats before "MissionReady" goes out.
    ASSERT_TRUE(m->gamePlayDataManager->sumWeaponData.has_value());
    // The first listed person is the target; the civilians after it count.
    EXPECT_TRUE(m->gamePlayDataManager->haveCitizen);
    EXPECT_EQ(Count("weapon_stats"), 1);
    EXPECT_EQ(Count("mission_ready"), 1);
    EXPECT_EQ(Count("graph_event", "name", "MissionReady"), 1);

    // The briefing is on screen with its stage's texts; the HUD waits behind it.
    UIPopUpManager* registry = MainCore::Instance()->uiPopUpManager;
    const auto shown = registry->ShownScreens();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "UI_MissionInfoMenu"), shown.end());
    EXPECT_EQ(m->ui_MissionInfoMenu->stageName->GetText(), "Harbor District 1: First Contact");
    bool briefingAnnounced = false;
    for (const auto& e : engine::EventLog::Find("screen_shown"))
        briefingAnnounced |= e.fields.value("name", "") == "UI_MissionInfoMenu" &&
                             e.fields.value("text", "") == "Harbor District 1: First Contact";
    EXPECT_TRUE(briefingAnnounced);
    EXPECT_FALSE(m->controlUI->GetGameObject()->ActiveSelf());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "UI_MissionPauseMenu"), shown.end());
}

// The older stats set-up is open to the scene graphs: called as a graph calls it, with another weapon
// than the equipped one, it arms the rig with that weapon's stats and keeps its part table.
TEST_F(MissionStartTest, AGraphsOlderStatsSetUpArmsTheRigWithTheWeaponItNames) {
    Mission_X* m = Load("Mission_00_Normal_000");
    ASSERT_NE(m, nullptr);
    GamePlayDataManager* data = m->gamePlayDataManager.Get();
    ASSERT_TRUE(data && data->sumWeaponData && m->player && m->player->playerShootController);
    const std::string equipped = data->sumWeaponData->prefab_Ingame;
    const std::string shotgun = "Key_ShotGun_T0-0";
    const auto expected = GameUtils::CalcWeaponData(shotgun);
    ASSERT_TRUE(expected);
    ASSERT_NE(expected->one_shotQuantity, "1");  // pellets: the rig's value shows which weapon it took
    data->weaponPartsData.reset();

    ASSERT_TRUE(engine::GraphOperations::Call(data->GetGameObject(), "GamePlayDataManager.CalcWeaponData",
                                              {engine::GraphValue(shotgun)}));
    PlayerShootController* shoot = m->player->playerShootController;
    EXPECT_EQ(shoot->oneShotQuantity, std::stoi(expected->one_shotQuantity));
    EXPECT_FLOAT_EQ(shoot->shootDelay, std::stof(expected->shoot_delay));
    EXPECT_FLOAT_EQ(shoot->bulletSpreadAngle, std::stof(expected->bullet_spreadAngle));
    EXPECT_TRUE(data->weaponPartsData.has_value());
    // The mission's own record of the equipped weapon stays.
    EXPECT_EQ(data->sumWeaponData->prefab_Ingame, equipped);

    // A weapon without a row arms nothing.
    const int32_t pellets = shoot->oneShotQuantity;
    ASSERT_TRUE(engine::GraphOperations::Call(data->GetGameObject(), "GamePlayDataManager.CalcWeaponData",
                                              {engine::GraphValue(std::string("Key_NoSuchWeapon"))}));
    EXPECT_EQ(shoot->oneShotQuantity, pellets);
}

// The in-mission energy dialog, as a graph takes it from the mission's pool and gives it back.
TEST_F(MissionStartTest, AGraphTakesTheEnergyDialogFromTheMissionsPoolAndGivesItBack) {
    ASSERT_NE(Load("Mission_00_Normal_000"), nullptr);
    MainCore* core = MainCore::Instance();
    EnergyManager* energy = core->energyManager;
    engine::SpawnPool* pool = engine::PoolManager::Get("GamePoolManager");
    ASSERT_TRUE(energy && pool);
    engine::GameObject* holder = core->GetGameObject();
    ASSERT_TRUE(engine::GraphOperations::Call(holder, "EnergyManager.show_PopUpEnergy_InGame", {}));
    engine::GameObject* dialog = energy->ui_PopUp_Energy.Get();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(pool->IsSpawned(dialog));
    EXPECT_TRUE(dialog->ActiveSelf());
    EXPECT_NE(dialog->GetComponent<UI_PopUp_Energy>(), nullptr);
    // A second show keeps the dialog that is out.
    ASSERT_TRUE(engine::GraphOperations::Call(holder, "EnergyManager.show_PopUpEnergy_InGame", {}));
    EXPECT_EQ(energy->ui_PopUp_Energy.Get(), dialog);
    EXPECT_EQ(pool->CountSpawned("UI_PopUp_Energy"), 1);

    ASSERT_TRUE(engine::GraphOperations::Call(holder, "EnergyManager.hide_PopUpEnergy_InGame", {}));
    EXPECT_FALSE(energy->ui_PopUp_Energy);
    EXPECT_FALSE(pool->IsSpawned(dialog));
    EXPECT_FALSE(dialog->ActiveSelf());
    EXPECT_TRUE(engine::GraphOperations::Call(holder, "EnergyManager.hide_PopUpEnergy_InGame", {}));
    EXPECT_EQ(pool->CountSpawned("UI_PopUp_Energy"), 0);
}

TEST_F(MissionStartTest, BriefingStartWaitsForTheRigThenStartsTheMission) {
    Mission_X* m = Load("Mission_00_Normal_000");
    ASSERT_NE(m, nullptr);
    UIPopUpManager* registry = MainCore::Instance()->uiPopUpManager;
    engine::Button* start = registry->FindButton("UI_MissionInfoMenu", "Button_MissionStart");
    ASSERT_NE(start, nullptr);
    Player* player = m->player.Get();
    ASSERT_NE(player, nullptr);

    // Tapped while the weapon is still on its way (its parts come from the content server, which a test
    // folder has never downloaded from, and no frame has yet taken a reply): nothing happens, the player
    // may tap again.
    ASSERT_FALSE(player->isGameReadyComplete);
    EXPECT_TRUE(start->Click());
    engine::Engine::Step(1.0f / 30.0f);
    EXPECT_EQ(Count("mission_start"), 0);
    EXPECT_EQ(Count("graph_event", "name", "MissionStart"), 0);

    // The weapon comes from its bundle and the rig reports ready.
    ASSERT_TRUE(StepUntil([player] { return player->isGameReadyComplete; }, 20));
    UserSecureDataManager* progress = MainCore::Instance()->userSecureDataManager;
    const std::string wantedBefore = DataModeProgress::Serialize(progress->GetModeProgressData(0, GameDefine::MissionType::Wanted));
    EXPECT_TRUE(start->Click());
    EXPECT_EQ(Count("mission_start"), 1);
    EXPECT_EQ(Count("graph_event", "name", "MissionStart"), 1);
    // The start-flow graph takes the briefing down and brings the HUD up.
    EXPECT_FALSE(m->ui_MissionInfoMenu->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(m->controlUI->GetGameObject()->ActiveSelf());
    EXPECT_GE(Count("screen_hidden", "name", "UI_MissionInfoMenu"), 1);
    // A story mission leaves the saved mode progress alone.
    EXPECT_EQ(DataModeProgress::Serialize(progress->GetModeProgressData(0, GameDefine::MissionType::Wanted)), wantedBefore);
}

TEST_F(MissionStartTest, RepeatableModeTakesItsSavedStageAndModeScreens) {
    // The same scene authored as chapter 0's Wanted scene.
    nlohmann::json doc = SceneDocument();
    doc["name"] = "Mission_00_Wanted_000";
    for (auto& o : doc["objects"])
        if (o["name"] == "Mission_00_Normal_000") {
            o["name"] = "Mission_00_Wanted_000";
            o["components"][0]["fields"]["missionType"] = 3;
            o["components"][0]["fields"]["level"] = 0;
            o["components"][0]["fields"]["gameEffectPreloader"] = {{"ref", "Mission_00_Wanted_000"}};
        }
    engine::SceneManager::AddDocumentSource([doc](const std::string& key) -> std::optional<nlohmann::json> {
        if (key == "scenes/Mission_00_Wanted_000") return doc;
        return std::nullopt;
    });

    // The core is up first, so the drawn stage can be saved before the mission starts.
    engine::SceneManager::LoadScene("01_MainCore");
    ASSERT_TRUE(StepUntil([] { return MainCore::Instance() && MainCore::Instance()->IsInitialized(); }));
    DataModeProgress drawn;
    drawn.MissionInfoIndex = 1;
    drawn.MissionDataIndex = 3;
    MainCore::Instance()->userSecureDataManager->SetModeProgressData(0, GameDefine::MissionType::Wanted, drawn);

    Mission_X* m = Load("Mission_00_Wanted_000");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->level, 3);
    EXPECT_EQ(typeid(*m->ui_MissionInfoMenu.Get()), typeid(UI_MissionInfoMenu_Mode));
    EXPECT_EQ(typeid(*m->ui_MissionPauseMenu.Get()), typeid(UI_MissionPauseMenu_Mode));
    EXPECT_EQ(typeid(*m->ui_MissionResultFailMenu.Get()), typeid(UI_MissionResultFailMenu_Mode));
    EXPECT_EQ(typeid(*m->ui_MissionResultSuccessMenu_1.Get()), typeid(UI_MissionResultSuccessMenu_Mode));
    EXPECT_EQ(typeid(*m->ui_MissionResultSuccessMenu_2.Get()), typeid(UI_MissionResultSuccessMenu_2));
    EXPECT_EQ(typeid(*m->ui_MissionTargetReport.Get()), typeid(UI_MissionTargetReport));
    // The mode briefing reads the random texts of the drawn mission.
    EXPECT_EQ(m->ui_MissionInfoMenu->stageName->GetText(), "Wanted Target #2");

    // Starting a drawn mission marks it as being played.
    Player* player = m->player.Get();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(StepUntil([player] { return player->isGameReadyComplete; }, 20));
    engine::Button* start = MainCore::Instance()->uiPopUpManager->FindButton("UI_MissionInfoMenu", "Button_MissionStart");
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->Click());
    const DataModeProgress after =
        MainCore::Instance()->userSecureDataManager->GetModeProgressData(0, GameDefine::MissionType::Wanted);
    EXPECT_EQ(after.GamePlayState, GameDefine::GamePlayState::Play);
    EXPECT_EQ(after.MissionDataIndex, 3);
}

TEST_F(MissionStartTest, RetryStartsWithFreshCounters) {
    Mission_X* first = Load("Mission_00_Normal_000");
    ASSERT_NE(first, nullptr);
    const int64_t firstId = first->InstanceId();
    first->missionResultData.kill = 3;
    first->missionResultData.miss = 2;
    first->currentGamePlayState = GameDefine::GamePlayState::Fail;

    MainCore::Instance()->gameSceneManager->LoadScene("Mission_00_Normal_000");
    ASSERT_TRUE(StepUntil([firstId] {
        Mission_X* m = Mission_X::Instance();
        return m && m->InstanceId() != firstId && !m->startSteps.empty();
    }));
    Mission_X* again = Mission_X::Instance();
    EXPECT_EQ(again->missionResultData.kill, 0);
    EXPECT_EQ(again->missionResultData.miss, 0);
    EXPECT_EQ(again->currentGamePlayState, GameDefine::GamePlayState::None);
}

TEST_F(MissionStartTest, OpenedWithoutTheCoreTheMissionMakesOne) {
    engine::SceneManager::LoadScene("Mission_00_Normal_000");
    ASSERT_TRUE(StepUntil([] { return Mission_X::Instance() && !Mission_X::Instance()->startSteps.empty(); }));
    MainCore* core = MainCore::Instance();
    ASSERT_NE(core, nullptr);
    EXPECT_TRUE(core->IsInitialized());
    // The stores and tables were there for the set-up.
    EXPECT_TRUE(Mission_X::Instance()->gamePlayDataManager->sumWeaponData.has_value());
    EXPECT_TRUE(Mission_X::Instance()->missionReward->dataMission.has_value());
}

TEST_F(MissionStartTest, RunnerRefusesWhatIsNotAMissionScene) {
    for (const char* name : {"04_MainMenu", "Mission_99_Normal_999", "Mission_../../etc", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(LoadMissionForChecks(name));
    }
    engine::Engine::StepFrames(3);
    EXPECT_TRUE(ScenesLoaded().empty());
}

}  // namespace
