#pragma once
// The only reading of the wall clock. Tests fix it; a fixed clock then moves with the simulated frames.
#include "engine/time/DateTime.h"

namespace engine {

class Clock {
public:
    static DateTime UtcNow();
    // Fixes the clock at `now`. With `followFrames`, each Engine::Step moves it on by the unscaled step.
    static void SetUtcNow(DateTime now, bool followFrames = true);
    // Moves a fixed clock on (no effect on the system clock).
    static void Advance(double seconds);
    static void UseSystem();
    static bool IsFixed();

    // Called by Engine::Step with the frame's unscaled step.
    static void OnFrame(double unscaledSeconds);
};

}  // namespace engine
