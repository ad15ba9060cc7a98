#pragma once
// Runs the world one frame at a time on a clock the caller drives.
// Frame order: posted main-thread work, time advance, fixed steps (FixedUpdate), timers, Start of new
// components, Update, routines, LateUpdate, end of frame (end-of-frame routines, destruction, scene loads).
#include <functional>

namespace engine {

class Engine {
public:
    // One frame of `dt` unscaled seconds (negative steps count as 0).
    static void Step(float dt);
    static void StepFrames(int frames, float dt = 1.0f / 30.0f);
    // Steps frames of `dt` until `seconds` of unscaled time have passed.
    static void RunFor(double seconds, float dt = 1.0f / 30.0f);
    // Steps until `done` holds (checked after each frame) or `maxFrames` ran; true when it held.
    static bool StepUntil(const std::function<bool()>& done, int maxFrames = 10000, float dt = 1.0f / 30.0f);
    // A fresh world: no objects or scenes, no timers, streams, routines or posted work, time at 0,
    // the system clock, default application settings. Engine hooks run their reset.
    static void Reset();
};

}  // namespace engine
