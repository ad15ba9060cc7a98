/*
 * Keeps the scaled, unscaled and fixed clocks in one shared state. BeginFrame advances the first
 * two and fills an accumulator, TakeFixedSteps turns that into a step count, and BeginFixedStep
 * and EndFixedStep bracket each step, during which DeltaTime and TimeSinceStart report fixed time.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {
namespace {
struct TimeState {
    float dt = 0, unscaledDt = 0, timeScale = 1, fixedDt = 0.02f;
    double time = 0, unscaledTime = 0, fixedTime = 0, fixedAccumulator = 0;
    int64_t frame = 0;
    bool inFixed = false;
};
TimeState& S() {
    static TimeState s;
    return s;
}
// A long stall (debugger, slow load) must not flood the frame with fixed steps.
constexpr double kMaxFixedCatchUp = 1.0 / 3.0;
}  // namespace

float Time::DeltaTime() { return S().inFixed ? S().fixedDt : S().dt; }
float Time::UnscaledDeltaTime() { return S().unscaledDt; }
double Time::TimeSinceStart() { return S().inFixed ? S().fixedTime : S().time; }
double Time::UnscaledTime() { return S().unscaledTime; }
float Time::TimeScale() { return S().timeScale; }
void Time::SetTimeScale(float scale) { S().timeScale = scale > 0 ? scale : 0.0f; }
int64_t Time::FrameCount() { return S().frame; }
float Time::FixedDeltaTime() { return S().fixedDt; }
// The floor, which also catches NaN, keeps the step above zero so that each one taken reduces the
// accumulator.
void Time::SetFixedDeltaTime(float seconds) { S().fixedDt = seconds > 0.0001f ? seconds : 0.0001f; }
double Time::FixedTime() { return S().fixedTime; }
bool Time::InFixedStep() { return S().inFixed; }

void Time::BeginFrame(float unscaledDt) {
    TimeState& s = S();
    s.unscaledDt = unscaledDt > 0 ? unscaledDt : 0.0f;  // also drops NaN
    s.dt = s.unscaledDt * s.timeScale;
    s.unscaledTime += s.unscaledDt;
    s.time += s.dt;
    // A 1 s frame at scale 1 leaves about 0.333 s, which is 16 steps of 0.02.
    s.fixedAccumulator = std::min(s.fixedAccumulator + s.dt, kMaxFixedCatchUp);
    ++s.frame;
}

int Time::TakeFixedSteps(int maxSteps) {
    TimeState& s = S();
    int n = 0;
    // A little slack so 0.02 + 0.02 + ... rounding does not drop a step.
    while (n < maxSteps && s.fixedAccumulator + 1e-9 >= s.fixedDt) {
        s.fixedAccumulator -= s.fixedDt;
        ++n;
    }
    // At the limit, debt beyond one step is dropped: with 0.3 s owed and 5 steps of 0.02 taken,
    // the remaining 0.2 is cut to 0.02.
    if (n == maxSteps) s.fixedAccumulator = std::min<double>(s.fixedAccumulator, s.fixedDt);
    return n;
}

void Time::BeginFixedStep() {
    S().fixedTime += S().fixedDt;
    S().inFixed = true;
}
void Time::EndFixedStep() { S().inFixed = false; }

void Time::Reset() { S() = TimeState{}; }

}  // namespace engine
