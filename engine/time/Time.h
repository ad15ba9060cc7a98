#pragma once
// Frame time of the running engine: scaled and unscaled steps, global time scale, frame count, fixed step.
#include <cstdint>

namespace engine {

enum class TimeKind { Scaled, Unscaled };

class Time {
public:
    // Scaled step of this frame (the fixed step while a fixed step runs).
    static float DeltaTime();
    static float UnscaledDeltaTime();
    // Scaled seconds since the engine started (the fixed-step time while a fixed step runs).
    static double TimeSinceStart();
    static double UnscaledTime();
    static float TimeScale();
    // Negative scales are clamped to 0.
    static void SetTimeScale(float scale);
    // Frames begun since the engine started; 1 during the first Step.
    static int64_t FrameCount();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static double FixedTime();
    static bool InFixedStep();
    // Seconds on the given clock.
    static double Now(TimeKind kind) { return kind == TimeKind::Scaled ? TimeSinceStart() : UnscaledTime(); }

    // Driven by Engine::Step.
    static void BeginFrame(float unscaledDt);
    // Fixed steps this frame owes, after adding the frame's scaled step to the accumulator.
    static int TakeFixedSteps(int maxSteps);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void Reset();
};

}  // namespace engine
