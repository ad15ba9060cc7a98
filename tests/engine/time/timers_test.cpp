// Timers, intervals, streams and sequences driven by stepped frames.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/time/MainThread.h"
#include "engine/time/Sequence.h"
#include "engine/time/Streams.h"
#include "engine/time/Time.h"
#include "engine/time/Timers.h"

using namespace engine;

namespace {
// Thirty frames make one second.
constexpr float kDt = 1.0f / 30.0f;

// Timers, subscriptions and the time scale are engine-wide, so a reset on both sides keeps the
// counts below from depending on earlier tests.
class TimersTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

TEST_F(TimersTest, TimeScaleZeroStopsScaledTimersOnly) {
    int scaled = 0, unscaled = 0, frames = 0;
    // The returned handles are dropped here and the timers still fire, so letting go of a handle
    // does not cancel its timer.
    Timers::After(1.0, [&] { ++scaled; });
    Timers::After(1.0, [&] { ++unscaled; }, TimeKind::Unscaled);
    Timers::AfterFrames(3, [&] { ++frames; });
    Time::SetTimeScale(0);

    Engine::StepFrames(2, kDt);
    EXPECT_EQ(frames, 0);
    Engine::Step(kDt);
    EXPECT_EQ(frames, 1) << "frame timers count rendered frames whatever the scale";

    Engine::RunFor(1.0, kDt);
    EXPECT_EQ(unscaled, 1);
    EXPECT_EQ(scaled, 0);
    EXPECT_DOUBLE_EQ(Time::TimeSinceStart(), 0.0);

    Time::SetTimeScale(0.5f);
    Engine::RunFor(1.9, kDt);
    EXPECT_EQ(scaled, 0) << "half speed: 1.9 s of real time is 0.95 s of game time";
    // This adds 0.1 s of game time to the 0.95 s so far, which passes the 1 s due time.
    Engine::RunFor(0.2, kDt);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(unscaled, 1);
    // One-shot timers remove themselves once they have fired.
    EXPECT_EQ(Timers::LiveCount(), 0u);
}

TEST_F(TimersTest, FiresOnTheFirstFrameAtOrPastTheDueTime) {
    std::vector<int64_t> firedAt;
    Timers::After(0.1, [&] { firedAt.push_back(Time::FrameCount()); });
    Timers::After(0.0, [&] { firedAt.push_back(Time::FrameCount()); });
    Engine::StepFrames(5, 0.05f);
    // Frame 1 ends at 0.05 s and frame 2 at 0.1 s. The zero delay still waits for the first frame,
    // and the order follows the due times, not the order of creation.
    EXPECT_EQ(firedAt, (std::vector<int64_t>{1, 2}));
}

TEST_F(TimersTest, NonsenseDelaysAndStepsDoNotWedgeTheTimers) {
    int fired = 0;
    // Every comparison with NaN is false, so a due time of NaN could never be reached; it has to
    // be turned into no delay first.
    Timers::After(std::nan(""), [&] { ++fired; });
    Timers::After(-3, [&] { ++fired; });
    Timers::After(0.2, [&] { ++fired; });
    // A NaN step counts as a frame of no length: time stays at 0, yet timers already due still
    // fire.
    Engine::Step(std::nanf(""));
    EXPECT_EQ(Time::UnscaledTime(), 0.0);
    EXPECT_EQ(fired, 2) << "NaN and negative delays count as none";
    Engine::RunFor(0.3, kDt);
    EXPECT_EQ(fired, 3);
}

TEST_F(TimersTest, DisposedTimersNeverFire) {
    int fired = 0;
    Disposable a = Timers::After(0.5, [&] { ++fired; });
    Disposable b = Timers::AfterFrames(1, [&] { ++fired; });
    a.Dispose();
    b.Dispose();
    a.Dispose();  // twice is harmless
    Engine::RunFor(1.0, kDt);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(Timers::LiveCount(), 0u);
}

TEST_F(TimersTest, AFiredTimerIsNoLongerPendingAndItsOwnerLetsItGo) {
    // From inside its own callback on, a one-shot timer reads done; a second handle reads the same.
    auto handle = std::make_shared<Disposable>();
    // The callback reads the timer through the shared handle, so that handle must be filled before
    // the first step runs.
    bool pendingInside = true;
    *handle = Timers::After(0.1, [&] { pendingInside = handle->Pending(); });
    Disposable shared = Disposable::Sharing(handle);
    EXPECT_TRUE(shared.Pending());
    Engine::RunFor(0.2, kDt);
    EXPECT_FALSE(pendingInside);
    EXPECT_FALSE(shared.Pending());
    EXPECT_TRUE(shared.IsLive()) << "not disposed, only done";

    // An owner that keeps starting short timers holds the pending ones, not every one it ever started;
    // disposing it still cancels those.
    CompositeDisposable owner;
    int fired = 0;
    // Two steps take about 0.067 s, longer than the 0.05 s delay, so each timer has fired before
    // the next is added.
    for (int i = 0; i < 100; ++i) {
        owner += Timers::After(0.05, [&] { ++fired; });
        Engine::Step(kDt);
        Engine::Step(kDt);
    }
    EXPECT_EQ(fired, 100);
    owner += Timers::After(1.0, [&] { ++fired; });
    // 101 timers were added by now, so a count this low shows that finished ones are let go as new
    // ones come in. The bound is loose because the moment of clearing is not fixed.
    EXPECT_LT(owner.Count(), 40u);
    owner.Dispose();
    Engine::RunFor(1.5, kDt);
    EXPECT_EQ(fired, 100);
    EXPECT_EQ(Timers::LiveCount(), 0u);
}

TEST_F(TimersTest, IntervalsTickEveryPeriodAndFirstAtOnceWhenAsked) {
    int plain = 0, eager = 0;
    Disposable p = Timers::Interval(0.25, [&] { ++plain; });
    Disposable e = Timers::Interval(0.25, [&] { ++eager; }, true);
    EXPECT_EQ(eager, 1) << "the first tick happens inside Interval";
    EXPECT_EQ(plain, 0);
    Engine::RunFor(1.0, 0.05f);
    // One second holds four periods of 0.25 s; the eager interval has its tick at the start on
    // top, which makes 5.
    EXPECT_EQ(plain, 4);
    EXPECT_EQ(eager, 5);
    p.Dispose();
    Engine::RunFor(1.0, 0.05f);
    EXPECT_EQ(plain, 4);
    EXPECT_EQ(eager, 9);
}

TEST_F(TimersTest, IntervalCanDisposeItselfAndCallbacksMayAddTimers) {
    int ticks = 0, added = 0;
    Disposable handle;
    // The callback refers to `handle`, which is assigned only when Interval returns. That works
    // because the first tick comes in a later frame; with a tick at once, Dispose could meet an
    // empty handle.
    handle = Timers::Interval(0.1, [&] {
        if (++ticks == 3) handle.Dispose();
        // A zero delay from inside a callback waits for the next frame, never loops in this one.
        Timers::After(0, [&] { ++added; });
    });
    Engine::RunFor(2.0, 0.05f);
    EXPECT_EQ(ticks, 3);
    // The third tick disposes the interval and still runs to its end, so it adds its timer too.
    EXPECT_EQ(added, 3);
    EXPECT_EQ(Timers::LiveCount(), 0u);
}

TEST_F(TimersTest, ZeroPeriodIntervalTicksOncePerFrame) {
    int ticks = 0;
    // A period of zero must not loop inside one frame, where it would never end.
    Disposable d = Timers::Interval(0, [&] { ++ticks; });
    Engine::StepFrames(5, kDt);
    EXPECT_EQ(ticks, 5);
}

TEST_F(TimersTest, LateFrameDoesNotFireAnIntervalTwiceInOneFrame) {
    int ticks = 0;
    Disposable d = Timers::Interval(0.1, [&] { ++ticks; });
    // This one step passes the ticks due at 0.1, 0.2 and 0.3 s, but only one fires. Two short
    // frames deliver the other two, and the third short frame has none, as the next is due at 0.4
    // s.
    Engine::Step(0.35f);
    EXPECT_EQ(ticks, 1);
    Engine::StepFrames(3, 0.001f);
    EXPECT_EQ(ticks, 3) << "the missed ticks follow on the next frames";
}

TEST_F(TimersTest, StreamsFilterMapAndPassOnlyChanges) {
    std::vector<int> seen;
    // Frame counts 1..12 mapped to frame/4: 0 0 0 1 1 1 1 2 2 2 2 3, odd frames only.
    Disposable d = Streams::EveryUpdate()
                       .Select([](const Unit&) { return Time::FrameCount(); })
                       .Where([](const int64_t& f) { return f % 2 == 1; })
                       .Select([](const int64_t& f) { return static_cast<int>(f / 4); })
                       .DistinctUntilChanged()
                       .Subscribe([&](const int& v) { seen.push_back(v); });
    Engine::StepFrames(12, kDt);
    // Odd frames 1, 3, 5, 7, 9 and 11 map to 0, 0, 1, 1, 2, 2, and dropping repeats leaves 0, 1,
    // 2. The 3 belongs to frame 12, which is even and filtered out.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    d.Dispose();
    Engine::StepFrames(12, kDt);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(Streams::SubscriberCount(), 0u);
}

TEST_F(TimersTest, ThrottleFirstDropsValuesInsideTheWindow) {
    Subject<int> taps;
    std::vector<int> passed;
    // The value 1 passes and opens a window of 0.5 s. 2 and 3 arrive at 0 and 0.3 s and are
    // dropped; 4 arrives at 0.6 s and passes.
    Disposable d = taps.AsStream().ThrottleFirst(0.5).Subscribe([&](const int& v) { passed.push_back(v); });
    taps.OnNext(1);
    taps.OnNext(2);
    Engine::RunFor(0.3, 0.1f);
    taps.OnNext(3);
    Time::SetTimeScale(0);  // unscaled by default: a paused game still lets taps through
    Engine::RunFor(0.3, 0.1f);
    taps.OnNext(4);
    EXPECT_EQ(passed, (std::vector<int>{1, 4}));
}

TEST_F(TimersTest, FixedUpdateStreamTicksPerPhysicsStep) {
    int fixed = 0, frames = 0;
    Disposable a = Streams::EveryFixedUpdate().Subscribe([&] {
        ++fixed;
        EXPECT_TRUE(Time::InFixedStep());
        // Inside a physics step DeltaTime gives the fixed step, not the length of the rendered
        // frame.
        EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::FixedDeltaTime());
    });
    Disposable b = Streams::EveryUpdate().Subscribe([&] { ++frames; });
    // 1 s divided by 0.02 s makes 50 steps over 30 frames, so some frames run two.
    Engine::StepFrames(30, kDt);  // 1 s at 0.02 s per step
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(fixed, 50);
    Time::SetTimeScale(0);
    Engine::StepFrames(30, kDt);
    EXPECT_EQ(fixed, 50) << "no physics steps while time stands still";
    EXPECT_EQ(frames, 60);
}

TEST_F(TimersTest, SubjectDeliversToSubscribersAddedAndRemovedWhileDelivering) {
    Subject<int> s;
    std::vector<std::string> log;
    Disposable late;
    Disposable first = s.AsStream().Subscribe([&](const int& v) {
        log.push_back("first " + std::to_string(v));
        // A subscriber added during a delivery does not get the value being delivered: "late"
        // begins with 2.
        if (v == 1) late = s.AsStream().Subscribe([&](const int& w) { log.push_back("late " + std::to_string(w)); });
    });
    Disposable once;
    once = s.AsStream().Subscribe([&](const int& v) {
        log.push_back("once " + std::to_string(v));
        once.Dispose();  // from inside its own delivery
    });
    s.OnNext(1);
    s.OnNext(2);
    first.Dispose();
    s.OnNext(3);
    EXPECT_EQ(log, (std::vector<std::string>{"first 1", "once 1", "first 2", "late 2", "late 3"}));
    // `first` and `once` are gone, so only `late` is left.
    EXPECT_EQ(s.ObserverCount(), 1u);
}

TEST_F(TimersTest, SequenceRunsStepsAtOnceThenAfterEachWait) {
    std::vector<std::string> log;
    Sequence seq;
    seq.Then([&] { log.push_back("a"); }).Wait(0.5).Then([&] { log.push_back("b"); }).Wait(0.5).Then([&] {
        log.push_back("c");
    });
    Disposable d = seq.Start();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    // The 0.55 s leaves one frame of slack past the 0.5 s wait.
    Engine::RunFor(0.55, 0.05f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    Time::SetTimeScale(0);
    Engine::RunFor(2.0, 0.05f);
    EXPECT_EQ(log.size(), 2u) << "sequences wait in game time";
    Time::SetTimeScale(1);
    Engine::RunFor(0.55, 0.05f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(TimersTest, CancelAllStopsEveryRunOfTheGroupButNoOther) {
    SequenceGroup group;
    int inGroup = 0, outside = 0;
    // A sequence is a description that can be started many times; each start is a run of its own,
    // so the group counts two.
    Sequence seq;
    seq.Wait(0.2).Then([&] { ++inGroup; });
    group.Start(seq);
    group.Start(seq);
    Sequence other;
    other.Wait(0.2).Then([&] { ++outside; });
    other.Start();
    EXPECT_EQ(group.ActiveCount(), 2);
    group.CancelAll();
    EXPECT_EQ(group.ActiveCount(), 0);
    Engine::RunFor(0.5, 0.05f);
    EXPECT_EQ(inGroup, 0);
    EXPECT_EQ(outside, 1);

    // Cancelling a single run through its handle.
    Disposable h = group.Start(seq);
    // The group can still start runs after CancelAll, and disposing a handle ends just that one.
    h.Dispose();
    Engine::RunFor(0.5, 0.05f);
    EXPECT_EQ(inGroup, 0);
}

TEST_F(TimersTest, PostedWorkRunsOnTheMainThreadAtTheNextStep) {
    const auto mainId = std::this_thread::get_id();
    std::vector<int> order;
    std::thread worker([&] {
        // `i` is captured by value because the loop is over by the time the posted work runs; the
        // rest may be captured by reference, as it outlives the step.
        for (int i = 0; i < 3; ++i)
            MainThread::Post([&, i] {
                EXPECT_EQ(std::this_thread::get_id(), mainId);
                order.push_back(i);
            });
    });
    // Joining first means all three posts are queued before `order` is read, and it is still empty
    // because posting runs nothing on the worker.
    worker.join();
    EXPECT_TRUE(order.empty());
    Engine::Step(kDt);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}
}  // namespace
