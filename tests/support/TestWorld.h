#pragma once
// Set-up shared by the tests that drive the game as the engine would: a private folder per test and frames
// stepped with a little real time between them, for the sockets.
#include <functional>

// FreshTestFolder, RemoveTestFolder
#include "tests/support/TestFolder.h"

namespace testsupport {

// Steps 30 fps frames, 1 ms of real time apart, until `done` holds after a frame; false once `seconds` of
// wall time have passed.
bool StepUntilRealTime(const std::function<bool()>& done, double seconds = 10);

}  // namespace testsupport
