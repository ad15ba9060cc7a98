/*
 * Answers what time it is in UTC, either from the system clock or from a stored value that moves
 * when told to. One state behind one mutex decides which: fixing the clock fills it, frames and
 * manual advances move it, and going back to the system clock leaves its ticks unused.
 */
#include "engine/time/Clock.h"

#include <chrono>
#include <mutex>

namespace engine {
namespace {
struct ClockState {
    std::mutex mutex;
    bool fixed = false;
    bool follow = true;
    int64_t ticks = 0;
};
ClockState& S() {
    static ClockState s;
    return s;
}
}  // namespace

DateTime Clock::UtcNow() {
    ClockState& s = S();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.fixed) return DateTime::FromTicks(s.ticks);
    }
    using namespace std::chrono;
    const auto since = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // A tick is 100 ns, so one microsecond is 10 ticks.
    return DateTime::FromTicks(DateTime::UnixEpochTicks + since * 10);
}

void Clock::SetUtcNow(DateTime now, bool followFrames) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().fixed = true;
    S().follow = followFrames;
    S().ticks = now.Ticks();
}

void Clock::Advance(double seconds) {
    std::lock_guard<std::mutex> lock(S().mutex);
    if (S().fixed) S().ticks = DateTime::FromTicks(S().ticks).AddSeconds(seconds).Ticks();
}

void Clock::UseSystem() {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().fixed = false;
}

bool Clock::IsFixed() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().fixed;
}

void Clock::OnFrame(double unscaledSeconds) {
    std::lock_guard<std::mutex> lock(S().mutex);
    // Unlike Advance, this also needs follow, so a clock fixed without it stands still across
    // frames.
    if (S().fixed && S().follow) S().ticks = DateTime::FromTicks(S().ticks).AddSeconds(unscaledSeconds).Ticks();
}

}  // namespace engine
