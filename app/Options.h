#pragma once
// The runner's command line: one table of options, from which both the parser and `--help` are made, so
// the two cannot drift. Parsing is a plain function of the argument list (no globals, no exit), callable
// from tests and fuzzers.
#include <optional>
#include <string>
#include <vector>

inline constexpr int kRunnerFrameRate = 30;
// Whole frames a run may be asked for: about a year at 30 fps, far below where a count would overflow.
inline constexpr long long kRunnerMaxFrames = 1'000'000'000;
// Without --frames or --seconds a script (or the built-in run, or the table tool) stops after this much
// simulated time; a scene or mission played without a script stops after kRunnerSceneSeconds.
inline constexpr double kRunnerScriptLimitSeconds = 1800.0;
inline constexpr double kRunnerSceneSeconds = 10.0;

// Exit codes of the runner.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;      // the script or the game failed
inline constexpr int kExitBadOptions = 2;  // a bad command line
// Stopped by a signal: 128 plus its number, as a shell reports a program the signal ended.
inline constexpr int kExitInterrupted = 130;  // Ctrl-C (SIGINT)
inline constexpr int kExitTerminated = 143;   // a termination request (SIGTERM)

struct RunnerOptions {
    std::string dataDir;                 // empty: the default data folder (or a temporary one with `fresh`)
    bool fresh = false;                  // play in a new temporary folder, removed at the end
    bool keep = false;                   // keep the `fresh` folder
    std::optional<long long> frames;     // frames to step
    std::optional<double> seconds;       // or simulated seconds to step
    std::string scene = "00_BlankLoader";
    std::string mission;                 // a mission scene loaded directly, for checks
    std::string eventsFile;
    std::string settingsFile;
    std::string script;                  // a script of player actions (see app/Script.h)
    std::vector<std::pair<std::string, std::string>> grants;  // --grant kind=amount, for checks
    std::string roomsAddress;            // "host:port" of a room service; empty: the settings' or our own relay
    std::string language;                // two-letter code or language name; empty: English
    bool quiet = false;                  // no readable lines on stdout
    bool verbose = false;                // the detail lines too (requests, view angles, object names, ...)
    bool dev = false;                    // the debug options panel: the dev_action and dev_property steps
    bool help = false;
};

// One row of the option table. `value` names the option's argument (nullptr for a flag); `apply` stores
// it, or returns false with `error` saying what a good value looks like.
struct RunnerOption {
    const char* name;
    const char* value;
    const char* help;
    bool (*apply)(RunnerOptions& out, const std::string& value, std::string& error);
};
const std::vector<RunnerOption>& RunnerOptionTable();

// A key a `--settings` file may hold, with what it sets.
struct RunnerSettingKey {
    const char* key;
    const char* help;
};
const std::vector<RunnerSettingKey>& RunnerSettingKeys();

// Warnings for the values of a `--settings` file (`json`, its whole text) that do not have the type their key
// takes, each naming the key, the type and the value the game uses instead; those keys are erased from the
// settings, so the game uses that value.
std::vector<std::string> CheckSettingTypes(const std::string& json);

// Parses argv (without the program name); on a bad argument returns false and sets `error`.
bool ParseRunnerOptions(const std::vector<std::string>& args, RunnerOptions& out, std::string& error);
// What the parsed options name on the disk, checked before anything starts: a --script file that cannot be
// read (with the reason) or a --mission that is no shipped mission (with the list) is a bad option.
bool CheckRunnerOptionTargets(const RunnerOptions& options, std::string& error);
// The one-line synopsis printed after an option error.
std::string RunnerUsage();
// The full `--help` text: every option with what it does and its default, the settings keys and the exit
// codes; the data folder is the one `given` (the other options on the command line) would play in.
std::string RunnerHelp(const RunnerOptions& given = {});
// The data folder used without --data-dir: $XDG_DATA_HOME/kestrane, else ~/.local/share/kestrane; empty
// when neither XDG_DATA_HOME nor HOME is set to an absolute path.
std::string DefaultDataDir();
// The shipped content: beside the executable, else the build tree's copy.
std::string RunnerDataRoot();
// "ko" -> "Korean", "en" -> "English", names pass through with their first letter upper-cased.
std::string LanguageName(const std::string& codeOrName);
// Whether the code or name is one of the device languages LanguageName knows.
bool IsKnownLanguage(const std::string& codeOrName);
