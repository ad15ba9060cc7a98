#pragma once
// Where the runner's built-in run plays on from saved progress: the first chapter's next uncleared Normal
// stage, or the last one again once every stage the content holds is cleared.
//
//   {"start_stage": "next"}   in the lobby, selects that stage as the mission selection screen would (and
//                             saves the selection), spends its mission energy as the start button does
//                             (none in the first-run phase), then starts it through the lobby's mission
//                             load. The mission selection screen is not built yet; this step stands in for
//                             it. Too little energy shows the energy dialog and fails the step.
#include <string>

#include <nlohmann/json.hpp>

// The best cleared stage of the first chapter saved in `dataFolder`'s progress file (-1: none), read before
// the game starts. -1 too for a missing or damaged file.
int SavedMaxStageForChecks(const std::string& dataFolder);

// The stage (0-based) to play on from, given the best cleared one; -1 when no stage scene is found at all.
int PlayOnStage(int maxStage);
// "Mission_00_Normal_003".
std::string PlayOnSceneName(int stage);

// One frame of a start_stage step: true once the stage is asked for; waits for the lobby, and past the
// step's "timeout" (30 s) sets `error`.
bool RunnerStartStage(const nlohmann::json& step, double elapsed, std::string& error);
