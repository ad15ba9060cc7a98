// The rig riding a waypoint path on the first stage: the walking animation follows the carrier's agent,
// and the wave sequencer's call moves the rig on a second later, zoomed out.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/log/EventLog.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavPathMover.h"
#include "engine/navigation/WaypointPath.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/Player.h"
#include "player/PlayerMoveController.h"
#include "player/PlayerZoomControoller.h"
#include "player/ZoomUI.h"
#include "tests/player/StageFixture.h"

namespace {

// Carry fills the pointers below, so Walking and the tests' use of agent_ and mover_ are valid
// after it has run. The objects belong to the scene, and a test that starts the mission again has
// to call Carry again.
class PathTest : public StageFixture {
  protected:
    // A carrier on a long straight path, wired to the rig's controller as the loader would.
    PlayerMoveController* Carry(Player* rig, GameDefine::PlayerMoveType type) {
        // The path is 500 units long, so at the speeds used here, 3 units a second at most for a
        // few seconds, the agent never reaches its end. When the walk stops, the cause is the
        // speed or a pause.
        engine::GameObject* path = engine::GameObject::Create("PlayerPath");
        path->AddComponent<engine::WaypointPath>()->points = {glm::vec3(0, 12, 0), glm::vec3(0, 12, 500)};
        carrier_ = engine::GameObject::Create("PlayerCarrier");
        agent_ = carrier_->AddComponent<engine::NavMeshAgent>();
        mover_ = carrier_->AddComponent<engine::NavPathMover>();
        mover_->SetPath(path->GetComponent<engine::WaypointPath>());
        animator_ = carrier_->AddComponent<engine::Animator>();
        PlayerMoveController* move = rig->playerMoveController;
        // The references and the move type go in before Init, because Init acts on them: with
        // AlwaysMove it has already switched the walk on by the time Carry returns.
        move->navMeshAgent = agent_;
        move->currentNavMove = mover_;
        move->animator = animator_;
        move->playerMoveType = type;
        move->Init();
        return move;
    }

    bool Walking() const { return animator_->GetBool("Move"); }

    engine::GameObject* carrier_ = nullptr;
    engine::NavMeshAgent* agent_ = nullptr;
    engine::NavPathMover* mover_ = nullptr;
    engine::Animator* animator_ = nullptr;
};

TEST_F(PathTest, TheWalkFollowsTheAgentAtOneUnitASecond) {
    // moveEvents lists the logged changes of the walk, not its state. A row that crawls throughout
    // expects an empty list, and one that slows down expects true, then false.
    struct Row {
        const char* name;
        float first, then;
        bool walkingFirst, walkingThen;
        std::vector<bool> moveEvents;
    };
    // The speeds lie on both sides of 1: 1.5 and 2 walk, 0.8 and 0.9 do not. A speed of exactly 1
    // is left untested.
    const Row rows[] = {{"1.5 slowing to 0.8", 1.5f, 0.8f, true, false, {true, false}},
                        {"crawling at 0.9", 0.9f, 0.9f, false, false, {}},
                        {"0.8 speeding up to 2", 0.8f, 2.0f, false, true, {true}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Player* rig = StartMission();
        ASSERT_NE(rig, nullptr);
        Carry(rig, GameDefine::PlayerMoveType::Move);
        // Clearing after Carry keeps events from the mission start and the wiring out of the row's
        // count.
        engine::EventLog::Clear();
        agent_->speed = row.first;
        mover_->StartMove();
        // Half a second lets the agent take up the first speed before the walk is read.
        engine::Engine::RunFor(0.5, kStageDt);
        EXPECT_EQ(Walking(), row.walkingFirst);
        agent_->speed = row.then;
        // Two frames are all the time the switch gets, so an animation that follows the speed with
        // a longer delay fails here.
        engine::Engine::StepFrames(2, kStageDt);
        EXPECT_EQ(Walking(), row.walkingThen) << "switched in the frame the velocity changes";
        std::vector<bool> events;
        for (const auto& e : engine::EventLog::Find("player_move")) events.push_back(e.fields.value("moving", false));
        EXPECT_EQ(events, row.moveEvents);
    }
}

TEST_F(PathTest, AlwaysMoveKeepsTheWalkOnWhateverTheAgentDoes) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    PlayerMoveController* move = Carry(rig, GameDefine::PlayerMoveType::AlwaysMove);
    // No frame has run and the mover has not started, so the walk can come from Init alone.
    EXPECT_TRUE(Walking());
    // A direct request to stop the walk is ignored in this mode as well, not just the agent's
    // speed.
    move->SetAnimationBool(false);
    EXPECT_TRUE(Walking());
    agent_->speed = 3.0f;
    mover_->StartMove();
    engine::Engine::RunFor(0.5, kStageDt);
    // The pause takes the agent's speed away, which in Move mode would end the walk, as the next
    // test shows.
    mover_->Pause();
    engine::Engine::RunFor(0.5, kStageDt);
    EXPECT_TRUE(Walking());
    EXPECT_EQ(move->playerMoveType, GameDefine::PlayerMoveType::AlwaysMove);
}

TEST_F(PathTest, StartPathAgainZoomsOutAndWalksOnOneSecondLater) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    PlayerMoveController* move = Carry(rig, GameDefine::PlayerMoveType::Move);
    agent_->speed = 3.0f;
    // Starting and pausing at once leaves a path that is under way but held, which is the state
    // StartPathAgain has to resume.
    mover_->StartMove();
    mover_->Pause();  // held at a firing spot by the path's content
    engine::Engine::StepFrames(2, kStageDt);
    PlayerZoomControoller* zoom = rig->playerZoomControoller;
    ZoomUI* slider = zoom->zoomUI.Get();
    ASSERT_NE(slider, nullptr);
    // The zoom and the slider are both moved away from 1. The knob is put at the upper guide's
    // height, and CheckZoom then turns that position into CurrentZoom.
    zoom->SetZoom(4.0f);
    slider->MoveSlider(glm::vec2(0.0f, slider->GuidePos_Up->anchoredPosition.y));
    slider->CheckZoom();
    // Without this the later check for a label of 1x could pass on a slider that had never left 1.
    ASSERT_GT(slider->CurrentZoom, 1.0f);

    move->StartPathAgain();
    // The two runs bracket the one second delay: at 0.9 nothing has changed yet, and at 1.1 the
    // zoom, the label, the pause and the walk have all changed.
    engine::Engine::RunFor(0.9, kStageDt);
    EXPECT_EQ(zoom->zoomCount, 4.0f);
    EXPECT_TRUE(mover_->IsPaused());
    EXPECT_FALSE(Walking());

    engine::Engine::RunFor(0.2, kStageDt);
    EXPECT_EQ(zoom->zoomCount, 1.0f);
    EXPECT_EQ(slider->ZoomLineText->GetText(), "1x");
    EXPECT_FALSE(mover_->IsPaused());
    EXPECT_TRUE(Walking());
    engine::Engine::RunFor(0.5, kStageDt);
    EXPECT_TRUE(Walking()) << "the agent walks at 3 units a second";
    mover_->Pause();
    engine::Engine::StepFrames(2, kStageDt);
    EXPECT_FALSE(Walking()) << "and stops at the next spot";
}

// Without a carrier the call still zooms out, with no path to resume.
TEST_F(PathTest, AnUnwiredControllerOnlyZoomsOut) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    // The zoom starts at 3 so that the drop to 1 can be seen, and 1.1 seconds is just past the
    // delay.
    rig->playerZoomControoller->SetZoom(3.0f);
    rig->playerMoveController->StartPathAgain();
    engine::Engine::RunFor(1.1, kStageDt);
    EXPECT_EQ(rig->playerZoomControoller->zoomCount, 1.0f);
    EXPECT_TRUE(engine::EventLog::Find("player_move").empty());
}

}  // namespace

namespace {

// The stage with a path: the rig's loader under a carrier that walks from the tower to a second roof.
class PathStageTest : public StageFixture {
  protected:
    // The stage name is set after the base set-up, so nothing assigned there can replace it, and
    // before the test body calls StartMission.
    void SetUp() override {
        StageFixture::SetUp();
        stage_ = "Mission_00_Special_000";
    }
};

TEST_F(PathStageTest, TheRigWalksFromTheTowerToTheSecondRoofAndStops) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    PlayerMoveController* move = rig->playerMoveController;
    ASSERT_TRUE(move->initialised) << "the loader wired the carrier";
    ASSERT_NE(move->currentNavMove.Get(), nullptr);
    ASSERT_NE(move->animator.Get(), nullptr);
    EXPECT_EQ(move->playerMoveType, GameDefine::PlayerMoveType::Move);
    // The rig itself is measured, not the carrier, so this also shows that the rig is carried
    // along.
    const glm::vec3 start = rig->GetTransform().Position();
    EXPECT_NEAR(glm::distance(start, glm::vec3(0, 12, 0)), 0.0f, 0.01f);

    engine::EventLog::Clear();
    move->StartPathAgain();
    // After three seconds one has gone on the wait and about two on walking, roughly 6 of the 20
    // units, so the rig must still be on its way.
    engine::Engine::RunFor(3.0, kStageDt);
    EXPECT_TRUE(move->animator->GetBool("Move"));
    engine::Engine::RunFor(7.0, kStageDt);  // 20 units at 3 a second, after the second's wait
    EXPECT_NEAR(glm::distance(rig->GetTransform().Position(), glm::vec3(0, 12, 20)), 0.0f, 0.01f);
    EXPECT_FALSE(move->animator->GetBool("Move"));
    EXPECT_FALSE(move->currentNavMove->IsMoving());
    std::vector<bool> walks;
    for (const auto& e : engine::EventLog::Find("player_move")) walks.push_back(e.fields.value("moving", false));
    // One start and one stop: a walk that flickered along the way would log more entries, even
    // with the right end state.
    EXPECT_EQ(walks, (std::vector<bool>{true, false}));
}

}  // namespace
