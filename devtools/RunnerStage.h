#pragma once
// Where the runner's built-in run plays on from saved progress: the first chapter's next uncleared Normal
// stage (the last one again once every stage the content holds is cleared), unless the equipped weapon
// falls short of it.
//
//   {"start_stage": "next"}   in the lobby, selects that stage as the mission selection screen would (and
//                             saves the selection), spends its mission energy as the start button does
//                             (none in the first-run phase), then starts it through the lobby's mission
//                             load, in place of the mission selection screen (mission_select.json plays
//                             that screen). The stage is ChoosePlayOnStage's.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameDefine.h"
#include "devtools/RunnerArmory.h"

// The best cleared stage of the first chapter (of Normal stages, or of another type) saved in
// `dataFolder`'s progress file (-1: none), read before the game starts. -1 too for a missing or damaged file.
int SavedMaxStageForChecks(const std::string& dataFolder,
                           GameDefine::MissionType type = GameDefine::MissionType::Normal);

// Whether `dataFolder` holds a progress file that cannot be read (the game will set it aside and start
// over), and whether its identity file names a registered player, whose uploaded progress the server keeps.
bool SavedProgressDamaged(const std::string& dataFolder);
bool SavedPlayerRegistered(const std::string& dataFolder);

// The stage (0-based) to play on from, given the best cleared one; -1 when no stage scene is found at all.
int PlayOnStage(int maxStage);
// "Mission_00_Normal_003".
std::string PlayOnSceneName(int stage);

// What the built-in run plays on, judged in the lobby with the equipped weapon: the next uncleared stage when
// the weapon meets its requirements; else the next special operation the weapon meets, else the last
// cleared stage again. `why` says which and why, for the line the run prints.
struct PlayOnChoice {
    GameDefine::MissionType type = GameDefine::MissionType::Normal;
    int stage = -1;
    bool replay = false;
    std::string why;
    std::string Scene() const;
};
PlayOnChoice ChoosePlayOnStage();

// What the play-on means to do before its start, judged from the stores: where the equipped weapon falls
// short of the next uncleared stage (else of the next special operation), the armory's plan that makes it
// meet that stage, which is then the one played; else what ChoosePlayOnStage plays. Past the first-run
// phase only (in it the lobby starts the next stage itself).
struct PlayOnPlan {
    PlayOnChoice choice;
    std::optional<RunnerArmoryPlan> armory;
    std::string shortfall;  // what the armed-for stage asks that the equipped weapon lacks
};
PlayOnPlan PlanPlayOn();

// The same plan judged before the game starts, for the run's first line: the stores are built over a copy
// of `dataFolder`'s save files (so nothing in the folder changes), given the first-rifle choice the play hub
// takes once, judged with the tables the game will use (the cached balance table or the shipped one), and
// torn down with the engine; the check grants (kind, amount) the run will make go in first. nullopt when
// the copy cannot be made. Call before the game's own objects exist.
std::optional<PlayOnPlan> ForecastPlayOn(const std::string& dataFolder,
                                         const std::vector<std::pair<std::string, std::string>>& grants = {});
// The scene the first line said the run plays; the lobby's line says when it plays another.
void SetPlayOnForecast(const std::string& scene);

// What a start_stage step came to.
enum class RunnerStageStart {
    Started,
    // Too little energy, and the diamonds pay for a refill: the energy dialog is shown for its refill button.
    RefillWithDiamonds,
    // Too little energy and too few diamonds: a line says when the next unit comes; nothing failed.
    WaitForEnergy,
};
// One frame of a start_stage step: true once it came to `outcome`; waits for the lobby, and past the step's
// "timeout" (30 s) sets `error`.
bool RunnerStartStage(const nlohmann::json& step, double elapsed, std::string& error, RunnerStageStart& outcome);
