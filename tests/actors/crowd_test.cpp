// The crowd of the first mission reacting as a group: half a second after a loud shot everyone active
// runs and the targets hear it, one scream per mission with civilians, and the crowd's pace following
// the slow-motion scale and back.
#include <gtest/gtest.h>

#include <string>

#include "actors/ActorAnimationController.h"
#include "actors/PersonManager.h"
#include "engine/animation/Animator.h"
#include "mission/GamePlayDataManager.h"
#include "tests/actors/ActorMissionFixture.h"

namespace {

using GameDefine::ActorActionType;
constexpr float kFrame = 1.0f / 30.0f;

// Caches the crowd manager and makes five named actors ready, so each test starts with a group
// that can react at once.
class CrowdTest : public ActorMissionFixture {
protected:
    // The scream test calls this again for each row, so crowd is looked up afresh from the current
    // mission and never points into the one torn down.
    void SetUp() override {
        ActorMissionFixture::SetUp();
        crowd = m->personManager.Get();
        ASSERT_NE(crowd, nullptr);
        for (const char* name : {"Target_Boss", "Citizen_01", "Citizen_02", "Citizen_03", "Police_01"}) Ready(Find(name));
    }

    // What every shot strategy does after an unsilenced shot.
    void LoudShot() {
        crowd->StartAllRunAway();
        crowd->StartTargetOnHitEvent();
    }

    // Fields are read as strings: an entry without the key reads as empty, and one holding a
    // number under that key would throw.
    static int Count(const std::string& event, const std::string& key, const std::string& value) {
        int n = 0;
        for (const auto& e : engine::EventLog::Find(event))
            if (e.fields.value(key, "") == value) ++n;
        return n;
    }

    Orvane::PersonManager* crowd = nullptr;
};

TEST_F(CrowdTest, TwoShotsCloseTogetherSendTheCrowdRunningOnceAndAlertTheTargetsTwice) {
    Actor* away = Find("Citizen_03");
    // One of the five is switched off, so four runners are the full count expected below.
    away->GetGameObject()->SetActive(false);
    engine::EventLog::Clear();
    LoudShot();
    // Six frames before the second shot and seven after it make 13 frames, 0.433 s from the first
    // shot, just short of the half second. Three more make 0.533 s, just past it.
    engine::Engine::StepFrames(6, kFrame);  // 0.2 s
    LoudShot();
    engine::Engine::StepFrames(7, kFrame);
    EXPECT_EQ(Count("actor_move", "move", "run_away"), 0);
    engine::Engine::StepFrames(3, kFrame);
    // Everyone active runs half a second after the first shot; the second finds them running.
    EXPECT_EQ(Count("actor_move", "move", "run_away"), 4);
    // The second shot's own half second ends 0.7 s in. This runs on to about 0.83 s, so a second
    // round of run_away moves would show here.
    StepSeconds(0.3);
    EXPECT_EQ(Count("actor_move", "move", "run_away"), 4);
    for (const char* name : {"Target_Boss", "Citizen_01", "Citizen_02", "Police_01"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Find(name)->currentActorActionType, ActorActionType::RunAway);
        EXPECT_EQ(Find(name)->actorMoveController->confusionTimeForRunway, 0.0f);
    }
    EXPECT_NE(away->currentActorActionType, ActorActionType::RunAway);
    // Both reactions are logged per shot, although the second shot adds no actor_move.
    EXPECT_EQ(Count("crowd", "reaction", "target_alert"), 2);
    EXPECT_EQ(Count("crowd", "reaction", "run_away"), 2);
}

TEST_F(CrowdTest, TheCrowdScreamsOncePerMissionAndOnlyWithCivilians) {
    struct Row { const char* name; bool civilians; int screams; };
    const Row rows[] = {{"with civilians: one scream", true, 1}, {"without: none", false, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The scream is limited per mission, so each row needs a new one. The framework's own
        // SetUp and TearDown still pair up around these calls.
        TearDown();
        SetUp();
        m->gamePlayDataManager->haveCitizen = row.civilians;
        const int before = Screams();
        EXPECT_FALSE(crowd->CheckPeopleRun());
        // Three shots a second apart let each reaction finish before the next, giving the crowd
        // three chances to scream.
        for (int shot = 0; shot < 3; ++shot) {
            LoudShot();
            StepSeconds(1.0);
        }
        EXPECT_EQ(Screams() - before, row.screams);
        // Without civilians the check stays false even after three loud shots.
        EXPECT_EQ(crowd->CheckPeopleRun(), row.civilians);
        EXPECT_EQ(Count("crowd", "reaction", "scream"), row.screams);
    }
}

TEST_F(CrowdTest, TheCrowdsPaceFollowsTheSlowMotionScaleAndComesBack) {
    Actor* walker = Find("Citizen_01");
    auto* anim = walker->GetGameObject()->AddComponent<ActorAnimationController>();
    auto* animator = walker->GetGameObject()->AddComponent<engine::Animator>();
    anim->anim = animator;
    walker->actorAnimationController = anim;
    Actor* away = Find("Citizen_02");
    away->GetGameObject()->SetActive(false);
    walker->actorMoveController->SetSpeed(1.5f);
    away->actorMoveController->SetSpeed(1.5f);
    const engine::NavMeshAgent* agent = walker->GetComponent<engine::NavMeshAgent>();
    struct Step { float scale; float speed; };
    // The agent's speed compounds: 1.5 halves to 0.75, a second 0.5 halves that to 0.375, and
    // scale 1.0 returns to 0.75, the speed before the latest slowdown, not to 1.5.
    for (const Step& step : {Step{0.5f, 0.75f}, Step{0.5f, 0.375f}, Step{1.0f, 0.75f}}) {
        SCOPED_TRACE(step.scale);
        crowd->SetAllTimescale(step.scale);
        engine::Engine::StepFrames(13, kFrame);
        // Read off the agent: GetSpeed would remember what it reads.
        EXPECT_NE(agent->speed, step.speed) << "not before half a second";
        engine::Engine::StepFrames(3, kFrame);
        EXPECT_FLOAT_EQ(agent->speed, step.speed);
        // The animator takes the scale itself, so the repeated 0.5 leaves it at 0.5 while the
        // agent slows further.
        EXPECT_EQ(animator->speed, step.scale);
    }
    away->GetGameObject()->SetActive(true);
    // An inactive actor is passed over by all three changes, and waking it does not apply them
    // afterwards.
    EXPECT_EQ(away->GetComponent<engine::NavMeshAgent>()->speed, 1.5f);
}

}  // namespace
