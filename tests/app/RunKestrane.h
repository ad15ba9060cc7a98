#pragma once
// Runs the kestrane executable of the build as a player's start would, and reads its events file back.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {
struct RunResult {
    int exitCode = -1;
    std::vector<nlohmann::json> events;
};

inline RunResult RunKestrane(const std::string& args, const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    std::filesystem::path events = dir / "events.jsonl";
    std::string cmd = std::string(KESTRANE_BUILD_DIR) + "/kestrane --quiet --events '" + events.string() + "' " +
                      args + " > '" + (dir / "stdout.txt").string() + "' 2>&1";
    RunResult run;
    int status = std::system(cmd.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(events);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) run.events.push_back(nlohmann::json::parse(line));
    return run;
}

// The entries of one event, in order.
inline std::vector<nlohmann::json> Of(const RunResult& run, const std::string& event) {
    std::vector<nlohmann::json> out;
    for (const auto& e : run.events)
        if (e["event"] == event) out.push_back(e);
    return out;
}

inline std::vector<std::string> Names(const RunResult& run, const std::string& event) {
    std::vector<std::string> out;
    for (const auto& e : run.events)
        if (e["event"] == event) out.push_back(e.value("name", ""));
    return out;
}

inline std::filesystem::path TempDir(const std::string& name) {
    std::filesystem::path d = std::filesystem::temp_directory_path() / ("kestrane-runner-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    return d;
}
}  // namespace
