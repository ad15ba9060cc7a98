#pragma once
// One-shot timers in scaled seconds, unscaled seconds or frames, and intervals; heap-ordered, O(log n).
#include <cstddef>
#include <functional>

#include "engine/time/Disposable.h"
#include "engine/time/Time.h"

namespace engine {

class Timers {
public:
    // Calls `fn` once `seconds` have passed on the chosen clock (checked once per frame).
    static Disposable After(double seconds, std::function<void()> fn, TimeKind kind = TimeKind::Scaled);
    // Calls `fn` after `frames` rendered frames, whatever the time scale (0 or less: the next frame).
    static Disposable AfterFrames(int frames, std::function<void()> fn);
    // Calls `fn` every `period` seconds until disposed; with `firstAtOnce` the first call happens inside
    // Interval itself. A period of 0 or less ticks once per frame. A late frame never fires one interval
    // twice in the same frame: missed ticks follow on the next frames.
    static Disposable Interval(double period, std::function<void()> fn, bool firstAtOnce = false,
                               TimeKind kind = TimeKind::Scaled);
    // Every `frames` frames (at least 1).
    static Disposable IntervalFrames(int frames, std::function<void()> fn);

    // Timers not yet fired or disposed.
    static size_t LiveCount();

    // Fires what is due; Engine::Step calls this once per frame.
    static void Tick();
    static void Reset();
};

}  // namespace engine
