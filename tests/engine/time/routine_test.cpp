// Routines as coroutines: each wait, nesting, stopping and failures.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/time/Routine.h"
#include "engine/time/Streams.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {
// At this step a wait of 0.5 s takes five frames.
constexpr float kDt = 0.1f;

// Frame count, time scale and running routines belong to the engine, not to a test, so it is reset
// on both sides of each one.
class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
    std::vector<std::string> log;
    // Entries carry the frame they were made in; "@0" means before the first step.
    void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::FrameCount())); }
};

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenResumesNextFrame) {
    // The lambda has to stay in a named variable while its routine runs: captures live in the
    // lambda object, not in the coroutine frame, so a temporary would leave `this` dangling after
    // the first wait.
    auto r = [this]() -> Routine {
        Mark("a");
        co_await NextFrame();
        Mark("b");
        co_await NextFrame();
        Mark("c");
    };
    RoutineHandle h = Routines::Start(r());
    EXPECT_EQ(log, (std::vector<std::string>{"a@0"}));
    Engine::StepFrames(3, kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"a@0", "b@1", "c@2"}));
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutineTest, ScaledWaitsStopAtTimeScaleZeroUnscaledOnesDoNot) {
    auto scaled = [this]() -> Routine {
        co_await WaitSeconds(0.5);
        Mark("scaled");
    };
    auto unscaled = [this]() -> Routine {
        co_await WaitUnscaledSeconds(0.5);
        Mark("unscaled");
    };
    Routines::Start(scaled());
    Routines::Start(unscaled());
    // The scale drops to 0 after both waits have begun. The unscaled one ends at frame 5; the
    // scaled one gains nothing in ten frames, then needs five more at scale 1 and ends at frame
    // 15.
    Time::SetTimeScale(0);
    Engine::StepFrames(10, kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"unscaled@5"}));
    Time::SetTimeScale(1);
    Engine::StepFrames(5, kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"unscaled@5", "scaled@15"}));
}

TEST_F(RoutineTest, ZeroSecondWaitStillYieldsAFrame) {
    auto r = [this]() -> Routine {
        // Because even a zero wait suspends, a loop around one cannot spin inside a single frame.
        co_await WaitSeconds(0);
        Mark("after");
    };
    Routines::Start(r());
    EXPECT_TRUE(log.empty());
    Engine::Step(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"after@1"}));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    Disposable late = Streams::EveryLateUpdate().Subscribe([this] { Mark("late"); });
    auto r = [this]() -> Routine {
        co_await NextFrame();  // now inside frame 1, after Update
        Mark("resumed");
        co_await EndOfFrame();
        Mark("end");
        co_await EndOfFrame();  // from the end of a frame: the next frame's end
        Mark("end2");
    };
    Routines::Start(r());
    Engine::StepFrames(2, kDt);
    // The second EndOfFrame is awaited when frame 1 is already at its end, so it resumes at the
    // end of frame 2, after that frame's late update.
    EXPECT_EQ(log, (std::vector<std::string>{"resumed@1", "late@1", "end@1", "late@2", "end2@2"}));
}

TEST_F(RoutineTest, WaitUntilPassesAtOnceWhenTrueElseChecksEachFrame) {
    bool flag = false;
    auto r = [&]() -> Routine {
        // A condition that already holds does not suspend, so "immediate" is logged inside Start,
        // at frame 0.
        co_await WaitUntil([] { return true; });
        Mark("immediate");
        co_await WaitUntil([&] { return flag; });
        Mark("flag");
    };
    Routines::Start(r());
    EXPECT_EQ(log, (std::vector<std::string>{"immediate@0"}));
    Engine::StepFrames(3, kDt);
    EXPECT_EQ(log.size(), 1u);
    flag = true;
    Engine::Step(kDt);
    EXPECT_EQ(log.back(), "flag@4");
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEndBeforeTheCallerContinues) {
    // The name is taken by value, so the coroutine frame owns a copy that outlives the call.
    auto child = [this](std::string name) -> Routine {
        Mark(name + "1");
        co_await NextFrame();
        Mark(name + "2");
    };
    auto parent = [&]() -> Routine {
        // Awaiting a child starts it at once, and the parent goes on in the very frame the child
        // ends. So x2, between and y1 all fall in frame 1, and nesting costs no extra frame.
        co_await child("x");
        Mark("between");
        co_await child("y");
        Mark("done");
    };
    RoutineHandle h = Routines::Start(parent());
    Engine::StepFrames(3, kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"x1@0", "x2@1", "between@1", "y1@1", "y2@2", "done@2"}));
    EXPECT_TRUE(h.IsDone());
}

TEST_F(RoutineTest, StopEndsTheRoutineAndItsLocalsGo) {
    auto alive = std::make_shared<int>(0);
    // The parameter is copied into the coroutine frame, so use_count is 2 while that frame exists
    // and drops to 1 when it is destroyed.
    auto r = [this](std::shared_ptr<int> keep) -> Routine {
        for (;;) {
            ++*keep;
            co_await NextFrame();
            Mark("tick");
        }
    };
    RoutineHandle h = Routines::Start(r(alive));
    Engine::StepFrames(2, kDt);
    EXPECT_EQ(alive.use_count(), 2);
    h.Stop();
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(alive.use_count(), 1) << "the coroutine frame was destroyed";
    Engine::StepFrames(2, kDt);
    // Both ticks come from the two frames before Stop; the two after it add none.
    EXPECT_EQ(log.size(), 2u);
    h.Stop();  // again: nothing
}

TEST_F(RoutineTest, RoutineStoppingItselfFinishesCleanly) {
    RoutineHandle self;
    auto r = [&]() -> Routine {
        // This wait is needed: Start runs the routine up to its first wait before it returns, so
        // without it `self` would still be an empty handle when Stop is called.
        co_await NextFrame();
        // A running coroutine cannot have its frame destroyed under it, so a stop from inside
        // takes effect at the next wait.
        self.Stop();
        Mark("after stop");  // runs to the next wait, then goes
        co_await NextFrame();
        Mark("never");
    };
    self = Routines::Start(r());
    Engine::StepFrames(3, kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"after stop@1"}));
    EXPECT_TRUE(self.IsDone());
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineAndItsCallerOnly) {
    auto failing = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("boom");
    };
    auto caller = [&]() -> Routine {
        co_await failing();
        Mark("never");
    };
    auto other = [this]() -> Routine {
        co_await NextFrame();
        co_await NextFrame();
        Mark("other");
    };
    RoutineHandle h = Routines::Start(caller());
    Routines::Start(other());
    // The exception passes from the child to the awaiting caller and ends both, but it does not
    // come out of StepFrames, and the other routine still reaches frame 2.
    Engine::StepFrames(3, kDt);
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(log, (std::vector<std::string>{"other@2"}));
}
}  // namespace
