#pragma once
// The runner's command line.
#include <optional>
#include <string>
#include <vector>

struct RunnerOptions {
    std::string dataDir;                 // empty: a fresh folder is made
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
    bool help = false;
};

// Parses argv; on a bad argument returns false and sets `error`.
bool ParseRunnerOptions(const std::vector<std::string>& args, RunnerOptions& out, std::string& error);
std::string RunnerUsage();
// "ko" -> "Korean", "en" -> "English", names pass through with their first letter upper-cased.
std::string LanguageName(const std::string& codeOrName);
