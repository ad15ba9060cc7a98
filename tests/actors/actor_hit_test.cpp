// Shots at the first mission's actors as a kill rule delivers them: through a hit zone, with the damage,
// the hit point and the normal; the bullet's landing plays the queued effects. Hit points from the
// balance table, the head-shot multiplier, the counts, deaths and what they decide, the target's escape,
// drum blasts, hit directions and falling bodies.
#include <gtest/gtest.h>

#include "engine/navigation/NavMeshAgent.h"

#include "actors/Actor.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "devtools/RunnerMission.h"
#include "engine/graph/SceneGraph.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/time/Time.h"
#include "mission/MissionFlow_End.h"
#include "mission/Mission_X.h"
#include "player/Player.h"
#include "player/PlayerDecalController.h"
#include "player/PlayerShootController.h"
#include "tests/actors/ActorMissionFixture.h"

namespace {

using State = GameDefine::GamePlayState;

// Adds readers of the "mission_result" log entries. A test can thus see a further or wrong
// decision even where currentGamePlayState, which holds one value at a time, would look right.
class ActorHitTest : public ActorMissionFixture {
protected:
    // Counts the logged results with the given state. An entry without a "state" field reads as ""
    // and so matches neither "Success" nor "Fail".
    static int Results(const std::string& state) {
        int n = 0;
        for (const auto& e : engine::EventLog::Find("mission_result"))
            if (e.fields.value("state", "") == state) ++n;
        return n;
    }

    // Gives the reason of the newest result, or -1 both when nothing was decided and when the
    // result carries no reason. An expected reason of 1 or 2 therefore cannot match by accident.
    static int LastReason() {
        const auto results = engine::EventLog::Find("mission_result");
        return results.empty() ? -1 : results.back().fields.value("reason", -1);
    }

};

// Checks that the starting energies come from the table and that they are read again on every
// enable. Other tests lean on these numbers: 100 for the boss, 50 for a citizen and 120 for an
// officer decide which damage is lethal.
TEST_F(ActorHitTest, HitPointsComeFromTheBalanceRowOfTheStage) {
    // Chapter 0, Normal, level 0, energy type 0 of each kind's column.
    EXPECT_EQ(Find("Target_Boss")->actorEnergy->maxEnergy, 100);
    EXPECT_EQ(Find("Citizen_01")->actorEnergy->currentEnergy, 50);
    EXPECT_EQ(Find("Police_01")->actorEnergy->currentEnergy, 120);

    // A chapter without a table gives 10; being enabled again loads them afresh.
    Actor* target = Find("Target_Boss");
    // The wound leaves the boss at 70 of 100, so energy that survived the re-enable would show up
    // as 70 and not as the expected 10.
    Shoot(target, Zone::Body, 30);
    // The chapter has to change before the actor is switched off and on, because the enable is
    // what looks the row up again.
    m->chapter = 9;
    target->GetGameObject()->SetActive(false);
    target->GetGameObject()->SetActive(true);
    EXPECT_EQ(target->actorEnergy->currentEnergy, 10);
    EXPECT_EQ(target->actorEnergy->maxEnergy, 10);
}

// Splits a shot in two: energy, kill counts and isLive change inside Hit, while the blood sits in
// the queue until Land runs it. Each row is checked on both sides of that boundary.
TEST_F(ActorHitTest, ShotsApplyDamageAndCountsAtOnceAndTheirShowWhenTheBulletLands) {
    struct Case {
        const char* name;
        std::string actor;
        Zone zone;
        int damage;
        float headRate;  // 0: the shipped table's
        int energyAfter;
        int kills, headShots;
    };
    // Damage is subtracted from 100, 50 or 120 depending on the actor. A head shot is multiplied
    // first: 20 x 2 takes the boss to 60, and 60 x 2 takes the officer from 120 to exactly 0,
    // which already counts as death. The product loses its fraction, so 3 x 1.5 = 4.5 costs 4 and
    // leaves 96. Nothing clamps at 0: 50 - 75 stays at -25.
    const Case cases[] = {
        {"body, not lethal", "Target_Boss", Zone::Body, 30, 0, 70, 0, 0},
        {"head, shipped rate 2", "Target_Boss", Zone::Head, 20, 0, 60, 0, 0},
        {"head, 3 x 1.5 truncates to 4", "Target_Boss", Zone::Head, 3, 1.5f, 96, 0, 0},
        {"body, lethal", "Citizen_01", Zone::Body, 50, 0, 0, 1, 0},
        {"head, lethal", "Police_01", Zone::Head, 60, 0, 0, 1, 1},
        {"energy may fall below 0", "Citizen_02", Zone::Body, 75, 0, -25, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row needs an untouched stage, as kills and energy would otherwise carry over. The
        // framework has already run SetUp once and will run TearDown at the end, so the pair
        // starts with TearDown and leaves one stage loaded. SetUp also renews m, and actors found
        // in an earlier pass must not be used again.
        TearDown();
        SetUp();
        // The rate is written after the reload and as text, 1.5 becoming "1.500000". A row with 0
        // leaves the table as it was loaded.
        if (c.headRate > 0)
            MainCore::Instance()->balanceDataManager_v2->SetData("HeadShot_DamageRate", std::to_string(c.headRate));
        Actor* actor = Find(c.actor);
        ASSERT_NE(actor, nullptr);
        Shoot(actor, c.zone, c.damage);
        EXPECT_EQ(actor->actorEnergy->currentEnergy, c.energyAfter);
        EXPECT_EQ(m->missionResultData.kill, c.kills);
        EXPECT_EQ(m->missionResultData.headShotCount, c.headShots);
        // Each actor here is shot once, so a counted kill and a dead actor must go together.
        EXPECT_EQ(actor->isLive, c.kills == 0);
        // The blood waits for the bullet.
        EXPECT_EQ(engine::EventLog::Find("hit_effect").size(), 0u);
        // One shot queues one effect, whether it wounds or kills.
        EXPECT_EQ(Land(), 1);
        EXPECT_EQ(engine::EventLog::Find("hit_effect").size(), 1u);
    }
}

// After death neither a shot nor a direct Dead call may have any effect: no energy lost, no second
// kill, no queued show and no second "actor_dead" entry.
TEST_F(ActorHitTest, ADeadActorIgnoresFurtherShots) {
    Actor* citizen = Find("Citizen_01");
    Shoot(citizen, Zone::Body, 60);
    // Emptying the queue here matters: the later Land must return 0 for the second shot alone, not
    // 1 for the blood of the first.
    Land();
    ASSERT_FALSE(citizen->isLive);
    Shoot(citizen, Zone::Head, 60);
    // The first shot left 50 - 60 = -10. Had the head shot counted, 60 x 2 more would have gone,
    // giving -130.
    EXPECT_EQ(citizen->actorEnergy->currentEnergy, -10);
    EXPECT_EQ(m->missionResultData.kill, 1);
    EXPECT_EQ(Land(), 0);
    // Goes round the hit zone and calls Dead itself, so it is Dead that has to refuse the second
    // time.
    citizen->Dead();
    EXPECT_EQ(engine::EventLog::Find("actor_dead").size(), 1u);
}

// Follows a lethal shot on the target through to the decision without stepping the engine, then
// checks that later events cannot overturn it. The start event is raised first so that the escape
// timer is really running when the target dies.
TEST_F(ActorHitTest, TheTargetsDeathWinsTheMissionInsideTheShot) {
    engine::Graphs::TriggerEvent(m->B_MissionFlows_Start.Get(), "MissionStart");
    Actor* target = Find("Target_Boss");
    // 50 x 2 for the head takes exactly the boss's 100.
    Shoot(target, Zone::Head, 50);
    // Before the hit returns: dead, counted, and the mission decided with this as the last shot.
    EXPECT_FALSE(target->isLive);
    EXPECT_EQ(target->currentActorActionType, GameDefine::ActorActionType::Dead);
    EXPECT_EQ(m->currentGamePlayState, State::Success);
    EXPECT_TRUE(m->player->playerShootController->LastShot);
    EXPECT_EQ(m->missionResultData.headShotCount, 1);
    Land();

    // A civilian killed after the decision changes nothing.
    Shoot(Find("Citizen_01"), Zone::Body, 60);
    EXPECT_EQ(m->currentGamePlayState, State::Success);
    EXPECT_EQ(Results("Fail"), 0);
    // Nor does the escape timer of the dead target, whose graph stopped with it.
    StepSeconds(95);
    EXPECT_EQ(engine::EventLog::Find("target_run_away").size(), 0u);
}

TEST_F(ActorHitTest, KillingABystanderFailsTheMissionWithReasonOne) {
    for (const char* name : {"Citizen_03", "Police_01"}) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        // 200 doubled is far above the citizen's 50 and the officer's 120, so both die from one
        // shot and the rows differ only in who was killed.
        Shoot(Find(name), Zone::Head, 200);
        EXPECT_EQ(m->currentGamePlayState, State::Fail);
        EXPECT_EQ(LastReason(), 1);
        // The target still standing is not asked about.
        EXPECT_TRUE(Find("Target_Boss")->isLive);
    }
}

// Being marked dead and having died are separate: SetPersonActionType changes the action type but
// leaves isLive true. A hit must respect the mark as well, so the 500 damage takes nothing and no
// failure is raised for the officer.
TEST_F(ActorHitTest, AnOfficerMarkedDeadByTheGraphsRaisesNothing) {
    Actor* police = Find("Police_01");
    police->SetPersonActionType(GameDefine::ActorActionType::Dead);
    Shoot(police, Zone::Body, 500);
    EXPECT_TRUE(police->isLive);
    EXPECT_EQ(police->actorEnergy->currentEnergy, 120);
    EXPECT_EQ(m->currentGamePlayState, State::None);
}

// Pins down the escape by its limits: no escape without the start event, none after 80 s of game
// time, and one by 91 s, failing the mission with reason 2.
TEST_F(ActorHitTest, TheTargetEscapesWhenItsTimerRunsOutAfterTheStart) {
    StepSeconds(100);
    EXPECT_EQ(engine::EventLog::Find("target_run_away").size(), 0u) << "nothing runs before the start";

    engine::Graphs::TriggerEvent(m->B_MissionFlows_Start.Get(), "MissionStart");
    StepSeconds(80);
    EXPECT_EQ(m->currentGamePlayState, State::None);
    // Game time: a paused game holds the target.
    engine::Time::SetTimeScale(0.0f);
    // The engine keeps stepping while the scale is 0. If these 30 s counted, the total would reach
    // 110 and the target would already be gone.
    StepSeconds(30);
    EXPECT_EQ(m->currentGamePlayState, State::None);
    engine::Time::SetTimeScale(1.0f);
    // 80 + 11 = 91 s of game time, since the paused stretch adds nothing.
    StepSeconds(11);
    EXPECT_EQ(engine::EventLog::Find("target_run_away").size(), 1u);
    EXPECT_EQ(m->currentGamePlayState, State::Fail);
    EXPECT_EQ(LastReason(), 2);
}

// The queued effect outlives the actor it was made for. It still runs, so Land returns 1, but it
// has to notice that the actor is gone and log no "hit_effect".
TEST_F(ActorHitTest, AHitsShowLandingAfterItsActorIsGoneTouchesNothing) {
    Actor* citizen = Find("Citizen_02");
    Shoot(citizen, Zone::Body, 10);
    engine::GameObject::Destroy(citizen->GetGameObject());
    // The destroyed object is looked up only after a frame has run, and the assertion makes sure
    // it is really gone before the effect plays.
    engine::Engine::Step(1.0f / 30.0f);
    ASSERT_EQ(Find("Citizen_02"), nullptr);
    EXPECT_EQ(Land(), 1);
    EXPECT_EQ(engine::EventLog::Find("hit_effect").size(), 0u);
}

// Uses a graph as a probe: its OnHit event sets the variable "hits" from 0 to 1. The 10 damage
// leaves the citizen 40 of 50, so this is the wounded path and not the death path.
TEST_F(ActorHitTest, ANonLethalHitRaisesOnHitOnlyWhenTheBulletLands) {
    engine::GameObject* go = Find("Citizen_01")->GetGameObject();
    auto* graph = go->AddComponent<engine::SceneGraph>();
    graph->SetContent({{"variables", {{"hits", {{"type", "int"}, {"value", 0}}}}},
                       {"events", {{"OnHit", {{{"set", "hits"}, {"value", 1}}}}}}});
    Shoot(go->GetComponent<Actor>(), Zone::Body, 10);
    EXPECT_EQ(graph->GetVariable("hits").AsInt(), 0);
    Land();
    EXPECT_EQ(graph->GetVariable("hits").AsInt(), 1);
}

// Objects placed into the running mission for the blast and fall cases.
engine::GameObject* Place(const nlohmann::json& object) {
    // Wraps a single object in the document form that InstantiateDocument takes and hands back the
    // created object.
    return engine::Resources::InstantiateDocument({{"object", object}});
}

// Builds a person with the least a hit needs: the actor with its energy and hit check on the root,
// and the hit zone on a child 1 unit above it. In these tests an id of 0 is a target that a blast
// kills and 1 is a person it spares. afterDead goes into currentActorActionType_AfterDead; the
// fall test passes 2.
nlohmann::json PersonDoc(const std::string& name, int id, glm::vec3 at, int afterDead = 1) {
    return {{"name", name},
            {"position", {at.x, at.y, at.z}},
            {"components",
             {{{"type", "Actor"}, {"fields", {{"actorID", id}, {"hitObject", 0}, {"currentActorActionType_AfterDead", afterDead}}}},
              {{"type", "ActorEnergy"}},
              {{"type", "ActorHitCheck"}}}},
            {"children",
             {{{"name", "Body"},
               {"position", {0, 1, 0}},
               {"components",
                {{{"type", "CapsuleCollider"}, {"fields", {{"radius", 0.25}, {"height", 1.4}, {"direction", 1}}}},
                 {{"type", "ActorCollider"}, {"fields", {{"currentPersonColliderType", 1}}}}}}}}}};
}

// Shoots a drum standing among targets, one bystander and one target far away. The blast must
// choose by both distance and kind, and its victims go into the double and triple counts but not
// into the kill count.
TEST_F(ActorHitTest, ADrumBlastKillsTheTargetsInItsRadiusAndCountsMultiKills) {
    struct Case {
        int targets;
        int doubles, triples;
    };
    // One victim gives no multi-kill, three give a double, and four give a double and a triple
    // together, so the triple does not replace the double.
    for (const Case c : {Case{1, 0, 0}, Case{3, 1, 0}, Case{4, 1, 1}}) {
        SCOPED_TRACE(c.targets);
        TearDown();
        SetUp();
        engine::GameObject* drum = Place({{"name", "Drum"},
                                          {"position", {-40, 0, 40}},
                                          {"components",
                                           {{{"type", "Actor"}, {"fields", {{"actorID", 4}, {"hitObject", 1}, {"objectType", 1}}}},
                                            {{"type", "ActorEnergy"}},
                                            {{"type", "ActorHitCheck"}},
                                            {{"type", "BoxCollider"}},
                                            {{"type", "ActorCollider"}}}}});
        std::vector<Actor*> victims;
        // The guards stand in a row 2 units apart, so their distances from the drum grow from 5 to
        // about 7.8 for the fourth. All of these lie inside the radius.
        for (int i = 0; i < c.targets; ++i)
            victims.push_back(Place(PersonDoc("Guard_" + std::to_string(i), 0, {-40.0f + 2.0f * i, 0, 45}))->GetComponent<Actor>());
        // At about 2.8 units the bystander is nearer than every guard, so only its id can spare
        // it. The far target is 40 units off and has the id that would be killed, so only distance
        // can spare that one.
        Actor* bystander = Place(PersonDoc("Passer", 1, {-38, 0, 38}))->GetComponent<Actor>();
        Actor* far = Place(PersonDoc("Far", 0, {-40, 0, 80}))->GetComponent<Actor>();
        engine::Engine::Step(1.0f / 30.0f);

        Actor* drumActor = drum->GetComponent<Actor>();
        // Map objects of this stage take 60.
        drum->GetComponent<ActorCollider>()->Hit(100, drum->GetTransform().Position(), glm::vec3(0, 0, -1));
        EXPECT_FALSE(drumActor->isLive);
        for (Actor* v : victims) EXPECT_FALSE(v->isLive) << v->Name();
        EXPECT_TRUE(bystander->isLive);
        EXPECT_TRUE(far->isLive);
        EXPECT_EQ(m->missionResultData.kill, 1) << "the drum's own kill only";
        EXPECT_EQ(m->missionResultData.headShotCount, 0);
        EXPECT_EQ(m->missionResultData.doubleKillCount, c.doubles);
        EXPECT_EQ(m->missionResultData.tripleKillCount, c.triples);
        // The boss still stands, so no decision.
        EXPECT_EQ(m->currentGamePlayState, State::None);
        // The drum's explosion and one death show per victim.
        EXPECT_EQ(Land(), 1 + c.targets);
    }
}

// Checks that the direction a shot came from is reduced to 0, +90, -90 or 180 degrees relative to
// the way the actor faces.
TEST_F(ActorHitTest, HitDirectionsSnapToFrontSideAndBack) {
    // The boss faces -z (turned 180 degrees), so its front is towards the firing tower.
    ActorHitCheck* check = Find("Target_Boss")->actorHitCheck.Get();
    const glm::vec3 p = check->GetTransform().Position();
    const glm::vec3 fwd = check->GetTransform().Forward();
    const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), fwd));
    // Gives a firing point 10 units from the actor: 0 degrees is straight ahead, 90 is fully along
    // `side` and 180 is straight behind. At 100 degrees the point is about 9.8 to the side and 1.7
    // behind.
    auto at = [&](float degrees) {
        const float r = glm::radians(degrees);
        return p + 10.0f * (std::cos(r) * fwd + std::sin(r) * side);
    };
    struct Case {
        float from;
        float expected;
    };
    for (const Case c : {Case{0, 0}, Case{30, 0}, Case{100, 90}, Case{-100, -90}, Case{150, 180},
                         Case{-150, 180}, Case{180, 180}}) {
        SCOPED_TRACE(c.from);
        const float got = check->CalcHitAngleX(p, at(c.from));
        // Sizes are compared without sign because straight behind may come back as 180 or -180.
        // The sign is checked separately for the sides, where it tells left from right.
        EXPECT_NEAR(std::fabs(got), std::fabs(c.expected), 0.01f);
        if (c.expected != 0 && c.expected != 180) {
            // `side` is built from up and forward, so the cross product points up and its y is
            // positive. The check therefore comes down to this: a positive input angle must give a
            // positive result.
            EXPECT_EQ(got > 0, (c.from > 0) == (glm::cross(fwd, side).y > 0));
        }
        // The result is also kept on the component, and the two must agree.
        EXPECT_EQ(check->getHitAngleX, got);
    }
}

// Two people die with the same after-death setting of 2, one at height 6 and one at height 0. Only
// the first has a distance to fall, and the state of the agent afterwards tells the two paths
// apart.
TEST_F(ActorHitTest, AFallenBodyDropsToTheFloorAndOneOnTheFloorStays) {
    Actor* high = Place(PersonDoc("Sniper_OnRoof", 1, {-60, 6, 20}, 2))->GetComponent<Actor>();
    Actor* low = Place(PersonDoc("Sniper_OnGround", 1, {-62, 0, 20}, 2))->GetComponent<Actor>();
    // PersonDoc adds no agent, so both get one here, before they die.
    auto* highAgent = high->GetGameObject()->AddComponent<engine::NavMeshAgent>();
    auto* lowAgent = low->GetGameObject()->AddComponent<engine::NavMeshAgent>();
    engine::Engine::Step(1.0f / 30.0f);
    high->Dead();
    low->Dead();
    EXPECT_FALSE(highAgent->Enabled()) << "a Fallen body's agent is off while it falls";
    StepSeconds(5);
    // The landing height is allowed a band from -0.5 to 0.2, as the body need not stop at exactly
    // 0. The one that never moved is compared exactly, since any fall at all would change its
    // height.
    EXPECT_LT(high->GetTransform().Position().y, 0.2f);
    EXPECT_GT(high->GetTransform().Position().y, -0.5f);
    EXPECT_EQ(high->velocity, glm::vec3(0.0f)) << "the fall ended";
    // The body that fell has its agent back, standing still; the one that never moved keeps it off.
    EXPECT_TRUE(highAgent->Enabled());
    EXPECT_TRUE(highAgent->isStopped);
    EXPECT_EQ(highAgent->speed, 0.0f);
    EXPECT_FALSE(lowAgent->Enabled());
    EXPECT_EQ(low->GetTransform().Position().y, 0.0f);
}

// Covers the rules that differ for objects, which start with 60 energy on this stage: 10 damage
// leaves 50 and 100 leaves -40. Type 0 counts its death as a kill and queues two effects, while
// type 2 counts none and queues one.
TEST_F(ActorHitTest, ObjectsTakeTheirOwnHitRules) {
    struct Case {
        const char* name;
        int objectType;
        int damage;
        bool dies;
        int kills;
        int effects;  // queued for the landing
    };
    const Case cases[] = {
        {"drone, not lethal", 0, 10, false, 0, 1},
        {"drone, lethal: explosion and smoke", 0, 100, true, 1, 2},
        {"glider, lethal: falls and counts no kill", 2, 100, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        engine::GameObject* go = Place({{"name", "Thing"},
                                        {"position", {-50, 8, 30}},
                                        {"components",
                                         {{{"type", "Actor"}, {"fields", {{"actorID", 4}, {"hitObject", 1}, {"objectType", c.objectType}}}},
                                          {{"type", "ActorEnergy"}},
                                          {{"type", "ActorHitCheck"}},
                                          {{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}, {"useGravity", false}}}},
                                          {{"type", "SphereCollider"}},
                                          {{"type", "ActorCollider"}}}}});
        engine::Engine::Step(1.0f / 30.0f);
        Actor* thing = go->GetComponent<Actor>();
        // Head or body makes no difference to an object: no multiplier.
        go->GetComponent<ActorCollider>()->currentPersonColliderType = Zone::Head;
        go->GetComponent<ActorCollider>()->Hit(c.damage, go->GetTransform().Position(), glm::vec3(0, 0, -1));
        EXPECT_EQ(thing->actorEnergy->currentEnergy, 60 - c.damage);
        EXPECT_EQ(thing->isLive, !c.dies);
        EXPECT_EQ(m->missionResultData.kill, c.kills);
        EXPECT_EQ(m->missionResultData.headShotCount, 0);
        // A map object's death reaches neither the end rules nor the end-flow graph.
        EXPECT_EQ(m->currentGamePlayState, State::None);
        EXPECT_EQ(Land(), c.effects);
        if (c.objectType == 2) {
            // The body was created kinematic and without gravity, so both values must have been
            // switched for the glider to drop.
            const auto* body = go->GetComponent<engine::Rigidbody>();
            EXPECT_FALSE(body->isKinematic);
            EXPECT_TRUE(body->useGravity);
        }
    }
}

// The shoot time is bracketed: still undecided after 4.9 s and failed by 5.1 s. The two later
// parts repeat the setup with the mission won first and with the shooter destroyed, and wait 6 s
// so that the timer would be overdue.
TEST_F(ActorHitTest, AShootersPlayerDeadTimerFailsOnlyAnUndecidedMission) {
    // Undecided: the player dies after the shoot time.
    Find("Citizen_01")->StartShootPlayer();
    StepSeconds(4.9);
    EXPECT_EQ(m->currentGamePlayState, State::None);
    StepSeconds(0.2);
    EXPECT_EQ(m->currentGamePlayState, State::Fail);
    EXPECT_EQ(LastReason(), 1);

    // Decided first: the timer fires into nothing.
    TearDown();
    SetUp();
    Find("Citizen_01")->StartShootPlayer();
    Shoot(Find("Target_Boss"), Zone::Head, 100);
    ASSERT_EQ(m->currentGamePlayState, State::Success);
    StepSeconds(6);
    // The log is searched, and not only the state, so that a failure recorded after the win would
    // be caught too.
    EXPECT_EQ(Results("Fail"), 0);

    // A shooter destroyed before its time takes its timer with it.
    TearDown();
    SetUp();
    Actor* shooter = Find("Citizen_02");
    shooter->StartShootPlayer();
    EXPECT_TRUE(shooter->playerDeadTimer.IsLive());
    engine::GameObject::Destroy(shooter->GetGameObject());
    StepSeconds(6);
    EXPECT_EQ(m->currentGamePlayState, State::None);
}

// A second StartShootPlayer adds a timer without cancelling the first. The handle follows the
// newer one, so the handle alone does not tell when the player dies.
TEST_F(ActorHitTest, AShooterRaisesTheNoticeOnceAndASecondStartKeepsTheFirstTimer) {
    Actor* shooter = Find("Citizen_01");
    // Drops whatever was logged during loading, so that the count covers this one start.
    engine::EventLog::Clear();
    shooter->StartShootPlayer();
    int level2 = 0;
    for (const auto& e : engine::EventLog::Find("danger_notice")) level2 += e.fields.value("level", "") == "Level_2";
    EXPECT_EQ(level2, 1) << "the HUD is told once per start";
    // 3 s later a second start: its handle replaces the first, whose timer still fails the mission on time.
    StepSeconds(3);
    shooter->StartShootPlayer();
    EXPECT_TRUE(shooter->playerDeadTimer.IsLive());
    // 3 + 2.2 = 5.2 s is past the first timer's 5 s, while the second is not due until 8 s. The
    // failure can thus come only from the first, and the handle is still live.
    StepSeconds(2.2);
    EXPECT_EQ(m->currentGamePlayState, State::Fail);
    EXPECT_TRUE(shooter->playerDeadTimer.IsLive()) << "the handle is the second timer's";
}

}  // namespace
