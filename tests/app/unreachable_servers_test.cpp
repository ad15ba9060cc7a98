// Servers out of reach, as a newcomer meets them: with loopback down or an address mistyped, the first error
// names each server that cannot be reached by its settings key; a room service out of reach is a warning,
// and a match's start then stays on the ranking screen, as README says.
#include <gtest/gtest.h>

#include "tests/app/RunKestrane.h"

namespace {
// The first line the runner wrote on stderr (its lines begin "kestrane: "); with --quiet nothing else is there.
std::string FirstError(const RunResult& run) {
    const size_t at = run.output.find("kestrane: ");
    return at == std::string::npos ? "" : run.output.substr(at, run.output.find('\n', at) - at);
}
}  // namespace

// Fixes a run with loopback down failing a minute on at a screen that never came: the built-in run stops
// before its first frame, and its first error names every game server the title needs.
TEST(UnreachableServers, WithLoopbackDownTheFirstErrorNamesEveryServer) {
    if (std::system("unshare -rn true > /dev/null 2>&1") != 0) GTEST_SKIP() << "no network namespace to take loopback away";
    const fs::path dir = TempDir("no-loopback");
    const RunResult run = RunKestrane("--fresh", dir, "", "", false);
    // RunKestrane's command under a namespace without a working loopback.
    const fs::path events = dir / "events.jsonl", out = dir / "output.txt";
    const std::string cmd = "env XDG_DATA_HOME=" + Quote(dir / "xdg") + " TMPDIR=" + Quote(dir / "tmp") +
                            " unshare -rn " KESTRANE_BUILD_DIR "/kestrane --quiet --fresh --events " + Quote(events) +
                            " > " + Quote(out) + " 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::stringstream text;
    text << std::ifstream(out).rdbuf();
    const std::string first = text.str().substr(0, text.str().find('\n'));
    EXPECT_EQ(first.rfind("kestrane: cannot reach net.protocolUrl (http://127.0.0.1:", 0), 0u) << text.str();
    for (const char* key : {"net.timeUrl (", "net.errorLogUrl (", "content.serverUrl (", "is loopback, 127.0.0.1, up?"})
        EXPECT_NE(first.find(key), std::string::npos) << key << "\n" << first;
    EXPECT_EQ(run.exitCode, 0) << run.output;  // the same run with loopback plays
}

// A settings file that names one server wrongly: that key alone is named, and nothing is played.
TEST(UnreachableServers, AMistypedAddressIsNamedByItsKey) {
    const fs::path dir = TempDir("mistyped");
    std::ofstream(dir / "settings.json") << R"({"content.serverUrl": "http://127.0.0.1:1/"})";
    const RunResult run = RunKestrane("--settings " + Quote(dir / "settings.json") + " --data-dir " + Quote(dir / "data"), dir);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(FirstError(run).rfind("kestrane: cannot reach content.serverUrl (http://127.0.0.1:1/: Connection refused)", 0), 0u)
        << run.output;
    EXPECT_EQ(FirstError(run).find("net.protocolUrl"), std::string::npos) << run.output;
    EXPECT_TRUE(Of(run, "scene_loaded").empty());
}

// With the room service out of reach the rest of the game plays: a warning names it first, and a match's
// start leaves the ranking screen up, with the disconnect in the log (the game does not reconnect).
TEST(UnreachableServers, ARoomServiceOutOfReachIsAWarningAndTheMatchDoesNotBegin) {
    const fs::path dir = TempDir("no-rooms");
    const fs::path data = dir / "data";
    ASSERT_EQ(RunKestrane("--data-dir " + Quote(data), dir).exitCode, 0);
    std::ifstream in(KESTRANE_BUILD_DIR "/data/scripts/ranking.json");
    nlohmann::json script = nlohmann::json::parse(in);
    auto& steps = script["steps"];
    ASSERT_EQ(steps.back().value("wait", 0.0), 1.0);
    steps.erase(steps.end() - 2, steps.end());  // up to the start button's tap
    ASSERT_EQ(steps.back().value("tap", ""), "SideMenu/Button_Start");
    steps.push_back({{"wait", 5}});
    steps.push_back({{"expect_screen", "UI_GlobalRanking"}, {"timeout", 1}});
    std::ofstream(dir / "ranking.json") << script.dump();
    const RunResult run = RunKestrane("--rooms 127.0.0.1:1 --script " + Quote(dir / "ranking.json") + " --data-dir " + Quote(data), dir);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(FirstError(run).rfind("kestrane: warning: cannot reach rooms.address (127.0.0.1:1: Connection refused)", 0), 0u)
        << run.output;
    bool disconnected = false;
    for (const auto& e : Of(run, "room")) disconnected |= e.value("action", "") == "disconnected";
    EXPECT_TRUE(disconnected) << run.output;
    for (const std::string& scene : Names(run, "scene_loaded")) EXPECT_NE(scene, "PVP_0");
}
