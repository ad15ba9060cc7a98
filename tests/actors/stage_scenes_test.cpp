// The chapter's scripted scenes played in the loaded stages: a hostage taker whose threat ends the mission
// unless he dies first, bombers that set off their charges, and a rooftop sniper who sweeps, aims with his
// rig, fires from his muzzle and falls from the ledge when he is shot.
#include <gtest/gtest.h>

#include <string>

#include "actors/Actor.h"
#include "actors/ActorBoltLogic.h"
#include "devtools/RunnerMission.h"
#include "engine/animation/Solvers.h"
#include "engine/graph/FlowGraph.h"
#include "engine/graph/SceneGraph.h"
#include "engine/log/EventLog.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/object/GameObject.h"
#include "engine/object/Layers.h"
#include "engine/pool/Pool.h"
#include "mission/Mission_X.h"
#include "player/LimbSolver.h"
#include "player/Player.h"
#include "player/PlayerDecalController.h"
#include "tests/core/BootFixture.h"

namespace {

using State = GameDefine::GamePlayState;

class StageScenesTest : public BootFixture {
protected:
    // The stage loaded and started as the mission's start button starts it.
    void Start(const std::string& stage) {
        ASSERT_TRUE(LoadMissionForChecks(stage));
        ASSERT_TRUE(StepUntil([] { return Mission_X::Instance() && !Mission_X::Instance()->startSteps.empty(); }));
        m = Mission_X::Instance();
        ASSERT_TRUE(m->player && m->player->playerDecalController);
        engine::EventLog::Clear();
        ASSERT_TRUE(engine::Graphs::TriggerEvent(m->B_MissionFlows_Start.Get(), "MissionStart"));
    }
    static Actor* Find(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find("Actors/" + name);
        return go ? go->GetComponent<Actor>() : nullptr;
    }
    static void Seconds(double s) {
        for (double t = 0; t < s; t += 1.0 / 30.0) engine::Engine::Step(1.0f / 30.0f);
    }
    static int GraphEvents(const std::string& object, const std::string& name) {
        int n = 0;
        for (const auto& e : engine::EventLog::Find("graph_event"))
            if (e.fields.value("object", "") == object && e.fields.value("name", "") == name) ++n;
        return n;
    }
    Mission_X* m = nullptr;
};

TEST_F(StageScenesTest, TheHostageIsShotUnlessItsTakerDiesFirst) {
    struct Row { const char* name; bool killTaker; int shot; };
    const Row rows[] = {{"left alone", false, 1}, {"the taker killed", true, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(Start("Mission_00_Normal_003"));
        Actor* taker = Find("Target_Boss");
        ASSERT_NE(taker, nullptr);
        Seconds(1);
        if (row.killTaker) taker->Dead();
        Seconds(31);
        EXPECT_EQ(GraphEvents("MissionFlow_End", "OnGameOverTimer_KillCitizen"), row.shot);
        // The taker's death callback frees the hostage, who turns away.
        EXPECT_EQ(GraphEvents("StageScript", "HostageFreed"), row.killTaker ? 1 : 0);
        Seconds(4);
        EXPECT_EQ(m->currentGamePlayState, row.killTaker ? State::Success : State::Fail);
    }
}

TEST_F(StageScenesTest, BombersBlowUpTheirChargesAndTheBuilding) {
    ASSERT_NO_FATAL_FAILURE(Start("Mission_00_Normal_004"));
    Actor* bomber = Find("Bomber_01");
    ASSERT_NE(bomber, nullptr);
    engine::SpawnPool* pool = engine::PoolManager::Get("GamePoolManager");
    ASSERT_NE(pool, nullptr);
    Seconds(41);
    // The building goes first; its blast stands on the effects' layer.
    EXPECT_EQ(pool->CountSpawned("VFX_BuildingExplosion"), 1);
    EXPECT_EQ(GraphEvents("MissionFlow_End", "OnKillCitizen"), 1);
    EXPECT_EQ(m->currentGamePlayState, State::Fail);
    EXPECT_TRUE(Find("Bomber_02")->actorBoltLogic->bombChecker);
    Seconds(10);
    EXPECT_FALSE(bomber->GetGameObject()->ActiveSelf());
    EXPECT_EQ(pool->CountSpawned("VFX_TerrorExplosion"), 1);
    EXPECT_EQ(GraphEvents("MissionFlow_End", "OnKillCitizen"), 2);
}

TEST_F(StageScenesTest, AKilledBomberSetsNothingOff) {
    ASSERT_NO_FATAL_FAILURE(Start("Mission_00_Normal_004"));
    Find("Bomber_01")->Dead();
    Find("Bomber_02")->Dead();
    Seconds(52);
    EXPECT_EQ(GraphEvents("MissionFlow_End", "OnKillCitizen"), 0);
    EXPECT_EQ(m->currentGamePlayState, State::None);
}

TEST_F(StageScenesTest, TheRooftopSniperSweepsAimsFiresAndKillsThePlayer) {
    ASSERT_NO_FATAL_FAILURE(Start("Mission_00_Normal_005"));
    Actor* sniper = Find("Sniper_01");
    ASSERT_NE(sniper, nullptr);
    ActorBoltLogic* logic = sniper->actorBoltLogic.Get();
    engine::GameObject* go = sniper->GetGameObject();
    ASSERT_TRUE(logic->gunPoint && logic->lookAroundSniperTarget_Position_A && sniper->gunPosition);
    Seconds(1);
    EXPECT_TRUE(logic->lookAroundSniperTargetTweener.IsActive());
    EXPECT_TRUE(go->GetComponent<LimbSolver>()->Enabled());
    const glm::vec3 a = logic->gunPoint->Position();
    Seconds(0.5);
    EXPECT_GT(glm::length(logic->gunPoint->Position() - a), 0.5f) << "the gun point sweeps";
    Seconds(4);
    EXPECT_FALSE(go->GetComponent<LimbSolver>()->Enabled());
    EXPECT_FALSE(logic->isStartFindPlayer);
    // Turned and aimed: the aim rig is on and its target is on the player.
    Seconds(1.5);
    EXPECT_TRUE(go->GetComponent<engine::AimSolver>()->Enabled());
    auto* aim = go->GetComponent<engine::AimController>();
    EXPECT_TRUE(aim->Enabled());
    EXPECT_LT(glm::length(aim->target->Position() - m->player->GetTransform().Position()), 0.01f);
    Seconds(10);
    EXPECT_EQ(GraphEvents("MissionFlow_End", "OnPlayerDead"), 1);
    EXPECT_EQ(m->currentGamePlayState, State::Fail);
}

TEST_F(StageScenesTest, AShotSniperFallsFromTheLedgeAndLiesStill) {
    ASSERT_NO_FATAL_FAILURE(Start("Mission_00_Normal_005"));
    Actor* sniper = Find("Sniper_01");
    auto* agent = sniper->GetComponent<engine::NavMeshAgent>();
    auto* flow = sniper->flow.Get();
    engine::GameObject* ledge = engine::GameObject::Find("Ledge_01");
    ASSERT_TRUE(agent && flow && ledge);
    Seconds(1);
    EXPECT_EQ(flow->CurrentState(), "Watching");
    // A wound reaches his flow graph too; the bullet lands and plays the hit.
    for (ActorCollider* c : sniper->GetGameObject()->GetComponentsInChildren<ActorCollider>())
        if (c->currentPersonColliderType == ActorCollider::PersonColliderType::Body) c->Hit(10, c->GetTransform().Position(), {0, 0, -1});
    auto landed = std::move(m->player->playerDecalController->ActorHitEffect);
    m->player->playerDecalController->ActorHitEffect.clear();
    for (auto& fn : landed) fn();
    EXPECT_EQ(flow->CurrentState(), "Alerted");
    sniper->Dead();
    EXPECT_EQ(flow->CurrentState(), "") << "stopped at death";
    EXPECT_FALSE(ledge->ActiveSelf()) << "the death callback breaks the ledge";
    EXPECT_FALSE(agent->Enabled());
    Seconds(5);
    EXPECT_LT(sniper->GetTransform().Position().y, 0.2f);
    EXPECT_TRUE(agent->Enabled()) << "on the ground its agent is back";
    // The stage's other threats stop with it; nothing shoots the player.
    Seconds(12);
    EXPECT_EQ(GraphEvents("MissionFlow_End", "OnPlayerDead"), 0);
}

}  // namespace
