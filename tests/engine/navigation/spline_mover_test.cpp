// The spline mover as a flying prop meets it: arrivals in the order each loop mode gives, and the controls
// a scene's graph uses (pause and resume, stop, back to the start), each holding or freeing the object.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/navigation/SplineMover.h"
#include "engine/navigation/WaypointPath.h"
#include "engine/object/GameObject.h"
#include "tests/engine/navigation/RecordedPath.h"

namespace {

using engine::SplineMover;
using Loop = SplineMover::LoopType;
constexpr float kFrame = 1.0f / 30.0f;

class SplineMoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        arrivals.clear();
        // Points 1 apart on a line, so the curve is the line; 0.45 a frame never lands on a point.
        path = testsupport::LinePath();
        mover = engine::GameObject::Create("Glider")->AddComponent<SplineMover>();
        mover->speed = 0.45f / kFrame;
    }
    void TearDown() override { engine::Engine::Reset(); }

    void Start(Loop loop) { testsupport::StartRecorded(mover, path, loop, false, arrivals); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(kFrame);
    }
    float X() const { return mover->GetTransform().Position().x; }

    engine::WaypointPath* path = nullptr;
    SplineMover* mover = nullptr;
    std::vector<int> arrivals;
};

TEST_F(SplineMoverTest, LoopModesReachTheWaypointsInTheirOrder) {
    struct Row { const char* name; Loop loop; std::vector<int> arrivals; bool playingAfter; };
    const Row rows[] = {
        {"none stops at the last point", Loop::None, {0, 1, 2, 3}, false},
        {"loop starts again from the first", Loop::Loop, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}, true},
        {"ping-pong turns round", Loop::PingPong, {0, 1, 2, 3, 2, 1, 0, 1, 2, 3}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        Start(row.loop);
        Frames(21);  // three passes of seven frames
        EXPECT_EQ(arrivals, row.arrivals);
        EXPECT_EQ(mover->IsPlaying(), row.playingAfter);
    }
    EXPECT_NEAR(X(), 3.0f, 1e-4f);
}

TEST_F(SplineMoverTest, PauseStopAndResetHoldTheObjectWhereTheySay) {
    Start(Loop::None);
    Frames(3);
    const float at = X();
    EXPECT_NEAR(at, 1.35f, 1e-3f);

    mover->Pause();
    Frames(5);
    EXPECT_EQ(X(), at);
    EXPECT_TRUE(mover->HasMovement());
    mover->Resume();
    Frames(1);
    EXPECT_NEAR(X(), 1.8f, 1e-3f);

    // Back at the first point and held there until resumed, which passes the first point again.
    mover->ResetToStart();
    EXPECT_EQ(X(), 0.0f);
    EXPECT_FALSE(mover->IsPlaying());
    Frames(3);
    EXPECT_EQ(X(), 0.0f);
    arrivals.clear();
    mover->Resume();
    Frames(1);
    EXPECT_EQ(arrivals, std::vector<int>{0});

    // A stop ends the movement where the object is; resuming does not bring it back.
    mover->Stop();
    const float stopped = X();
    mover->Resume();
    Frames(4);
    EXPECT_EQ(X(), stopped);
    EXPECT_FALSE(mover->HasMovement());
    EXPECT_EQ(arrivals, std::vector<int>{0});
}

}  // namespace
