#pragma once
// Set-up shared by the tests that drive the game as the engine would: a private folder per test and frames
// stepped with a little real time between them, for the sockets.
#include <filesystem>
#include <functional>
#include <string>

namespace testsupport {

// An empty folder under the temp folder named after the running test: prefix + suite + "_" + test.
std::filesystem::path FreshTestFolder(const std::string& prefix);

// Removes it again; what cannot be removed is left behind.
void RemoveTestFolder(const std::filesystem::path& folder);

// Steps 30 fps frames, 1 ms of real time apart, until `done` holds after a frame; false once `seconds` of
// wall time have passed.
bool StepUntilRealTime(const std::function<bool()>& done, double seconds = 10);

}  // namespace testsupport
