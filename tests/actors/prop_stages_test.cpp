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
#include "tests/core/BootFixture.h"

namespace {

class PropStagesTest : public BootFixture {
protected:
    void Load(const std::string& stage) {
        ASSERT_TRUE(LoadMissionForChecks(stage));
        ASSERT_TRUE(StepUntil([] { return Mission_X::Instance() && !Mission_X::Instance()->startSteps.empty(); }));
        m = Mission_X::Instance();
        ASSERT_TRUE(m->player && m->player->playerDecalController);
    }
    void StartMission() {
        engine::Graphs::TriggerEvent(m->B_MissionFlows_Start.Get(), "MissionStart");
        engine::Engine::Step(1.0f / 30.0f);
    }
    static std::string State(const std::string& actor) {
        return engine::GameObject::Find("Actors/" + actor)->GetComponent<engine::Animator>()->CurrentStateName();
    }
    static engine::GameObject* Find(const std::string& path) { return engine::GameObject::Find(path); }
    static engine::SpawnPool* Pool() { return engine::PoolManager::Get("GamePoolManager"); }
    static void Seconds(double s) {
        for (double t = 0; t < s; t += 1.0 / 30.0) engine::Engine::Step(1.0f / 30.0f);
    }
    // A body shot as a kill rule hands it to the zone, then the bullet's landing.
    void ShootAndLand(engine::GameObject* actor, int damage) {
        for (ActorCollider* c : actor->GetComponentsInChildren<ActorCollider>())
            if (c->currentPersonColliderType == ActorCollider::PersonColliderType::Body) {
                c->Hit(damage, c->GetTransform().Position(), glm::vec3(0, 0, -1));
                break;
            }
        Land();
    }
    void Land() {
        auto effects = std::move(m->player->playerDecalController->ActorHitEffect);
        m->player->playerDecalController->ActorHitEffect.clear();
        for (auto& fn : effects) fn();
    }
    Mission_X* m = nullptr;
};

TEST_F(PropStagesTest, TheDrivingTargetsCarSmokesAndExplodesWhenHeIsShot) {
    Load("Mission_00_Normal_006");
    engine::GameObject* target = Find("Actors/Target_Boss");
    engine::GameObject* car = Find("Props/Car_01");
    ASSERT_TRUE(target && car);
    auto* bolt = car->GetComponent<CarBoltLogic>();
    engine::GameObject* explosion = car->GetTransform().Find("Explosion")->GetGameObject();
    engine::GameObject* smoke = car->GetTransform().Find("Smoke")->GetGameObject();
    ASSERT_TRUE(bolt && explosion && smoke);
    // The car's own fire stays off until it is needed.
    EXPECT_FALSE(explosion->ActiveSelf());
    EXPECT_FALSE(smoke->ActiveSelf());

    engine::Graphs::TriggerEvent(target, "StartEscape");
    Seconds(0.2);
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
    Seconds(2.8);
    EXPECT_EQ(Pool()->CountSpawned("VFX_CarExplosion"), blasts);
    Seconds(0.4);
    EXPECT_EQ(Pool()->CountSpawned("VFX_CarExplosion"), blasts + 1);
    ASSERT_TRUE(bolt->explode);
    Seconds(1.0);
    EXPECT_FALSE(Pool()->IsSpawned(bolt->smoke.Get())) << "the graph takes its smoke back";
    EXPECT_TRUE(Pool()->IsSpawned(bolt->explode.Get()));

    // Enabled again (a pooled car's next life), it starts with its fire off.
    car->SetActive(false);
    car->SetActive(true);
    EXPECT_FALSE(explosion->ActiveSelf());
    EXPECT_FALSE(smoke->ActiveSelf());
}

TEST_F(PropStagesTest, PosesAtStartAHoldOnTheRoundAGlidingCrateAndATaggedWarehouse) {
    Load("Mission_00_Normal_007");
    Seconds(0.1);
    // Set once at creation: an officer crouched behind cover; a start pose of "Idle" sets nothing.
    EXPECT_EQ(State("Police_01"), "SquatShoot");
    EXPECT_EQ(State("Citizen_02"), "Idle");
    EXPECT_EQ(Find("Actors/Citizen_02")->GetComponent<ActorAnimationController>()->currentAnimName, "");
    for (const char* wall : {"Warehouse", "Warehouse/Wall_North", "Warehouse/Wall_South", "Warehouse/Roof"})
        EXPECT_EQ(Find(std::string("Props/") + wall)->Tag(), "Building") << wall;

    StartMission();
    Seconds(0.1);
    // At the alarm the officer stands with his pistol drawn and the man beside him drops to his knees.
    EXPECT_EQ(State("Police_01"), "StandPistol");
    EXPECT_EQ(State("Citizen_02"), "OnKneesHandsOn");
    auto* pool = Pool();
    ASSERT_EQ(pool->CountSpawned("Crate"), 1);
    engine::GameObject* crate = engine::GameObject::Find("Crate");
    ASSERT_NE(crate, nullptr);
    Seconds(2.9);
    EXPECT_NEAR(crate->GetTransform().Position().x, -20.0f, 0.5f) << "half way along the line at half time";
    EXPECT_EQ(State("Citizen_01"), "Walk");

    // The walker reaches its second point (5 units at walking pace) and looks about for five seconds.
    Seconds(1.5);
    EXPECT_EQ(State("Citizen_01"), "Idle");
    Seconds(2.0);
    EXPECT_EQ(pool->CountSpawned("Crate"), 0) << "the crate is put away at the end of the line";
    Seconds(1.0);
    EXPECT_EQ(pool->CountSpawned("Crate"), 1) << "and the next one sets off";
    EXPECT_EQ(State("Citizen_01"), "Idle");
    Seconds(1.5);
    EXPECT_EQ(State("Citizen_01"), "Walk");

    // A wounded officer drops to a crouch and fires.
    ShootAndLand(Find("Actors/Police_01"), 1);
    Seconds(1.0);
    EXPECT_EQ(State("Police_01"), "SquatShoot");
}

TEST_F(PropStagesTest, AKillingShotAtTheWheelSetsTheCarOffToo) {
    Load("Mission_00_Normal_006");
    engine::GameObject* target = Find("Actors/Target_Boss");
    auto* bolt = Find("Props/Car_01")->GetComponent<CarBoltLogic>();
    engine::Graphs::TriggerEvent(target, "StartEscape");
    Seconds(0.2);
    ShootAndLand(target, 10000);
    ASSERT_EQ(target->GetComponent<Actor>()->currentActorActionType, GameDefine::ActorActionType::Dead);
    EXPECT_TRUE(bolt->smoke) << "the car smokes once its driver is dead";
    Land();
    Seconds(3.2);
    EXPECT_TRUE(bolt->explode);
    EXPECT_EQ(target->GetComponent<engine::Animator>()->CurrentStateName(), "Death") << "the dead stay down";
}

}  // namespace
