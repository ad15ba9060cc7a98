// The shipped stages that carry props and poses, loaded as the game loads them and driven through their own
// graphs: the target who drives off in his car and the car that smokes and explodes when he is shot; the
// stage whose poses are set at start, whose walker stops a while on its round, whose crates glide on a line
// and whose warehouse walls all read as a building.
#include <gtest/gtest.h>

#include <string>

#include "actors/Actor.h"
#include "actors/ActorAnimationController.h"
#include "actors/CarProps.h"
#include "devtools/RunnerMission.h"
#include "engine/animation/Animator.h"
#include "engine/graph/SceneGraph.h"
#include "engine/object/GameObject.h"
#include "engine/pool/Pool.h"
#include "mission/Mission_X.h"
#include "player/Player.h"
#include "player/PlayerDecalController.h"
#include "tests/actors/ActorMissionFixture.h"

namespace {

class PropStagesTest : public ActorStageFixture {
protected:
    void StartMission() {
        engine::Graphs::TriggerEvent(m->B_MissionFlows_Start.Get(), "MissionStart");
        engine::Engine::Step(1.0f / 30.0f);
    }
    static std::string State(const std::string& actor) {
        return engine::GameObject::Find("Actors/" + actor)->GetComponent<engine::Animator>()->CurrentStateName();
    }
    static engine::GameObject* At(const std::string& path) { return engine::GameObject::Find(path); }
    static engine::SpawnPool* Pool() { return engine::PoolManager::Get("GamePoolManager"); }
    // A body shot as a kill rule hands it to the zone, then the bullet's landing.
    void ShootAndLand(engine::GameObject* actor, int damage) {
        Shoot(actor->GetComponent<Actor>(), Zone::Body, damage);
        Land();
    }
};

TEST_F(PropStagesTest, TheDrivingTargetsCarSmokesAndExplodesWhenHeIsShot) {
    LoadStage("Mission_00_Normal_006");
    engine::GameObject* target = At("Actors/Target_Boss");
    engine::GameObject* car = At("Props/Car_01");
    ASSERT_TRUE(target && car);
    auto* bolt = car->GetComponent<CarBoltLogic>();
    engine::GameObject* explosion = car->GetTransform().Find("Explosion")->GetGameObject();
    engine::GameObject* smoke = car->GetTransform().Find("Smoke")->GetGameObject();
    ASSERT_TRUE(bolt && explosion && smoke);
    // The car's own fire stays off until it is needed.
    EXPECT_FALSE(explosion->ActiveSelf());
    EXPECT_FALSE(smoke->ActiveSelf());

    engine::Graphs::TriggerEvent(target, "StartEscape");
    StepSeconds(0.2);
    EXPECT_EQ(target->GetComponent<engine::Animator>()->CurrentStateName(), "Drive");
    EXPECT_EQ(target->GetComponent<ActorAnimationController>()->currentAnimName, "Drive");

    // A wound starts the smoke; the fire takes the next bullet's landing and the blast three seconds.
    const int smokes = Pool()->CountSpawned("VFX_CarSmoke");
    const int blasts = Pool()->CountSpawned("VFX_CarExplosion");
    ShootAndLand(target, 1);
    ASSERT_TRUE(bolt->smoke);
    EXPECT_EQ(Pool()->CountSpawned("VFX_CarSmoke"), smokes + 1);
    EXPECT_EQ(bolt->smoke->GetTransform().Parent(), nullptr) << "the smoke stays where the car was";
    EXPECT_FALSE(explosion->ActiveSelf());
    Land();
    EXPECT_TRUE(explosion->ActiveSelf());
    EXPECT_TRUE(smoke->ActiveSelf());
    StepSeconds(2.8);
    EXPECT_EQ(Pool()->CountSpawned("VFX_CarExplosion"), blasts);
    StepSeconds(0.4);
    EXPECT_EQ(Pool()->CountSpawned("VFX_CarExplosion"), blasts + 1);
    ASSERT_TRUE(bolt->explode);
    StepSeconds(1.0);
    EXPECT_FALSE(Pool()->IsSpawned(bolt->smoke.Get())) << "the graph takes its smoke back";
    EXPECT_TRUE(Pool()->IsSpawned(bolt->explode.Get()));

    // Enabled again (a pooled car's next life), it starts with its fire off.
    car->SetActive(false);
    car->SetActive(true);
    EXPECT_FALSE(explosion->ActiveSelf());
    EXPECT_FALSE(smoke->ActiveSelf());
}

TEST_F(PropStagesTest, PosesAtStartAHoldOnTheRoundAGlidingCrateAndATaggedWarehouse) {
    LoadStage("Mission_00_Normal_007");
    StepSeconds(0.1);
    // Set once at creation: an officer crouched behind cover; a start pose of "Idle" sets nothing.
    EXPECT_EQ(State("Police_01"), "SquatShoot");
    EXPECT_EQ(State("Citizen_02"), "Idle");
    EXPECT_EQ(At("Actors/Citizen_02")->GetComponent<ActorAnimationController>()->currentAnimName, "");
    for (const char* wall : {"Warehouse", "Warehouse/Wall_North", "Warehouse/Wall_South", "Warehouse/Roof"})
        EXPECT_EQ(At(std::string("Props/") + wall)->Tag(), "Building") << wall;

    StartMission();
    StepSeconds(0.1);
    // At the alarm the officer stands with his pistol drawn and the man beside him drops to his knees.
    EXPECT_EQ(State("Police_01"), "StandPistol");
    EXPECT_EQ(State("Citizen_02"), "OnKneesHandsOn");
    auto* pool = Pool();
    ASSERT_EQ(pool->CountSpawned("Crate"), 1);
    engine::GameObject* crate = engine::GameObject::Find("Crate");
    ASSERT_NE(crate, nullptr);
    StepSeconds(2.9);
    EXPECT_NEAR(crate->GetTransform().Position().x, -20.0f, 0.5f) << "half way along the line at half time";
    EXPECT_EQ(State("Citizen_01"), "Walk");

    // The walker reaches its second point (5 units at walking pace) and looks about for five seconds.
    StepSeconds(1.5);
    EXPECT_EQ(State("Citizen_01"), "Idle");
    StepSeconds(2.0);
    EXPECT_EQ(pool->CountSpawned("Crate"), 0) << "the crate is put away at the end of the line";
    StepSeconds(1.0);
    EXPECT_EQ(pool->CountSpawned("Crate"), 1) << "and the next one sets off";
    EXPECT_EQ(State("Citizen_01"), "Idle");
    StepSeconds(1.5);
    EXPECT_EQ(State("Citizen_01"), "Walk");

    // A wounded officer drops to a crouch and fires.
    ShootAndLand(At("Actors/Police_01"), 1);
    StepSeconds(1.0);
    EXPECT_EQ(State("Police_01"), "SquatShoot");
}

TEST_F(PropStagesTest, AKillingShotAtTheWheelSetsTheCarOffToo) {
    LoadStage("Mission_00_Normal_006");
    engine::GameObject* target = At("Actors/Target_Boss");
    auto* bolt = At("Props/Car_01")->GetComponent<CarBoltLogic>();
    engine::Graphs::TriggerEvent(target, "StartEscape");
    StepSeconds(0.2);
    ShootAndLand(target, 10000);
    ASSERT_EQ(target->GetComponent<Actor>()->currentActorActionType, GameDefine::ActorActionType::Dead);
    EXPECT_TRUE(bolt->smoke) << "the car smokes once its driver is dead";
    Land();
    StepSeconds(3.2);
    EXPECT_TRUE(bolt->explode);
    EXPECT_EQ(target->GetComponent<engine::Animator>()->CurrentStateName(), "Death") << "the dead stay down";
}

}  // namespace
