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
#include "engine/object/Resources.h"
#include "engine/pool/Pool.h"
#include "mission/Mission_X.h"
#include "player/LimbSolver.h"
#include "player/Player.h"
#include "player/PlayerDecalController.h"
#include "tests/actors/ActorMissionFixture.h"

namespace {

using State = GameDefine::GamePlayState;

// Each test here loads a stage through Start, looks its actors up by name and then drives the
// clock by hand with StepSeconds. What happened is read from the outside: graph events counted by
// graph and event name, the mission's play state, effects out of the pool, and the components on
// the actor. The steps add up within a test, so every expectation belongs to a moment counted from
// the mission's start, and changing one step shifts all the checks after it.
class StageScenesTest : public ActorStageFixture {
protected:
    // The stage loaded and started as the mission's start button starts it.
    void Start(const std::string& stage) {
        // A fatal assertion only leaves the function it stands in, so without this wrapper a
        // failed load would run on into the trigger below. The tests wrap their call of Start for
        // the same reason.
        ASSERT_NO_FATAL_FAILURE(LoadStage(stage));
        // Cleared between the load and the trigger: nothing logged by loading is counted, while
        // everything MissionStart raises is kept.
        engine::EventLog::Clear();
        ASSERT_TRUE(engine::Graphs::TriggerEvent(m->B_MissionFlows_Start.Get(), "MissionStart"));
    }
};

TEST_F(StageScenesTest, TheHostageIsShotUnlessItsTakerDiesFirst) {
    struct Row { const char* name; bool killTaker; int shot; int freed; State end; };
    const Row rows[] = {{"left alone", false, 1, 0, State::Fail}, {"the taker killed", true, 0, 1, State::Success}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The framework sets the fixture up once per test, not per row. Rebuilding it here gives
        // the second row a fresh mission instead of the one the first row has failed, and the
        // taker has to be looked up anew afterwards.
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(Start("Mission_00_Normal_003"));
        Actor* taker = Find("Target_Boss");
        ASSERT_NE(taker, nullptr);
        StepSeconds(1);
        if (row.killTaker) taker->Dead();
        // With the second before it this makes 32 s, by which the threat has run out if the taker
        // lives. The end state is read 4 s later still, at 36 s.
        StepSeconds(31);
        EXPECT_EQ(GraphEvents("MissionFlow_End", "OnGameOverTimer_KillCitizen"), row.shot);
        // The taker's death callback frees the hostage, who turns away.
        EXPECT_EQ(GraphEvents("StageScript", "HostageFreed"), row.freed);
        StepSeconds(4);
        EXPECT_EQ(m->currentGamePlayState, row.end);
    }
}

TEST_F(StageScenesTest, BombersBlowUpTheirChargesAndTheBuilding) {
    ASSERT_NO_FATAL_FAILURE(Start("Mission_00_Normal_004"));
    Actor* bomber = Find("Bomber_01");
    ASSERT_NE(bomber, nullptr);
    engine::SpawnPool* pool = engine::PoolManager::Get("GamePoolManager");
    ASSERT_NE(pool, nullptr);
    StepSeconds(41);
    // The building goes first; its blast stands on the effects' layer.
    EXPECT_EQ(pool->CountSpawned("VFX_BuildingExplosion"), 1);
    // One citizen event at 41 s and two at 51 s: the counts add up over the test, so the second
    // check covers the building and the bomber's own charge together.
    EXPECT_EQ(GraphEvents("MissionFlow_End", "OnKillCitizen"), 1);
    EXPECT_EQ(m->currentGamePlayState, State::Fail);
    EXPECT_TRUE(Find("Bomber_02")->actorBoltLogic->bombChecker);
    StepSeconds(10);
    EXPECT_FALSE(bomber->GetGameObject()->ActiveSelf());
    // CountSpawned sees only copies still out of the pool, so this has to be read before the
    // effect goes back.
    EXPECT_EQ(pool->CountSpawned("VFX_TerrorExplosion"), 1);
    EXPECT_EQ(GraphEvents("MissionFlow_End", "OnKillCitizen"), 2);
}

TEST_F(StageScenesTest, AKilledBomberSetsNothingOff) {
    ASSERT_NO_FATAL_FAILURE(Start("Mission_00_Normal_004"));
    Find("Bomber_01")->Dead();
    Find("Bomber_02")->Dead();
    // One second past the 51 s at which both explosions have happened in the test above, so a
    // charge still running would show here.
    StepSeconds(52);
    EXPECT_EQ(GraphEvents("MissionFlow_End", "OnKillCitizen"), 0);
    // Killing both bombers does not end the mission either: it is neither won nor lost.
    EXPECT_EQ(m->currentGamePlayState, State::None);
}

TEST_F(StageScenesTest, TheRooftopSniperSweepsAimsFiresAndKillsThePlayer) {
    ASSERT_NO_FATAL_FAILURE(Start("Mission_00_Normal_005"));
    Actor* sniper = Find("Sniper_01");
    ASSERT_NE(sniper, nullptr);
    ActorBoltLogic* logic = sniper->actorBoltLogic.Get();
    engine::GameObject* go = sniper->GetGameObject();
    ASSERT_TRUE(logic->gunPoint && logic->lookAroundSniperTarget_Position_A && sniper->gunPosition);
    StepSeconds(1);
    EXPECT_TRUE(logic->lookAroundSniperTargetTweener.IsActive());
    EXPECT_TRUE(go->GetComponent<LimbSolver>()->Enabled());
    // A copy of the position, taken at 1 s; half a second later the point must be more than 0.5
    // units away from it.
    const glm::vec3 a = logic->gunPoint->Position();
    StepSeconds(0.5);
    EXPECT_GT(glm::length(logic->gunPoint->Position() - a), 0.5f) << "the gun point sweeps";
    StepSeconds(4);
    // Now at 5.5 s the sweep is over and the limb solver is off; the aim solver is checked at 7 s,
    // after the turn.
    EXPECT_FALSE(go->GetComponent<LimbSolver>()->Enabled());
    EXPECT_FALSE(logic->isStartFindPlayer);
    // Turned and aimed: the aim rig is on and its target is on the player.
    StepSeconds(1.5);
    EXPECT_TRUE(go->GetComponent<engine::AimSolver>()->Enabled());
    auto* aim = go->GetComponent<engine::AimController>();
    EXPECT_TRUE(aim->Enabled());
    EXPECT_LT(glm::length(aim->target->Position() - m->player->GetTransform().Position()), 0.01f);
    // The first shot's flash comes from his muzzle, not from his feet.
    StepSeconds(0.4);
    engine::GameObject* flash = engine::GameObject::Find("AssaultFire");
    ASSERT_NE(flash, nullptr);
    EXPECT_LT(glm::length(flash->GetTransform().Position() - sniper->gunPosition->Position()), 0.01f);
    EXPECT_EQ(flash->Layer(), engine::Layers::NameToLayer("DynamicObjects"));
    StepSeconds(10);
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
    StepSeconds(1);
    EXPECT_EQ(flow->CurrentState(), "Watching");
    // A wound reaches his flow graph too; the bullet lands and plays the hit.
    for (ActorCollider* c : sniper->GetGameObject()->GetComponentsInChildren<ActorCollider>())
        if (c->currentPersonColliderType == ActorCollider::PersonColliderType::Body) c->Hit(10, c->GetTransform().Position(), {0, 0, -1});
    // The waiting hits are moved out and run by hand, so the wound lands without any time passing.
    // The explicit clear matters because a moved-from list has no guaranteed content, and a hit
    // left in it could land twice.
    auto landed = std::move(m->player->playerDecalController->ActorHitEffect);
    m->player->playerDecalController->ActorHitEffect.clear();
    for (auto& fn : landed) fn();
    EXPECT_EQ(flow->CurrentState(), "Alerted");
    // No step follows before the next three checks: the graph's stop, the ledge's break and the
    // agent's switch-off must all happen inside Dead itself.
    sniper->Dead();
    EXPECT_EQ(flow->CurrentState(), "") << "stopped at death";
    EXPECT_FALSE(ledge->ActiveSelf()) << "the death callback breaks the ledge";
    EXPECT_FALSE(agent->Enabled());
    StepSeconds(5);
    EXPECT_LT(sniper->GetTransform().Position().y, 0.2f);
    EXPECT_TRUE(agent->Enabled()) << "on the ground its agent is back";
    // The stage's other threats stop with it; nothing shoots the player.
    StepSeconds(12);
    // This is 18 s in (1 + 5 + 12), later than the 17.4 s by which the living sniper has killed
    // the player in the test above.
    EXPECT_EQ(GraphEvents("MissionFlow_End", "OnPlayerDead"), 0);
}

TEST_F(StageScenesTest, DeathCallbacksAreReadFromTheSceneAndABadOneIsRefused) {
    ASSERT_NO_FATAL_FAILURE(Start("Mission_00_Normal_005"));
    struct Row { const char* name; nlohmann::json events; size_t kept; const char* raisedOn; };
    const Row rows[] = {
        {"on itself", {{{"trigger", "Fell"}}}, 1, "Watcher"},
        {"on a wired object", {{{"on", {{"ref", "Bell"}}}, {"trigger", "Fell"}}}, 1, "Bell"},
        {"no event name: refused, nothing raised", {{{"on", "self"}}}, 0, ""},
    };
    // A graph with a single event that does nothing. The parent and the child both carry it, so
    // the log's object name tells which of them was called.
    const nlohmann::json graph = {{"type", "SceneGraph"}, {"fields", {{"graph", {{"events", {{"Fell", nlohmann::json::array()}}}}}}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::EventLog::Clear();
        engine::GameObject* go = engine::Resources::InstantiateDocument(
            {{"object",
              {{"name", "Watcher"},
               {"components",
                {{{"type", "Actor"}, {"fields", {{"actorID", 4}, {"onDeadEvents", row.events}}}},
                 {{"type", "ActorEnergy"}},
                 graph}},
               {"children", {{{"name", "Bell"}, {"components", {graph}}}}}}}});
        ASSERT_NE(go, nullptr);
        Actor* actor = go->GetComponent<Actor>();
        // Checked before the death: a bad entry is dropped while the object is being built, not
        // skipped when the callbacks run.
        EXPECT_EQ(actor->onDeadEvents.size(), row.kept);
        actor->Dead();
        // Joining the names checks target and count at once: raised twice on the child, the text
        // would be "BellBell" and not match "Bell".
        std::string raisedOn;
        for (const auto& e : engine::EventLog::Find("graph_event"))
            if (e.fields.value("name", "") == "Fell") raisedOn += e.fields.value("object", "");
        EXPECT_EQ(raisedOn, row.raisedOn);
        engine::GameObject::Destroy(go);
    }
}

}  // namespace
