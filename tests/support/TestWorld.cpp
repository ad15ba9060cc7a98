#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <system_error>
#include <thread>

#include "engine/core/Engine.h"

namespace testsupport {

std::filesystem::path FreshTestFolder(const std::string& prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        // The process id keeps apart the same test run at once from two checkouts on one machine.
        (prefix + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void RemoveTestFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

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
