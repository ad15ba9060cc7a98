/*
 * Drives every engine subsystem through one frame in a fixed order, and offers loops that repeat
 * that frame by count, by time or until a condition holds. All of them go through Step, so the
 * order there is what components, timers, routines and hooks can rely on. Reset returns the same
 * subsystems to their starting state.
 */
#include "engine/core/Engine.h"

#include "engine/core/Application.h"
#include "engine/log/EventLog.h"
#include "engine/object/Layers.h"
#include "engine/object/SceneManager.h"
#include "engine/object/World.h"
#include "engine/time/Clock.h"
#include "engine/time/FrameHooks.h"
#include "engine/time/MainThread.h"
#include "engine/time/Routine.h"
#include "engine/time/Sequence.h"
#include "engine/time/Streams.h"
#include "engine/time/Time.h"
#include "engine/time/Timers.h"

namespace engine {
namespace {
// A frame never runs more fixed steps than this, whatever the stall before it.
constexpr int kMaxFixedSteps = 16;

// Called from both Step and Reset; the static flag keeps the end-of-frame hook from being added
// twice.
void WireEventClock() {
    static bool wired = false;
    if (wired) return;
    wired = true;
    EventLog::SetClock([] { return Time::FrameCount(); }, [] { return Time::UnscaledTime(); });
    // A line held while its value slides is printed in the frame it settles, even when nothing else prints.
    FrameHooks::Add(FramePhase::EndOfFrame, [] { EventLog::PrintSettled(); });
}
}  // namespace

void Engine::Step(float dt) {
    WireEventClock();
    // Posted work runs before the time advances, so it still sees the previous frame's time and
    // count.
    MainThread::Drain();
    Time::BeginFrame(dt);
    Clock::OnFrame(Time::UnscaledDeltaTime());
    FrameHooks::Run(FramePhase::FrameStart);

    const int fixedSteps = Time::TakeFixedSteps(kMaxFixedSteps);
    for (int i = 0; i < fixedSteps; ++i) {
        Time::BeginFixedStep();
        WorldAccess::RunList(kFixedList);
        Streams::PublishFixedUpdate();
        FrameHooks::Run(FramePhase::FixedStep);
        Time::EndFixedStep();
    }

    Timers::Tick();
    // Starts run after fixed steps and timers and just before the update list.
    WorldAccess::RunStarts();
    WorldAccess::RunList(kUpdateList);
    Streams::PublishUpdate();
    FrameHooks::Run(FramePhase::Update);
    Routines::Resume(false);
    WorldAccess::RunList(kLateList);
    Streams::PublishLateUpdate();
    FrameHooks::Run(FramePhase::LateUpdate);

    Routines::Resume(true);
    FrameHooks::Run(FramePhase::EndOfFrame);
    // Destruction waits until the end-of-frame routines and hooks have run, and the scene manager
    // ticks after it.
    WorldAccess::ProcessDestroyQueue();
    SceneManager::Tick();
}

void Engine::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void Engine::RunFor(double seconds, float dt) {
    // With a step of 0 the time would never reach the end and the loop would not finish; written
    // this way, the test also rejects NaN.
    if (!(dt > 0)) return;
    // The small slack absorbs rounding: if four steps of 0.25 summed to a hair under 1.0, a fifth
    // frame would otherwise run.
    const double end = Time::UnscaledTime() + seconds - 1e-9;
    while (Time::UnscaledTime() < end) Step(dt);
}

bool Engine::StepUntil(const std::function<bool()>& done, int maxFrames, float dt) {
    if (done && done()) return true;
    for (int i = 0; i < maxFrames; ++i) {
        Step(dt);
        if (done && done()) return true;
    }
    return false;
}

void Engine::Reset() {
    WireEventClock();
    Routines::Reset();
    Sequence::CancelEverything();
    WorldAccess::ResetWorld();
    SceneManager::Reset();
    Timers::Reset();
    Streams::Reset();
    MainThread::Clear();
    Time::Reset();
    Clock::UseSystem();
    Layers::Reset();
    Application::Reset();
    // Runs last, so the reset hooks see time, layers and application settings already at their
    // defaults.
    FrameHooks::RunReset();
}

}  // namespace engine
