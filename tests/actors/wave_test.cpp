// Waves as a mission runs them: the start conditions and death reports of placed waves, and the
// spawning waves of the repeatable-mode stages on the test clock (the tick rows, the developer override,
// the row a retry keeps, a pooled copy's fresh life and clothes, a later wave's own pool, a wave that
// moves the player, and the empty lists that place nothing).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "actors/Actor.h"
#include "actors/ActorMoveController.h"
#include "actors/GameWaveManager.h"
#include "actors/PlayerTargetRandomizer.h"
#include "actors/PlayerTargetWaypointMutator.h"
#include "actors/SpawnModeData.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "devtools/RunnerTargets.h"
#include "engine/log/EventLog.h"
#include "engine/object/MeshRenderer.h"
#include "engine/pool/Pool.h"
#include "player/Player.h"
#include "player/PlayerZoomControoller.h"
#include "tests/player/StageFixture.h"

namespace {

using GameDefine::WaveStartCondition;
using GameDefine::WaveState;
constexpr float kFrame = 1.0f / 30.0f;

// Placed waves on a bare mission root: the manager, its waves and their actors, nothing else.
class WaveOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::EventLog::Clear();
        engine::GameObject::Create("MainCore");
        mission = engine::GameObject::Create("Mission")->AddComponent<Mission_X>();
        mission->SetEnabled(false);
        manager = engine::GameObject::Create("GameWaveManager")->AddComponent<GameWaveManager>();
        mission->gameWaveManager = manager;
    }
    void TearDown() override { engine::Engine::Reset(); }

    // A wave of map objects (their deaths tell nobody but the waves).
    WaveEvent* Wave(const std::string& name, WaveStartCondition start, std::vector<std::string> actors) {
        engine::GameObject* go = engine::GameObject::Create(name, manager->GetGameObject());
        auto* wave = go->AddComponent<WaveEvent>();
        wave->waveStartCondition = start;
        for (const std::string& a : actors) {
            engine::GameObject* body = engine::GameObject::Create(a, go);
            auto* actor = body->AddComponent<Actor>();
            actor->actorID = GameDefine::ActorID::MapObject;
            wave->target.emplace_back(actor);
        }
        manager->wave.emplace_back(wave);
        return wave;
    }
    void Kill(const std::string& path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        ASSERT_NE(go, nullptr) << path;
        go->GetComponent<Actor>()->Dead();
    }
    std::vector<WaveState> States() const {
        std::vector<WaveState> out;
        for (const auto& w : manager->wave) out.push_back(w->currentState);
        return out;
    }

    Mission_X* mission = nullptr;
    GameWaveManager* manager = nullptr;
};

TEST_F(WaveOrderTest, ADeathStartsTheWaveThatWaitsForOneAndTheNextDeathTheWaveAfter) {
    Wave("A", WaveStartCondition::None, {"a1", "a2"});
    Wave("B", WaveStartCondition::AfterPreviousOneDead, {"b1", "b2"});
    Wave("C", WaveStartCondition::AfterPrevious, {"c1"});
    engine::Engine::Step(kFrame);
    EXPECT_EQ(States(), (std::vector{WaveState::InProgress, WaveState::Waiting, WaveState::Waiting}));
    Kill("GameWaveManager/A/a1");
    EXPECT_EQ(States(), (std::vector{WaveState::InProgress, WaveState::InProgress, WaveState::Waiting}));
    // b1 and b2 still live: the second death of A starts C, and A is never marked finished.
    Kill("GameWaveManager/A/a2");
    EXPECT_EQ(States(), (std::vector{WaveState::InProgress, WaveState::InProgress, WaveState::InProgress}));
    EXPECT_EQ(manager->currentWave, 2);
}

TEST_F(WaveOrderTest, AWaveWhoseActorsAllDieFinishesAndStartsTheNext) {
    Wave("A", WaveStartCondition::None, {"a1", "a2"});
    WaveEvent* b = Wave("B", WaveStartCondition::AfterPrevious, {"b1"});
    // A Spawn wave switches its placed actors on when it starts.
    engine::GameObject::Find("GameWaveManager/B/b1")->SetActive(false);
    engine::Engine::Step(kFrame);
    Kill("GameWaveManager/A/a1");
    EXPECT_EQ(States(), (std::vector{WaveState::InProgress, WaveState::Waiting}));
    Kill("GameWaveManager/A/a2");
    EXPECT_EQ(States(), (std::vector{WaveState::Finished, WaveState::InProgress}));
    EXPECT_TRUE(b->target[0]->GetGameObject()->ActiveSelf());
    std::vector<std::string> logged;
    for (const auto& e : engine::EventLog::Find("wave"))
        logged.push_back(std::to_string(e.fields["index"].get<int>()) + " " + e.fields["state"].get<std::string>());
    EXPECT_EQ(logged, (std::vector<std::string>{"0 InProgress", "0 Finished", "1 InProgress"}));
}

TEST_F(WaveOrderTest, ADeathOfNoWaveBeforeAnyWaveWasCurrentChangesNothing) {
    Wave("A", WaveStartCondition::AfterPrevious, {"a1"});
    Wave("B", WaveStartCondition::AfterPrevious, {"b1"});
    engine::Engine::Step(kFrame);
    engine::GameObject* stray = engine::GameObject::Create("SpawnedCopy");
    manager->CheckWaveFinishCondition(stray);
    EXPECT_EQ(manager->currentWave, -1);
    EXPECT_EQ(States(), (std::vector{WaveState::Waiting, WaveState::Waiting}));
    EXPECT_EQ(manager->GetWaveState(2), WaveState::Finished);
    EXPECT_FALSE(manager->InProgressWave(2));
}

TEST_F(WaveOrderTest, AMoveWaveStartsOnTheGraphsSignal) {
    Wave("A", WaveStartCondition::Move, {"a1"});
    engine::Engine::StepFrames(3, kFrame);
    EXPECT_EQ(States(), (std::vector{WaveState::Waiting}));
    manager->StartWave(0);
    engine::Engine::StepFrames(2, kFrame);
    EXPECT_EQ(States(), (std::vector{WaveState::InProgress}));
}

TEST_F(WaveOrderTest, AnOnStartWaveWaitsForTheRigAndCheckPreviousForTheWaveBefore) {
    engine::GameObject* rigObject = engine::GameObject::Create("PlayerRig");
    rigObject->SetActive(false);
    mission->player = rigObject->AddComponent<Player>();
    Wave("A", WaveStartCondition::None, {"a1"});
    WaveEvent* b = Wave("B", WaveStartCondition::OnStart, {"b1"});
    WaveEvent* c = Wave("C", WaveStartCondition::AfterPrevious, {"c1"});
    engine::Engine::StepFrames(3, kFrame);
    EXPECT_EQ(States(), (std::vector{WaveState::InProgress, WaveState::Waiting, WaveState::Waiting}));
    rigObject->SetActive(true);
    engine::Engine::StepFrames(2, kFrame);
    EXPECT_EQ(States(), (std::vector{WaveState::InProgress, WaveState::InProgress, WaveState::Waiting}));
    // From the graphs' call on, C watches B; a graph ends B.
    c->CheckPrevious();
    engine::Engine::StepFrames(2, kFrame);
    EXPECT_EQ(c->currentState, WaveState::Waiting);
    b->SetFinish();
    engine::Engine::StepFrames(2, kFrame);
    EXPECT_EQ(c->currentState, WaveState::InProgress);
}

TEST_F(WaveOrderTest, ASpawningWaveOutsideTheModesUsesTheFixedTicks) {
    WaveEvent* a = Wave("A", WaveStartCondition::AfterPrevious, {});
    mission->missionType = GameDefine::MissionType::Normal;
    ASSERT_TRUE(a->SetSpawnData());
    EXPECT_EQ((std::vector{a->tickeDelayTime, a->tickTargetCount, a->tickTargetSpawnDelay, a->maxSpawnTick}),
              (std::vector{1.0f, 10.0f, 6.0f, 0.0f}));
}

// ---- the spawning waves of the mode stages ----------------------------------------------------------

class SpawnWaveTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        stage_ = "Mission_00_PrisonEscape_000";
    }
    // Every row of the spawn keys becomes `row` on the briefing: the prison escape reads its row when the
    // HUD shows, the multi-kill when its stage starts (the next load, then).
    void UseRow(const std::vector<std::string>& keys, const std::string& row) {
        beforeStart_ = [keys, row] {
            for (const std::string& key : keys) MainCore::Instance()->balanceDataManager_v2->SetData(key, "[" + row + "]");
        };
    }
    static std::string Row(const char* delay, const char* count, const char* spacing, const char* maxTick) {
        return std::string(R"({"SpawnNumber":"0","TargetHPType":"0","TickDelayTime":")") + delay +
               R"(","TickTargetCount":")" + count + R"(","TickTargetSpawnDelay":")" + spacing +
               R"(","MaxSpawnTick":")" + maxTick + "\"}";
    }
    static double StartTime() { return engine::EventLog::Find("mission_start").front().time; }
    static std::vector<engine::EventLog::Entry> Spawns() { return engine::EventLog::Find("spawn"); }
    static WaveEvent* FirstWave() { return GameWaveManager::Current()->wave[0].Get(); }
};

TEST_F(SpawnWaveTest, ARowSpawnsItsTicksOnTheClockAndEachCopyLeavesAtItsPathsEnd) {
    struct Case {
        const char* name;
        const char* stage;
        bool override;
        size_t spawned;
        double first;
        int lastTick;
    };
    // 5 s between ticks, 15 a tick, 0.2 s apart, ticks 0 to 2. The override (2 s, 3 a tick) is the prison
    // escape's only; it keeps the row's spacing and tick limit.
    const Case cases[] = {
        {"prison escape", "Mission_00_PrisonEscape_000", false, 45, 5.2, 2},
        {"prison escape, override", "Mission_00_PrisonEscape_000", true, 9, 2.2, 2},
        {"multi-kill ignores the override", "Mission_00_MultiKill_000", true, 45, 5.2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::EventLog::Clear();
        stage_ = c.stage;
        UseRow({"Spawn_C0_M2_0", "Spawn_C0_M4_0"}, Row("5.0", "15", "0.2", "2"));
        SpawnModeData::testSetter(c.override, 2.0f, 3.0f);
        ASSERT_NE(StartMission(), nullptr);
        engine::Engine::RunFor(60.0, kStageDt);  // the last tick plus the slowest inmate's run, whatever the draws
        const auto spawns = Spawns();
        ASSERT_EQ(spawns.size(), c.spawned);
        EXPECT_NEAR(spawns.front().time - StartTime(), c.first, 1.5 * kStageDt);
        EXPECT_EQ(spawns.back().fields["tick"], c.lastTick);
        if (std::string(c.stage).find("PrisonEscape") != std::string::npos) {
            // Every inmate ran its three points and went back to the pool, its path switched off.
            EXPECT_EQ(engine::EventLog::Find("despawn").size(), c.spawned);
            EXPECT_EQ(FirstWave()->pool->CountSpawned(), 0);
            for (engine::Transform* path : GameWaveManager::Current()->wayPointManager->GetTransform().Children())
                EXPECT_FALSE(path->GetGameObject()->ActiveSelf());
        }
    }
}

TEST_F(SpawnWaveTest, EachModeStageLoadsToItsBriefingAndStartsItsLayout) {
    struct Case {
        const char* stage;
        const char* firstEvent;  // what the stage's layout shows within 10 s of the start
        size_t randomizers;      // a Wanted scene carries exactly one
        size_t waveManagers;
    };
    const Case cases[] = {{"Mission_00_PrisonEscape_000", "spawn", 0, 1},
                          {"Mission_00_PrisonEscape_001", "spawn", 0, 1},
                          {"Mission_00_MultiKill_000", "spawn", 0, 1},
                          {"Mission_00_Wanted_000", "capture", 1, 0},
                          {"Mission_01_PrisonEscape_000", "spawn", 0, 1},
                          {"Mission_01_MultiKill_000", "spawn", 0, 1},
                          {"Mission_01_Wanted_000", "capture", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        engine::EventLog::Clear();
        stage_ = c.stage;
        ASSERT_NE(StartMission(), nullptr);
        EXPECT_EQ(engine::GameObject::FindObjectsOfType<PlayerTargetRandomizer>(true).size(), c.randomizers);
        EXPECT_EQ(engine::GameObject::FindObjectsOfType<GameWaveManager>(true).size(), c.waveManagers);
        engine::Engine::RunFor(10.0, kStageDt);
        EXPECT_FALSE(engine::EventLog::Find(c.firstEvent).empty());
        EXPECT_TRUE(engine::EventLog::Find("mission_result").empty());
    }
}

TEST_F(SpawnWaveTest, ARetryKeepsItsRowAndAFreshStageDrawsAnother) {
    ASSERT_NE(StartMission(), nullptr);
    UserSecureDataManager* progress = MainCore::Instance()->userSecureDataManager;
    using PS = GameDefine::GamePlayState;
    const auto stored = [&] { return progress->GetModeProgressData(0, GameDefine::MissionType::PrisonEscape).SpawnDataIndex; };
    // The shipped key has two rows: a fresh stage always changes row, a lost one keeps it.
    for (int round = 0; round < 4; ++round) {
        progress->SetPlayStateModeProgressData(0, GameDefine::MissionType::PrisonEscape, PS::Fail);
        const int kept = stored();
        SpawnModeData::SetSpawnData();
        EXPECT_EQ(stored(), kept);
        progress->SetPlayStateModeProgressData(0, GameDefine::MissionType::PrisonEscape, PS::Ready);
        SpawnModeData::SetSpawnData();
        EXPECT_NE(stored(), kept);
    }
}

TEST_F(SpawnWaveTest, ACopyHandedOutAgainStartsAFreshLife) {
    UseRow({"Spawn_C0_M2_0"}, Row("1.0", "1", "0.1", "-1"));
    ASSERT_NE(StartMission(), nullptr);
    engine::Engine::RunFor(1.2, kStageDt);
    ASSERT_EQ(Spawns().size(), 1u);
    engine::SpawnPool* pool = FirstWave()->pool.Get();
    Actor* first = GameWaveManager::Current()->targetPool->GetComponentInChildren<Actor>();
    ASSERT_NE(first, nullptr);
    const engine::Ref<engine::GameObject> body = first->GetGameObject();
    // Dressed from the template's clothes when it was switched on.
    engine::Transform* model = body->GetTransform().Find("Model");
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->GetGameObject()->GetComponent<engine::MeshRenderer>()->material.mainTexture.empty());
    first->Dead();
    // Back in the pool 2 s after its death; the pool hands the same body out next.
    engine::Engine::RunFor(2.5, kStageDt);
    EXPECT_FALSE(pool->IsSpawned(body.Get()));
    // It waits in the pool's group, which sits beside the wave.
    EXPECT_EQ(body->GetTransform().Parent(), &pool->Group());
    EXPECT_EQ(pool->Group().Parent(), &FirstWave()->GetTransform());
    EXPECT_EQ(pool->Group().LocalPosition(), glm::vec3(1.5f, 0.0f, 0.0f));
    engine::Engine::RunFor(1.0, kStageDt);
    ASSERT_TRUE(pool->IsSpawned(body.Get()));
    Actor* again = body->GetComponent<Actor>();
    EXPECT_TRUE(again->isLive);
    EXPECT_NE(again->currentActorActionType, GameDefine::ActorActionType::Dead);
    EXPECT_EQ(again->actorEnergy->currentEnergy, again->actorEnergy->maxEnergy);
    // It runs again and can be killed again.
    const glm::vec3 at = body->GetTransform().Position();
    engine::Engine::RunFor(0.5, kStageDt);
    EXPECT_GT(glm::distance(at, body->GetTransform().Position()), 0.5f);
    const size_t deaths = engine::EventLog::Find("actor_dead").size();
    again->Dead();
    EXPECT_EQ(engine::EventLog::Find("actor_dead").size(), deaths + 1);
}

TEST_F(SpawnWaveTest, ACopyOfALaterWaveGoesBackToItsOwnPoolWhichPreloadsFiveAndKeepsTen) {
    // A spawning wave ahead of the stage's one that never starts: without a pool, and with a pool of its
    // own over the same templates (a copy must not go back to the first pool that has one).
    for (const bool frontPool : {false, true}) {
        SCOPED_TRACE(frontPool ? "the wave ahead has a pool" : "the wave ahead has none");
        engine::EventLog::Clear();
        const std::string row = Row("1.0", "15", "0.1", "0");
        beforeStart_ = [row, frontPool] {
            MainCore::Instance()->balanceDataManager_v2->SetData("Spawn_C0_M2_0", "[" + row + "]");
            GameWaveManager* manager = GameWaveManager::Current();
            // The fixture's wave: a component the shipped stage does not have, to put a wave ahead.
            auto* waiting = engine::GameObject::Create("Wave_Waiting", manager->GetGameObject())->AddComponent<WaveEvent>();
            waiting->waveType = GameDefine::WaveType::PrisonEscape;
            if (frontPool) {
                waiting->target = manager->wave[0]->target;
                waiting->SetTargetSpawnPool();
            }
            manager->wave.insert(manager->wave.begin(), engine::Ref<WaveEvent>(waiting));
        };
        ASSERT_NE(StartMission(), nullptr);
        WaveEvent* ahead = GameWaveManager::Current()->wave[0].Get();
        WaveEvent* spawning = GameWaveManager::Current()->wave[1].Get();
        ASSERT_TRUE(spawning->pool);
        ASSERT_EQ(static_cast<bool>(ahead->pool), frontPool);
        EXPECT_EQ(spawning->pool->CountFree("Inmate"), 5);
        engine::Engine::RunFor(40.0, kStageDt);
        ASSERT_EQ(Spawns().size(), 15u);
        EXPECT_EQ(engine::EventLog::Find("despawn").size(), 15u);
        EXPECT_EQ(spawning->pool->CountSpawned(), 0);
        // Returned copies above ten are culled a second after their return.
        EXPECT_EQ(spawning->pool->CountAll("Inmate"), 10);
        if (frontPool) {
            EXPECT_EQ(ahead->pool->CountSpawned(), 0);
            EXPECT_EQ(ahead->pool->CountAll("Inmate"), 5);
        }
    }
}

TEST_F(SpawnWaveTest, AWaveThatMovesThePlayerResumesTheRigsTravelASecondLater) {
    struct Case {
        bool movePlayer;
        float zoomAfter;
    };
    for (const Case& c : {Case{true, 1.0f}, Case{false, 4.0f}}) {
        SCOPED_TRACE(c.movePlayer);
        Player* rig = StartMission();
        ASSERT_NE(rig, nullptr);
        PlayerZoomControoller* zoom = rig->GetComponent<PlayerZoomControoller>();
        ASSERT_NE(zoom, nullptr);
        zoom->zoomCount = 4.0f;
        GameWaveManager* manager = GameWaveManager::Current();
        auto* wave = engine::GameObject::Create("Wave_Move", manager->GetGameObject())->AddComponent<WaveEvent>();
        wave->waveType = GameDefine::WaveType::Spawn;
        wave->waveStartCondition = WaveStartCondition::None;
        wave->movePlayer = c.movePlayer;
        wave->gameWaveManager = manager;
        wave->StartWave();
        EXPECT_EQ(wave->currentState, WaveState::InProgress);
        engine::Engine::RunFor(1.2, kStageDt);
        // The travel resumes unzoomed.
        EXPECT_EQ(zoom->zoomCount, c.zoomAfter);
    }
}

TEST_F(SpawnWaveTest, TheRunnersAimMeansTheNearestLivingCopy) {
    UseRow({"Spawn_C0_M2_0"}, Row("1.0", "3", "0.3", "0"));
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    engine::Engine::RunFor(2.5, kStageDt);
    const glm::vec3 eye = rig->GetTransform().Position();
    std::vector<Actor*> copies = GameWaveManager::Current()->targetPool->GetComponentsInChildren<Actor>();
    ASSERT_EQ(copies.size(), 3u);
    for (int alive = 3; alive > 0; --alive) {
        SCOPED_TRACE(alive);
        Actor* nearest = nullptr;
        for (Actor* a : copies)
            if (a->isLive && (!nearest || glm::distance(eye, a->GetTransform().Position()) <
                                              glm::distance(eye, nearest->GetTransform().Position())))
                nearest = a;
        engine::GameObject* aimed = RunnerFindAimTarget("TargetPool/Inmate/Head", eye);
        ASSERT_NE(aimed, nullptr);
        EXPECT_EQ(aimed->GetTransform().Parent(), &nearest->GetTransform());
        nearest->Dead();
    }
    // With every copy dead the path still names a body, and a path through no actor names its object.
    EXPECT_NE(RunnerFindAimTarget("TargetPool/Inmate/Head", eye), nullptr);
    EXPECT_EQ(RunnerFindAimTarget("Map/Ground", eye), engine::GameObject::Find("Map/Ground"));
}

TEST_F(SpawnWaveTest, AnEmptyListPlacesNothing) {
    struct Case {
        const char* name;
        std::function<void()> empty;
    };
    const Case cases[] = {
        {"no waypoints", [] { GameWaveManager::Current()->playerTargetWaypointMutator->TargetWaypointSet.clear(); }},
        {"no templates", [] { GameWaveManager::Current()->wave[0]->target.clear(); }},
        // Last: the table keeps it for the rest of the test.
        {"no spawn rows", [] { MainCore::Instance()->balanceDataManager_v2->SetData("Spawn_C0_M2_0", "[]"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::EventLog::Clear();
        beforeStart_ = c.empty;
        ASSERT_NE(StartMission(), nullptr);
        engine::Engine::RunFor(15.0, kStageDt);
        EXPECT_TRUE(Spawns().empty());
        EXPECT_EQ(GameWaveManager::Current()->targetPool->GetTransform().ChildCount(), 0);
    }
}

}  // namespace
