// The prison-escape stage's own drum and drone, shot as a player would: the drum's blast takes the inmates
// near it with it (a double kill for two or more), the drone goes down to a shot and explodes; neither is a
// target, so the inmates' count falls by the inmates the blast took and no more.
#include <gtest/gtest.h>

#include <vector>

#include "actors/Actor.h"
#include "engine/log/EventLog.h"
#include "mission/Mission_X.h"
#include "player/KillGroupModeManager.h"
#include "player/Player.h"
#include "player/PlayerShootController.h"
#include "tests/player/StageFixture.h"

namespace {

class StageProps : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        stage_ = "Mission_00_PrisonEscape_000";
    }
    static Actor* Prop(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find("Props/" + name);
        return go ? go->GetComponent<Actor>() : nullptr;
    }
    // The living inmates within `radius` of `at`.
    static std::vector<Actor*> InmatesNear(glm::vec3 at, float radius) {
        std::vector<Actor*> out;
        for (Actor* a : engine::GameObject::FindObjectsOfType<Actor>())
            if (a->isLive && a->actorID == GameDefine::ActorID::Target && a->hitObject == GameDefine::HitObject::Person &&
                glm::distance(a->GetTransform().Position(), at) <= radius)
                out.push_back(a);
        return out;
    }
    static void FireAt(Player* rig, const std::string& path) {
        AimAlong(rig, Centre(path) - rig->GetTransform().Position());
        rig->playerShootController->Shoot();
        engine::Engine::StepFrames(1, kStageDt);
    }
};

TEST_F(StageProps, TheYardsDrumTakesTheInmatesNearItAndItsDroneGoesDownToAShot) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    FireAlongTheRigsRay(rig);
    Actor* drum = Prop("Drum_01");
    Actor* drone = Prop("Drone_01");
    ASSERT_TRUE(drum && drone);
    Mission_ResultData& counts = Mission_X::Instance()->missionResultData;

    // The drone first: a kill of its own, an explosion, no inmate less.
    const int32_t left = KillGroupModeManager::Instance()->targetsLeft;
    FireAt(rig, "Props/Drone_01");
    EXPECT_TRUE(StepUntil([drone] { return !drone->isLive; }, 3));
    EXPECT_EQ(counts.kill, 1);
    EXPECT_EQ(KillGroupModeManager::Instance()->targetsLeft, left);

    // The inmates run from the far fence past the drum: once two are within its blast, the drum.
    const glm::vec3 at = drum->GetTransform().Position();
    const float radius = drum->actorHitCheck->radius_Drum;
    ASSERT_TRUE(StepUntil([&] { return InmatesNear(at, radius).size() >= 2; }, 30));
    engine::Engine::RunFor(2.5, kStageDt);  // the rig is ready to fire again
    const std::vector<Actor*> near = InmatesNear(at, radius);
    ASSERT_GE(near.size(), 2u);
    const int32_t before = KillGroupModeManager::Instance()->targetsLeft;
    FireAt(rig, "Props/Drum_01");
    ASSERT_TRUE(StepUntil([drum] { return !drum->isLive; }, 3));
    for (Actor* a : near) EXPECT_FALSE(a->isLive) << a->Name();
    EXPECT_EQ(counts.kill, 2) << "the drum's own kill; its victims are no kills of the shot";
    EXPECT_EQ(counts.doubleKillCount, 1);
    EXPECT_EQ(counts.tripleKillCount, near.size() > 3 ? 1 : 0);
    EXPECT_LE(KillGroupModeManager::Instance()->targetsLeft, before - static_cast<int32_t>(near.size()));
}

}  // namespace
