// The waypoint path mover as a walker meets it: arrivals in the order each loop mode gives, the events of
// each arrival, pauses that hold and release the agent, and paths it refuses.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavPathMover.h"
#include "engine/navigation/WaypointPath.h"
#include "engine/object/GameObject.h"
#include "tests/engine/navigation/RecordedPath.h"

namespace {

using engine::NavPathMover;
using Loop = NavPathMover::LoopType;
// The frame counts below rest on this step: speed 60 covers 2 units a frame, speed 30 covers 1,
// and half a second lasts 15 frames.
constexpr float kFrame = 1.0f / 30.0f;

class PathMoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        // The listeners write into this vector, which belongs to the fixture and not to the
        // engine, so the reset above does not empty it.
        arrivals.clear();
        // Points 1 apart and an agent that covers 2 a frame: one arrival per frame.
        path = testsupport::LinePath();
        auto* walker = engine::GameObject::Create("Walker");
        agent = walker->AddComponent<engine::NavMeshAgent>();
        agent->speed = 60.0f;
        mover = walker->AddComponent<NavPathMover>();
    }
    void TearDown() override { engine::Engine::Reset(); }

    // Sets the path with one recording event per waypoint and starts it.
    void Start(Loop loop, bool moveToPath = true) { testsupport::StartRecorded(mover, path, loop, moveToPath, arrivals); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(kFrame);
    }

    engine::WaypointPath* path = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    NavPathMover* mover = nullptr;
    std::vector<int> arrivals;
};

TEST_F(PathMoverTest, LoopModesVisitWaypointsInTheirOrder) {
    struct Row { const char* name; Loop loop; std::vector<int> arrivals; bool movingAfter; };
    // Ten frames give ping-pong ten arrivals, as each hop is 1 unit. Loop gets only eight: the way
    // back from 3 to 0 is 3 units and takes two frames, and the tenth frame is spent on the second
    // such walk.
    const Row rows[] = {
        {"none stops at the end", Loop::None, {0, 1, 2, 3}, false},
        {"loop walks back to the first", Loop::Loop, {0, 1, 2, 3, 0, 1, 2, 3}, true},
        {"ping-pong turns round", Loop::PingPong, {0, 1, 2, 3, 2, 1, 0, 1, 2, 3}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The framework has already run this once for the test; running it again gives each row a
        // new path, walker and empty record.
        SetUp();
        Start(row.loop);
        Frames(10);
        EXPECT_EQ(arrivals, row.arrivals);
        EXPECT_EQ(mover->IsMoving(), row.movingAfter);
    }
}

TEST_F(PathMoverTest, RandomModeNeverPicksThePointItStandsOn) {
    Start(Loop::Random);
    Frames(40);
    // The picks decide the count, since a hop between 0 and 3 takes two frames and the others one,
    // so this is a lower bound and not an exact number.
    ASSERT_GE(arrivals.size(), 30u);
    EXPECT_EQ(arrivals[0], 0);
    for (size_t i = 1; i < arrivals.size(); ++i) {
        EXPECT_NE(arrivals[i], arrivals[i - 1]);
        EXPECT_LT(arrivals[i], 4);
    }
}

TEST_F(PathMoverTest, WithoutMoveToPathTheAgentIsPlacedOnTheFirstPoint) {
    mover->GetTransform().SetPosition({50, 0, 50});
    Start(Loop::None, false);
    // No frame has been stepped yet: placing the agent counts as arriving at waypoint 0 and fires
    // its event within the start itself.
    EXPECT_EQ(arrivals, std::vector<int>{0});
    EXPECT_EQ(mover->GetTransform().Position(), glm::vec3(0, 0, 0));
}

TEST_F(PathMoverTest, ApproachTakesFramesAtTheAgentsSpeed) {
    mover->GetTransform().SetPosition({-10, 0, 0});
    agent->speed = 30.0f;  // 1 unit a frame
    Start(Loop::None);
    // Nine frames of 1 unit bring the walker from -10 to -1, still short of the first point. The
    // tolerance absorbs the rounding of repeated additions, and the two frames that follow leave
    // one to spare.
    Frames(9);
    EXPECT_TRUE(arrivals.empty());
    EXPECT_NEAR(mover->GetTransform().Position().x, -1.0f, 1e-3f);
    Frames(2);
    EXPECT_EQ(arrivals.front(), 0);
}

TEST_F(PathMoverTest, PauseHoldsTheAgentUntilResumedOrItsTimeIsUp) {
    Start(Loop::Loop);
    Frames(2);
    mover->Pause();
    Frames(10);
    EXPECT_EQ(arrivals.size(), 2u);
    mover->Resume();
    Frames(1);
    EXPECT_EQ(arrivals.size(), 3u);

    // A timed pause of 15 frames: after 10 it still holds, after 17 it has run out without a call
    // to Resume. Loop mode ensures there is a next waypoint to reach.
    mover->Pause(0.5f);
    Frames(10);
    EXPECT_EQ(arrivals.size(), 3u);
    Frames(7);
    EXPECT_GT(arrivals.size(), 3u);
    EXPECT_FALSE(mover->IsPaused());
}

TEST_F(PathMoverTest, AListenerThatRestartsTheMoverWins) {
    Start(Loop::None);
    // Arriving at waypoint 2 sends the walker back to the start of the same path.
    mover->events[2].AddListener([this] { mover->StartMove(); });
    Frames(6);
    EXPECT_EQ(arrivals, (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

TEST_F(PathMoverTest, EmptyOrAbsentPathsAreRefusedAndNothingMoves) {
    auto* empty = engine::GameObject::Create("Empty")->AddComponent<engine::WaypointPath>();
    std::string error;
    EXPECT_FALSE(mover->SetPath(empty, &error));
    EXPECT_NE(error.find("no waypoints"), std::string::npos);
    EXPECT_FALSE(mover->SetPath(nullptr, &error));
    EXPECT_NE(error.find("no path"), std::string::npos);
    // With both paths refused the mover has nothing to follow, and starting it anyway must leave
    // it idle.
    mover->StartMove();
    Frames(3);
    EXPECT_FALSE(mover->IsMoving());
}

TEST_F(PathMoverTest, APathWithoutPointsFollowsItsChildren) {
    auto* drawn = engine::GameObject::Create("Drawn");
    for (int i = 0; i < 3; ++i) {
        auto* marker = engine::GameObject::Create("P" + std::to_string(i), drawn);
        marker->GetTransform().SetPosition({0, 0, float(i) * 2});
    }
    // The points list was left empty, so the waypoints come from the children's positions in the
    // order they were created; the third stands at z = 2 * 2 = 4.
    const auto points = drawn->AddComponent<engine::WaypointPath>()->Waypoints();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[2], glm::vec3(0, 0, 4));
}

}  // namespace
