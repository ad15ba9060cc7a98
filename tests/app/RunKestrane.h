#pragma once
// Runs the kestrane executable of the build as a player's start would, and reads its events file back.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TestFolder.h"

namespace {
namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;
    std::vector<nlohmann::json> events;
    std::string output;  // stdout and stderr
};

inline std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// Runs kestrane with `args`. Its default data folder and its temporary folder lie in `dir` unless `env`
// sets them (NAME=value ...) or `unset` removes them (names), so a run never writes outside the test's folder.
// With `printLines`, `output` holds the lines a player reads too (the run is not --quiet).
inline RunResult RunKestrane(const std::string& args, const fs::path& dir, const std::string& env = "",
                      const std::string& unset = "", bool printLines = false) {
    fs::create_directories(dir / "tmp");
    const fs::path events = dir / "events.jsonl", out = dir / "output.txt";
    fs::remove(events);
    std::string cmd = "env";
    std::istringstream names(unset);
    for (std::string name; names >> name;) cmd += " -u " + name;
    if (unset.find("XDG_DATA_HOME") == std::string::npos) cmd += " XDG_DATA_HOME=" + Quote(dir / "xdg");
    cmd += " TMPDIR=" + Quote(dir / "tmp") + " " + env + " " KESTRANE_BUILD_DIR "/kestrane " +
           (printLines ? "" : "--quiet ") + "--events " + Quote(events) + " " + args + " > " + Quote(out) + " 2>&1";
    RunResult run;
    const int status = std::system(cmd.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(events);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) run.events.push_back(nlohmann::json::parse(line));
    std::stringstream text;
    text << std::ifstream(out).rdbuf();
    run.output = text.str();
    return run;
}

// Plays a shipped script of data/scripts on `mission`, from its briefing, in a data folder of `dir`. The
// draws are fixed (random.seed), so the script meets the same paths and spots on every run.
inline RunResult PlayStage(const std::string& mission, const std::string& script, const fs::path& dir) {
    fs::create_directories(dir);
    const fs::path settings = dir / "seed.json";
    std::ofstream(settings) << R"({"random.seed": "1"})";
    return RunKestrane("--mission " + mission + " --script " +
                           Quote(fs::path(KESTRANE_BUILD_DIR) / "data" / "scripts" / script) + " --data-dir " +
                           Quote(dir / "data") + " --settings " + Quote(settings),
                       dir);
}

inline std::vector<nlohmann::json> Of(const RunResult& run, const std::string& event) {
    std::vector<nlohmann::json> out;
    for (const auto& e : run.events)
        if (e["event"] == event) out.push_back(e);
    return out;
}

inline std::vector<std::string> Names(const RunResult& run, const std::string& event) {
    std::vector<std::string> out;
    for (const auto& e : Of(run, event)) out.push_back(e.value("name", ""));
    return out;
}

// A folder of the running test under the test root, removed when it passes.
inline fs::path TempDir(const std::string& name) { return testsupport::FreshTestFolder("kestrane-runner-" + name + "-"); }
}  // namespace
