/*
 * Steps the engine in fixed 1/30 s frames against a wall-clock deadline and asks the caller's
 * condition after each, so a zero limit returns false without stepping.
 */
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"

namespace testsupport {

bool StepUntilRealTime(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        engine::Engine::Step(1.0f / 30.0f);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

}  // namespace testsupport
