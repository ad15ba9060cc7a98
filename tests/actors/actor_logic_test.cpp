// The actor logic the scene graphs call, on the first mission's actors: a hit that wakes an armed actor,
// the attack chain that kills the player unless the shooter dies first, the danger notice held by the
// watchers, the shot effects by gun type, and the animation triggers and pose holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/Actor.h"
#include "actors/ActorAnimationController.h"
#include "actors/ActorBoltLogic.h"
#include "actors/ActorMoveController.h"
#include "actors/GetHitAnimation.h"
#include "devtools/RunnerMission.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Solvers.h"
#include "engine/graph/SceneGraph.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavPathMover.h"
#include "engine/navigation/WaypointPath.h"
#include "engine/object/GameObject.h"
#include "engine/object/Layers.h"
#include "engine/pool/Pool.h"
#include "mission/ControlUI.h"
#include "mission/MissionFlow_End.h"
#include "mission/Mission_X.h"
#include "player/Player.h"
#include "player/PlayerDecalController.h"
#include "tests/actors/ActorMissionFixture.h"

namespace {

using GameDefine::GunType;
constexpr float kFrame = 1.0f / 30.0f;

// Adds what the tests of the graph-called logic share: linking an actor to its logic, a survivable
// hit, and readers of the event log.
class ActorLogicTest : public ActorMissionFixture {
protected:
    // An actor with the logic the scene graphs call, armed or not.
    static ActorBoltLogic* WithLogic(const std::string& name, bool armed) {
        Actor* actor = Find(name);
        auto* logic = actor->GetComponent<ActorBoltLogic>();
        // Takes the component the stage may already have put on the actor and adds one only if
        // there is none, so the graphs' calls and the test reach the same logic.
        if (!logic) logic = actor->GetGameObject()->AddComponent<ActorBoltLogic>();
        // Both directions are linked, as the actor reaches its logic through one pointer and the
        // logic its actor through the other.
        actor->actorBoltLogic = logic;
        logic->person = actor;
        // Written for unarmed actors too, so that a value from the stage content cannot make them
        // react.
        logic->isStartFindPlayer = armed;
        return logic;
    }

    // A body shot that leaves the actor alive, and the bullet's landing.
    void Wound(Actor* actor) {
        // 1 damage is a small part of the 50 or 120 energy these actors have. The landing has to
        // follow, because OnHit is raised there and not by the shot.
        Shoot(actor, Zone::Body, 1);
        Land();
    }
    static void Seconds(double s) { StepSeconds(s); }
    // Counts the entries of one event whose field equals the value. An entry without the field
    // reads as "", so it is not counted for a real value.
    static int Count(const std::string& event, const std::string& key, const std::string& value) {
        int n = 0;
        for (const auto& e : engine::EventLog::Find(event))
            if (e.fields.value(key, "") == value) ++n;
        return n;
    }
    // The newest danger level, or "" if no notice was ever given. That differs from "None", which
    // is a level the log really holds once the watchers are gone.
    static std::string LastNotice() {
        const auto notices = engine::EventLog::Find("danger_notice");
        return notices.empty() ? "" : notices.back().fields.value("level", "");
    }
};

// Each actor is hit twice. OnHit must come both times, but noticing the player happens once,
// because the first hit clears isStartFindPlayer. An unarmed actor never gets that far.
TEST_F(ActorLogicTest, AHitWakesOnlyAnArmedActorAndOnlyOnce) {
    struct Row { const char* name; bool armed; int noticed; };
    const Row rows[] = {{"unarmed: OnHit only", false, 0}, {"armed: notices the player once", true, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        ActorBoltLogic* logic = WithLogic("Police_01", row.armed);
        // A graph that answers OnHit, so the event shows in the log.
        logic->GetGameObject()->AddComponent<engine::SceneGraph>()->SetContent(
            {{"events", {{"OnHit", nlohmann::json::array()}}}});
        // Cleared after the stage is ready and before the first hit, since the checks below count
        // all notices and look at every graph event.
        engine::EventLog::Clear();
        Wound(logic->person.Get());
        Wound(logic->person.Get());
        // One second is long enough for a stray reaction to show, yet short of the 2 s after which
        // an armed actor would raise the notice to "Level_2" and upset the total of one.
        Seconds(1);
        EXPECT_EQ(GraphEvents("Police_01", "OnHit"), 2);
        EXPECT_EQ(Count("danger_notice", "level", "Level_1"), row.noticed);
        EXPECT_EQ(m->controlUI->personListLookPlayer.size(), static_cast<size_t>(row.noticed));
        EXPECT_FALSE(logic->isStartFindPlayer);
        EXPECT_EQ(logic->lookAroundSniperTargetTweener.IsActive(), false);
        // Nothing else: no notice beyond the armed one's first, no other event on any graph.
        EXPECT_EQ(engine::EventLog::Find("danger_notice").size(), static_cast<size_t>(row.noticed));
        for (const auto& e : engine::EventLog::Find("graph_event"))
            EXPECT_EQ(e.fields.value("name", ""), "OnHit") << e.fields.dump();
    }
}

// Two hostage timers are started on one actor, and then the actor is switched off, destroyed or
// left alone. The last row proves that both timers would have fired; the others prove that both
// are gone.
TEST_F(ActorLogicTest, ASwitchedOffOrDestroyedActorKeepsNoGameTimeTimer) {
    struct Row { const char* name; int how; int fired; };
    const Row rows[] = {{"set off by its bomb", 0, 0}, {"destroyed", 1, 0}, {"left alone: both timers fire", 2, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        ActorBoltLogic* logic = WithLogic("Citizen_03", false);
        logic->ShootHostage(2.0f);
        // The handle now names only the 3 s timer, so a clean-up that cancelled the handle alone
        // would leave the 2 s one to fire.
        logic->ShootHostage(3.0f);  // replaces the handle; the first still counts
        if (row.how == 0) logic->Bomb();
        if (row.how == 1) engine::GameObject::Destroy(logic->GetGameObject());
        // 4 s is past both the 2 s and the 3 s timer.
        Seconds(4);
        EXPECT_EQ(GraphEvents("MissionFlow_End", "OnGameOverTimer_KillCitizen"), row.fired);
    }
}

// A graph run that is waiting must not resume after its actor's death. The run here would set off
// the bomb 2 s later, which makes a survivor of OnDead easy to see.
TEST_F(ActorLogicTest, OnDeadCalledByAGraphStopsItsWaitingSteps) {
    ActorBoltLogic* logic = WithLogic("Citizen_03", false);
    auto* graph = logic->GetGameObject()->AddComponent<engine::SceneGraph>();
    // "Threaten" waits and then calls Bomb on its own object. "OnDead" has no steps; it is there
    // so that the graph answers the event and it appears in the log.
    graph->SetContent({{"events",
                        {{"Threaten", {{{"wait", 2}}, {{"call", "ActorBoltLogic.Bomb"}, {"on", "self"}}}},
                         {"OnDead", nlohmann::json::array()}}}});
    ASSERT_TRUE(graph->Trigger("Threaten"));
    ASSERT_EQ(graph->WaitingRuns(), 1);
    logic->OnDead();
    EXPECT_EQ(graph->WaitingRuns(), 0);
    // The waiting run is dropped without switching the graph off, so it can still answer events.
    EXPECT_TRUE(graph->Enabled());
    Seconds(3);
    // After 3 s the 2 s wait would be over, and Bomb would have left its mark in bombChecker.
    EXPECT_FALSE(logic->bombChecker);
    EXPECT_EQ(GraphEvents("Citizen_03", "OnDead"), 1);
}

// With a hit at 0 s the chain goes: notice raised at 2 s, turn finished at 2.2 s, first shot at
// 3.2 s, lethal shot at 9.2 s. Deaths at 2.5 s and 8 s fall before the first shot and between the
// two shots, and either must break the chain.
TEST_F(ActorLogicTest, TheShooterKillsThePlayerUnlessItDiesDuringTheWait) {
    struct Row { const char* name; double diesAt; int playerDead; };
    const Row rows[] = {{"left alone", -1, 1}, {"killed while aiming", 2.5, 0}, {"killed before the lethal shot", 8, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        ActorBoltLogic* logic = WithLogic("Police_01", true);
        // Set before the wound, because the wound starts the chain that uses it.
        logic->shootPlayerTime = 6.0f;
        Wound(logic->person.Get());
        // Notice, 2 s, a 0.2 s turn, 1 s, the first shot, 6 s, the lethal one.
        Seconds(2.1);
        EXPECT_EQ(LastNotice(), "Level_2");
        if (row.diesAt > 0) {
            // 2.1 s have already been stepped, so only the rest up to diesAt is added. A negative
            // diesAt means the shooter is left alone.
            Seconds(row.diesAt - 2.1);
            logic->person->Dead();
        }
        // 12 s more carries every row beyond 9.2 s, so a missing "OnPlayerDead" means the shot was
        // stopped and is not just late.
        Seconds(12);
        EXPECT_EQ(GraphEvents("MissionFlow_End", "OnPlayerDead"), row.playerDead);
        // Only the opening wound bleeds; the direct call of Dead draws no blood of its own.
        EXPECT_EQ(Count("hit_effect", "effect", "blood"), 1);
    }
}

// The notice is shared by all who have seen the player. Each death takes one name off the list,
// and only the last one lowers the level to "None".
TEST_F(ActorLogicTest, TheNoticeStaysUpUntilBothWatchersAreDead) {
    ActorBoltLogic* police = WithLogic("Police_01", true);
    ActorBoltLogic* citizen = WithLogic("Citizen_02", true);
    Wound(police->person.Get());
    Wound(citizen->person.Get());
    // The names stand in the order in which the actors were hit.
    ASSERT_EQ(m->controlUI->personListLookPlayer, (std::vector<std::string>{"Police_01", "Citizen_02"}));
    police->person->Dead();
    EXPECT_EQ(LastNotice(), "Level_1");
    EXPECT_EQ(m->controlUI->personListLookPlayer, std::vector<std::string>{"Citizen_02"});
    citizen->person->Dead();
    EXPECT_EQ(LastNotice(), "None");
    EXPECT_TRUE(m->controlUI->personListLookPlayer.empty());
    // Neither shoots once dead.
    Seconds(15);
    EXPECT_EQ(GraphEvents("MissionFlow_End", "OnPlayerDead"), 0);
}

// Compares the effect of a shot at the player with that of a shot between two actors. The four
// real gun types use the same name for both, but for None and Special the fallbacks differ: 001
// towards the player and 000 between actors.
TEST_F(ActorLogicTest, ShotEffectsAreNamedByGunType) {
    struct Row { const char* name; GunType gun; const char* incoming; const char* between; };
    const Row rows[] = {
        {"sniper", GunType::SniperRifle, "VFX_NPCvsNPC_BulletShot000", "VFX_NPCvsNPC_BulletShot000"},
        {"assault", GunType::AssaultRifle, "VFX_NPCvsNPC_BulletShot001", "VFX_NPCvsNPC_BulletShot001"},
        {"shotgun", GunType::ShotGun, "VFX_NPCvsNPC_BulletShot002", "VFX_NPCvsNPC_BulletShot002"},
        {"pistol", GunType::Pistol, "VFX_NPCvsNPC_BulletShot003", "VFX_NPCvsNPC_BulletShot003"},
        {"none", GunType::None, "VFX_NPCvsNPC_BulletShot001", "VFX_NPCvsNPC_BulletShot000"},
        {"special", GunType::Special, "VFX_NPCvsNPC_BulletShot001", "VFX_NPCvsNPC_BulletShot000"},
    };
    ActorBoltLogic* logic = WithLogic("Police_01", false);
    engine::SpawnPool* pool = engine::PoolManager::Get("GamePoolManager");
    ASSERT_NE(pool, nullptr);
    engine::Transform* target = &Find("Citizen_01")->GetTransform();
    // The player has not fired yet: the effects' layer is known from the mission's start all the same.
    const int dynamicObjects = engine::Layers::NameToLayer("DynamicObjects");
    EXPECT_EQ(dynamicObjects, 10);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A shot at the player takes its gun from the actor, while PlayEffectBulletShot is told
        // the gun as an argument.
        logic->person->haveGunType = row.gun;
        logic->PlayEffectAttackingPlayer();
        ASSERT_TRUE(logic->effectBulletShot);
        EXPECT_EQ(logic->effectBulletShot->GetGameObject()->Name(), row.incoming);
        // The effect shows 10 units out from the player, towards the shooter.
        const glm::vec3 player = m->player->GetTransform().Position();
        EXPECT_NEAR(glm::length(logic->effectBulletShot->Position() - player), 10.0f, 1e-3f);
        logic->StopEffectAttackingPlayer();
        // Stopping must return the effect to the pool. The pointer remains set, which is why its
        // layer can still be read on the next line.
        EXPECT_EQ(pool->CountSpawned(row.incoming), 0);
        EXPECT_EQ(logic->effectBulletShot->GetGameObject()->Layer(), dynamicObjects);
        logic->PlayEffectBulletShot(row.gun, target, &logic->GetTransform());
        EXPECT_EQ(logic->effectBulletShot->GetGameObject()->Name(), row.between);
        EXPECT_EQ(logic->effectBulletShot->GetGameObject()->Layer(), dynamicObjects);
        logic->StopEffectBulletShot();
        EXPECT_EQ(pool->CountSpawned(row.between), 0);
    }
}

// An actor without a muzzle is aimed at from a point above its own position, and the raise depends
// on how far off the player is. At 10 units it is 600 / 100 = 6. At no distance there is nothing
// to divide by, so the point must be the actor's own position.
TEST_F(ActorLogicTest, TheIncomingShotIsAimedAboveAShooterWithoutAMuzzle) {
    Actor* actor = Find("Police_01");
    const glm::vec3 at = actor->GetTransform().Position();
    struct Row { const char* name; glm::vec3 player; float raise; };
    const Row rows[] = {{"10 units off: 600 / 100", at + glm::vec3(0, 0, 10), 6.0f},
                        {"on the player's own spot: no raise", at, 0.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ActorBoltLogic::AttackAimPoint(*actor, row.player), at + glm::vec3(0, row.raise, 0));
    }
}

// Both kinds of blast use up the one explosion an actor has. BombBuilding leaves the actor active
// and makes a later Bomb do nothing; Bomb alone switches the actor off, and a second call is
// ignored.
TEST_F(ActorLogicTest, BombGoesOffOnceAndAfterABuildingBlastNotAtAll) {
    ActorBoltLogic* logic = WithLogic("Citizen_03", false);
    logic->BombBuilding(&Find("Citizen_01")->GetTransform());
    logic->Bomb();
    EXPECT_TRUE(logic->GetGameObject()->ActiveSelf());
    // One event for the two calls together; the second actor's pair then brings the total to 2.
    EXPECT_EQ(GraphEvents("MissionFlow_End", "OnKillCitizen"), 1);
    ActorBoltLogic* other = WithLogic("Citizen_02", false);
    other->Bomb();
    other->Bomb();
    EXPECT_FALSE(other->GetGameObject()->ActiveSelf());
    EXPECT_EQ(GraphEvents("MissionFlow_End", "OnKillCitizen"), 2);
}

// An animator whose triggers and states the controller records.
struct Animated {
    // Null for a bare model made by Created, so only stage actors can be made to die through it.
    Actor* actor;
    ActorAnimationController* anim;
    engine::Animator* animator;
};

// The stage's actor with its animator; what it was told before is forgotten.
Animated Animate(Actor* actor) {
    auto* animator = actor->GetComponent<engine::Animator>();
    // Clears the animator's records only. The controller's currentAnimName is not touched here.
    animator->ClearHistory();
    return {actor, actor->actorAnimationController.Get(), animator};
}

// A bare model whose controller sets `startTrigger` when it is created.
Animated Created(const std::string& startTrigger) {
    engine::GameObject* go = engine::GameObject::Create("Model");
    // Kept inactive while the parts are added, because the start trigger's name has to be in place
    // when the activation starts the controller.
    go->SetActive(false);
    auto* animator = go->AddComponent<engine::Animator>();
    auto* anim = go->AddComponent<ActorAnimationController>();
    anim->startAnimTriggerName = startTrigger;
    go->SetActive(true);
    return {nullptr, anim, animator};
}

// Lists the triggers in the order they were set and leaves out other records such as resets, which
// the tests check on their own.
std::vector<std::string> Triggers(const engine::Animator& a) {
    std::vector<std::string> out;
    for (const auto& r : a.History())
        if (r.kind == engine::AnimatorRecord::Kind::Trigger) out.push_back(r.name);
    return out;
}

// Walks through the play calls on a single actor. Each must set exactly one trigger and store its
// name in currentAnimName; those that leave the idle pose must also reset a trigger first set for
// it.
TEST_F(ActorLogicTest, PlayCallsSetTheirTriggersAndRememberThem) {
    struct Row { const char* name; void (ActorAnimationController::*play)(); const char* trigger; bool resetsIdle; };
    const Row rows[] = {
        {"idle", &ActorAnimationController::Play_Idle, "Idle", false},
        {"confused is idle", &ActorAnimationController::Play_Confusing, "Idle", false},
        {"drive", &ActorAnimationController::Play_Drive, "Drive", false},
        {"walk", &ActorAnimationController::Play_Walk, "Walk", true},
        {"run", &ActorAnimationController::Play_Run, "Run", true},
        {"squat shoot", &ActorAnimationController::Play_SquatShoot, "SquatShoot", true},
        {"stand shoot", &ActorAnimationController::Play_StandShoot, "StandShoot", true},
        {"pistol", &ActorAnimationController::Play_StandPistol, "StandPistol", true},
        {"kneel", &ActorAnimationController::Play_OnKneesHandsOn, "OnKneesHandsOn", true},
    };
    Animated a = Animate(Find("Citizen_01"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The actor is shared by all rows, so without this the list would also hold the triggers
        // of the rows before.
        a.animator->ClearHistory();
        (a.anim->*row.play)();
        EXPECT_EQ(Triggers(*a.animator), std::vector<std::string>{row.trigger});
        EXPECT_EQ(a.anim->currentAnimName, row.trigger);
        bool reset = false;
        for (const auto& r : a.animator->History()) reset = reset || r.kind == engine::AnimatorRecord::Kind::ResetTrigger;
        EXPECT_EQ(reset, row.resetsIdle);
    }
    // A name outside the table is stored just as it was given.
    a.anim->Play_AnimationByString("Wave");
    EXPECT_EQ(a.anim->currentAnimName, "Wave");

    // A start trigger of "Idle" sets nothing; any other is set at creation.
    Animated idle = Created("Idle");
    EXPECT_TRUE(Triggers(*idle.animator).empty());
    EXPECT_EQ(idle.anim->currentAnimName, "");
    Animated drive = Created("Drive");
    EXPECT_EQ(drive.anim->currentAnimName, "Drive");
}

// A hold shows another pose for a time and then returns to what was playing. A play call made
// during the hold becomes what is returned to, and a death during the hold cancels the return, so
// the name stays at the pose's "Idle".
TEST_F(ActorLogicTest, APoseHoldGivesBackWhatTheActorWasDoing) {
    struct Row { const char* name; bool runDuringHold; bool dies; const char* after; };
    const Row rows[] = {{"walking: back to Walk", false, false, "Walk"},
                        {"run started during the hold: Run", true, false, "Run"},
                        {"died meanwhile: nothing", false, true, "Idle"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        Animated a = Animate(Find("Citizen_01"));
        a.anim->Play_Walk();
        a.anim->AnimationPauseWithAnimation(1.0f, "Idle");
        EXPECT_EQ(a.anim->currentAnimName, "Idle");
        if (row.runDuringHold) a.anim->Play_Run();
        if (row.dies) a.actor->Dead();
        // The hold lasts 1 s, so by 1.2 s it has ended and the return has either happened or been
        // dropped.
        Seconds(1.2);
        EXPECT_EQ(a.anim->currentAnimName, row.after);
    }
}

// Calls the hit animation directly and follows what it interrupts. A living walker pauses its
// path, lowers its aim and queues an "Idle"; one marked dead gets the animation state and nothing
// else.
TEST_F(ActorLogicTest, AHitOnAWalkerPausesItsPathAndLowersItsAimForAWhile) {
    struct Row { const char* name; bool dead; bool flinches; };
    const Row rows[] = {{"alive on its path", false, true}, {"already dead: the state only", true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        // The stage's walker, on a path of its own.
        Actor* actor = Find("Citizen_01");
        engine::GameObject* go = actor->GetGameObject();
        Animated a = Animate(actor);
        auto* mover = actor->actorMoveController->currentNavMove.Get();
        auto* aim = go->AddComponent<engine::AimSolver>();
        auto* hit = go->GetComponent<GetHitAnimation>();
        ASSERT_TRUE(mover && hit);
        go->GetComponent<engine::NavMeshAgent>()->speed = 1.5f;
        auto* path = engine::GameObject::Create("Path")->AddComponent<engine::WaypointPath>();
        const glm::vec3 p = go->GetTransform().Position();
        // 50 units at a speed of 1.5 take over 33 s. The test steps only 1.6 s, so a path that is
        // no longer paused has resumed and not simply come to its end.
        path->points = {p, p + glm::vec3(50, 0, 0)};
        ASSERT_TRUE(mover->SetPath(path));
        mover->StartMove();
        // Marked only after the walk has begun, so both rows have a moving path and a working aim
        // that the hit could disturb.
        if (row.dead) actor->SetPersonActionType(GameDefine::ActorActionType::Dead);
        a.animator->ClearHistory();
        hit->PlayDeathAnimation(90.0f, 1.5f, "GetHit");
        // The direction and height go to the animator as they are, and together they pick the
        // motion: 90 and 1.5 give the right, high one.
        EXPECT_EQ(a.animator->GetFloat("GetHitX"), 90.0f);
        EXPECT_EQ(a.animator->GetFloat("GetHitY"), 1.5f);
        EXPECT_EQ(a.animator->CurrentStateName(), "GetHit");
        EXPECT_EQ(a.animator->CurrentMotionName(), "GetHit_Right_High") << "hit from the right, high";
        EXPECT_EQ(mover->IsPaused(), row.flinches);
        EXPECT_EQ(aim->Enabled(), !row.flinches);
        EXPECT_EQ(Triggers(*a.animator), row.flinches ? std::vector<std::string>{"Idle"} : std::vector<std::string>{});
        // The flinch's pending "Idle" waits for the hit to play out, then the actor goes back.
        Seconds(0.6);
        EXPECT_EQ(a.animator->CurrentStateName(), "GetHit");
        Seconds(0.4);
        EXPECT_NE(a.animator->CurrentStateName(), "GetHit");
        EXPECT_FALSE(mover->IsPaused());
        EXPECT_EQ(a.anim->currentAnimName, row.flinches ? "Idle" : "");
        // 1.6 s in all. The aim is checked only here, apart from the path, so it may return later
        // than the walk does.
        Seconds(0.6);
        EXPECT_TRUE(aim->Enabled());
    }
}

// The citizen has 50 energy, so 10 wounds and 500 kills. Either way the animation is part of the
// queued show: the state must be absent after the shot and present after Land.
TEST_F(ActorLogicTest, AShotPlaysTheHitOrDeathStateWhenTheBulletLands) {
    struct Row { const char* name; int damage; const char* state; bool stopped; };
    const Row rows[] = {{"wounded: the hit", 10, "GetHit", false}, {"killed: the death", 500, "Death", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        Actor* citizen = Find("Citizen_01");
        Animated a = Animate(citizen);
        Shoot(citizen, Zone::Body, row.damage);
        EXPECT_NE(a.animator->CurrentStateName(), row.state) << "not before the bullet lands";
        Land();
        EXPECT_EQ(a.animator->CurrentStateName(), row.state);
        // The dead body's agent is switched off; its logic raised "OnDead" on its graphs.
        EXPECT_EQ(!citizen->GetComponent<engine::NavMeshAgent>()->Enabled(), row.stopped);
    }
}

// Deaths caused by another actor go through MissionFlow_End and not through a hit zone. No bullet
// has to land, so the victim must be in its "Death" state as soon as the call returns.
TEST_F(ActorLogicTest, AVictimOfAnotherActorPlaysItsDeath) {
    struct Row { const char* name; void (MissionFlow_End::*kill)(Actor*, Actor*); const char* victim; };
    const Row rows[] = {{"a civilian killed", &MissionFlow_End::KillCitizen, "Citizen_02"},
                        {"an officer killed", &MissionFlow_End::KillPolice, "Police_01"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        Animated victim = Animate(Find(row.victim));
        // The first actor passed is the one who kills and the second the victim, whose animator is
        // read afterwards.
        MissionFlow_End* end = m->B_MissionFlows_End->GetComponent<MissionFlow_End>();
        (end->*row.kill)(Find("Target_Boss"), victim.actor);
        EXPECT_EQ(victim.animator->CurrentStateName(), "Death");
        const float y = victim.animator->GetFloat("GetHitY");
        // No shot gives a hit height here, so only a range is required of it: 0.5 to 1.5.
        EXPECT_TRUE(y >= 0.5f && y <= 1.5f) << y;
    }
}

}  // namespace
