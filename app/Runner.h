#pragma once
// Boots the game headless from its first scene and steps frames on the simulated clock.
#include <string>

#include "app/Options.h"

// Runs the game as the options say; returns the process exit code.
int RunGame(const RunnerOptions& options);
