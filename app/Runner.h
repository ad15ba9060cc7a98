#pragma once
// Boots the game headless from its first scene and steps frames on the simulated clock.
#include <string>

#include "app/Options.h"
#include "app/Script.h"
#include "devtools/RunnerPlay.h"

// Runs the game as the options say; returns the process exit code (kExitDone, kExitFailed).
int RunGame(const RunnerOptions& options);

// Adds the runner's own step kinds to a script: "aim" (devtools/RunnerPlay.h), "progress" and
// "start_stage" (devtools/RunnerStage.h), "show", which drags a screen's list until a cell shows, and
// {"clear_stage": true, "timeout": 60}, which shoots the stage's targets, nearest in sight first, until the
// success screen shows (failing on the failure screen). `aim` keeps the aim step's state and must outlive the script.
// Add them before Script::Load, which refuses steps of unknown kinds.
void AddRunnerStepKinds(Script& script, RunnerAim& aim);

// The debug options panel of a development build (--dev): {"dev_action": "ShowMeTheMoney"} and
// {"dev_property": "PrisonEscapeMode_TickDelayTime", "value": 1.5} (devtools/DeveloperOptions.h); and
// {"repaint": true}, a repaint of the development view, whose test tools draw (`gizmo` events).
void AddDeveloperStepKinds(Script& script);
