// What the runner prints as a player's first run and play-on go by: no warning or error, and lines that read
// as a player would (one line a catch-up, labelled rewards, a sliding value printed once it settles).
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/Format.h"
#include "tests/app/RunKestrane.h"
#include "tests/support/TestFolder.h"

namespace {
struct Line {
    long long frame = -1;  // -1: a diagnostic on stderr, not a player's line
    std::string text;
};

std::vector<Line> Lines(const RunResult& run) {
    static const std::regex stamped(R"(^\[\s*(\d+)\s+[\d.]+s\] (.*)$)");
    std::vector<Line> out;
    std::istringstream in(run.output);
    for (std::string raw; std::getline(in, raw);) {
        std::smatch m;
        if (std::regex_match(raw, m, stamped))
            out.push_back({std::stoll(m[1]), m[2]});
        else
            out.push_back({-1, raw});
    }
    return out;
}

std::vector<std::string> Matching(const std::vector<Line>& lines, const std::regex& re) {
    std::vector<std::string> out;
    for (const Line& l : lines)
        if (l.frame >= 0 && std::regex_search(l.text, re)) out.push_back(l.text);
    return out;
}

// The checks every first run and play-on must pass.
void ExpectCleanLog(const RunResult& run) {
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::vector<Line> lines = Lines(run);
    for (const Line& l : lines) {
        // Diagnostics go to stderr as "[warn] ...", "[error] ..." or "kestrane: ...".
        EXPECT_GE(l.frame, 0) << "a warning or error in a normal run: " << l.text;
    }

    // Hit points never read below zero, and the dead and the HUD's counts go by what a player sees.
    EXPECT_TRUE(Matching(lines, std::regex(R"(-\d+ hit points left)")).empty());
    EXPECT_TRUE(Matching(lines, std::regex(R"(^(Target|Citizen|Police|BriefcaseMan) \S+ is dead)")).empty());
    EXPECT_TRUE(Matching(lines, std::regex(R"(Text_|danger notice: None)")).empty());

    // Each coin step names what paid it; the reward line groups its digits as the coin lines do.
    const auto coins = Matching(lines, std::regex("^Coins: "));
    EXPECT_FALSE(coins.empty());
    for (const std::string& c : coins)
        EXPECT_TRUE(std::regex_match(c, std::regex(R"(Coins: [\d,]+ \((first clear|clear|head shot|bonus) \+[\d,]+\))")))
            << c;
    const auto rewards = Matching(lines, std::regex("^reward: "));
    const auto rewardEvents = Of(run, "reward");
    ASSERT_EQ(rewards.size(), rewardEvents.size());
    for (size_t i = 0; i < rewards.size(); ++i)
        EXPECT_EQ(rewards[i], "reward: " + engine::Format("{0:n0}", rewardEvents[i]["coins"].get<int>()) +
                                  " coins, " + engine::Format("{0:n0}", rewardEvents[i]["exp"].get<int>()) + " exp");

    // One weapon line a stage.
    EXPECT_EQ(Matching(lines, std::regex("^weapon (armed )?Key_")).size(), Of(run, "mission_ready").size());

    // A ladder redrawn every frame of a zoom is printed once it rests, with the labels it came to.
    const auto ladders = Of(run, "scope_ladder");
    for (const Line& l : lines) {
        if (l.frame < 0 || l.text.find(" ladder: ") == std::string::npos) continue;
        const nlohmann::json* last = nullptr;
        for (const auto& e : ladders)
            if (e["frame"].get<long long>() <= l.frame && l.text.starts_with(e["ladder"].get<std::string>()))
                last = &e;
        ASSERT_NE(last, nullptr) << l.text;
        std::string labels;
        for (const auto& label : (*last)["labels"]) labels += (labels.empty() ? "" : " ") + label.get<std::string>();
        EXPECT_EQ(l.text, (*last)["ladder"].get<std::string>() + " ladder: " + labels);
    }
    EXPECT_LE(Matching(lines, std::regex(" ladder: ")).size(), Of(run, "zoom").size());

    // A screen's line names it by its title, as its event does (the play hub's hidden line kept a weapon
    // name the screen no longer showed); a button's caption is no title.
    for (const char* kind : {"screen_shown", "screen_hidden"}) {
        const std::string what = std::string(kind).substr(7);
        std::vector<std::string> expected;
        for (const auto& e : Of(run, kind)) {
            const std::string title = e.value("title", "");
            expected.push_back("screen " + what + ": " + e["name"].get<std::string>() +
                               (title.empty() ? "" : " \"" + title + "\""));
        }
        EXPECT_EQ(Matching(lines, std::regex("^screen " + what + ": ")), expected);
    }
    EXPECT_TRUE(Matching(lines, std::regex(R"re(^screen \w+: \S+ "(Back|Retry|Play|OK|Close)")re")).empty());

    // What only a maintainer reads waits for --verbose: requests and replies, bundles loaded, view angles,
    // zoom steps, effect keys, ads loading, waves, notices scheduled, and stage objects by name.
    EXPECT_TRUE(Matching(lines, std::regex(R"(^(request \S+ sent|reply \S+: |Content bundle loaded|effect \S+ under key|)"
                                           R"(look yaw |zoom [\d.]+x fov |ad \w+ (requested|loaded)|wave \d+ |notice \d+ in ))"))
                    .empty());
    EXPECT_TRUE(Matching(lines, std::regex(R"((^|[ (])(Building|Target|Citizen|Police|BriefcaseMan|Car|Drum)_\w+)")).empty());
    EXPECT_FALSE(Of(run, "request_sent").empty()) << "the events keep what the lines leave out";
    EXPECT_FALSE(Of(run, "look").empty());

    // A death is one line: the movers it stops say nothing more.
    std::map<long long, std::vector<std::string>> byFrame;
    for (const Line& l : lines)
        if (l.frame >= 0) byFrame[l.frame].push_back(l.text);
    for (const auto& [frame, texts] : byFrame)
        for (const std::string& t : texts)
            if (t.ends_with(" is dead")) {
                for (const std::string& u : texts) EXPECT_NE(u, t.substr(0, t.size() - 8) + " stops") << "frame " << frame;
            }
    // One line a notice: saved with its text, not again as it is scheduled.
    EXPECT_EQ(Matching(lines, std::regex("^notice")).size(), Of(run, "notice_saved").size());

    // The events file carries each frame's time to the millisecond, with no float noise.
    for (const auto& e : run.events) {
        const double ms = e["time"].get<double>() * 1000.0;
        EXPECT_LT(std::abs(ms - std::round(ms)), 1e-6) << e.dump();
    }
}
}  // namespace

TEST(CleanLog, AFirstRunAndAPlayOnPrintNoWarningOrErrorAndReadAsAPlayerWould) {
    const fs::path dir = TempDir("clean");
    const std::string data = "--data-dir " + Quote(dir / "data");
    {
        SCOPED_TRACE("the first run");
        const RunResult run = RunKestrane(data, dir, "", "", true);
        ExpectCleanLog(run);
        // Twenty units of energy come due on the first boot: one event each, one line for them all.
        EXPECT_EQ(Matching(Lines(run), std::regex("^Energy: ")),
                  std::vector<std::string>{"Energy: 30 (20 units recharged)"});
        EXPECT_GE(Of(run, "energy").size(), 20u);
        const auto caughtUp = Of(run, "energy_caught_up");
        ASSERT_EQ(caughtUp.size(), 1u);
        EXPECT_EQ(caughtUp[0]["units"], 20);
        EXPECT_EQ(caughtUp[0]["value"], 30);
        // The first stage pays its first clear, one head shot and the bonus, each on its own line with
        // the amount the stage's row pays.
        const auto coins = Matching(Lines(run), std::regex("^Coins: "));
        const auto steps = Of(run, "reward_step");
        ASSERT_GE(steps.size(), 3u);
        ASSERT_EQ(coins.size(), steps.size());
        for (size_t i = 0; i < steps.size(); ++i)
            EXPECT_EQ(coins[i], "Coins: " + steps[i]["total"].get<std::string>() + " (" +
                                    steps[i]["step"].get<std::string>() + " +" +
                                    engine::Format("{0:n0}", steps[i]["coins"].get<int>()) + ")");
        EXPECT_EQ(steps[0]["step"], "first clear");
        EXPECT_EQ(steps[1]["step"], "head shot");
        EXPECT_EQ(steps[2]["step"], "bonus");
        // The third stage zooms far enough for the distance ladder: every frame an event, one line.
        EXPECT_GT(Of(run, "scope_ladder").size(), 1u);
        EXPECT_EQ(Matching(Lines(run), std::regex("^distance ladder: ")).size(), 1u);
    }
    {
        SCOPED_TRACE("the play-on");
        const RunResult run = RunKestrane(data, dir, "", "", true);
        ExpectCleanLog(run);
        ASSERT_FALSE(run.events.empty());
        EXPECT_EQ(run.events[0]["run"], "play on");
    }
}

// --verbose prints what the default log leaves out; the events are the same either way.
TEST(CleanLog, VerbosePrintsTheDetailTheDefaultLogLeavesOut) {
    const fs::path dir = TempDir("clean-verbose");
    const RunResult run = RunKestrane("--fresh --verbose", dir, "", "", true);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<Line> lines = Lines(run);
    EXPECT_EQ(Matching(lines, std::regex(R"(^request \S+ sent$)")).size(), Of(run, "request_sent").size());
    EXPECT_EQ(Matching(lines, std::regex(R"(^reply \S+: )")).size(), Of(run, "reply").size());
    EXPECT_FALSE(Matching(lines, std::regex("^look yaw ")).empty());
    EXPECT_FALSE(Matching(lines, std::regex("^Content bundle loaded: ")).empty());
    EXPECT_FALSE(Matching(lines, std::regex(R"(^effect \S+ under key \d+)")).empty());
    // A shot into the scenery names the object it struck.
    for (const auto& shot : Of(run, "shot"))
        if (!shot["hit"].get<bool>() && shot["actor"] == "" && shot["object"] != "") {
            EXPECT_EQ(Matching(lines, std::regex("^Shot strikes " + shot["object"].get<std::string>())).size(), 1u);
        }
}

// Before a first match the ranking reads as the screen does: no rank yet, not "rank - of 0".
TEST(CleanLog, TheRankingBeforeAFirstMatchSaysNotRankedYet) {
    const fs::path dir = TempDir("clean-ranking");
    const std::string data = "--data-dir " + Quote(dir / "data");
    ASSERT_EQ(RunKestrane(data, dir).exitCode, 0);
    const RunResult run = RunKestrane(
        data + " --script " + Quote(fs::path(KESTRANE_BUILD_DIR) / "data" / "scripts" / "ranking.json"), dir, "", "",
        true);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto ranking = Matching(Lines(run), std::regex("^Ranking of chapter "));
    ASSERT_FALSE(ranking.empty()) << run.output;
    EXPECT_TRUE(std::regex_match(ranking[0], std::regex(R"(Ranking of chapter 1: not ranked yet, score \S+, \d+ entr(y|ies) on the list)")))
        << ranking[0];
    ASSERT_FALSE(Of(run, "ranking").empty());
    EXPECT_EQ(Of(run, "ranking")[0]["rank"], -1);
}

// A briefing that rewrites its mode record as it draws spots prints the record once, as it rests.
TEST(CleanLog, AWantedBriefingPrintsItsRecordOnce) {
    const fs::path dir = TempDir("clean-wanted");
    const RunResult run = RunKestrane(
        "--mission Mission_00_Wanted_000 --script " +
            Quote(fs::path(KESTRANE_BUILD_DIR) / "data" / "scripts" / "wanted_escape.json") + " --data-dir " +
            Quote(dir / "data"),
        dir, "", "", true);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> beforeStart;
    for (const Line& l : Lines(run)) {
        if (l.text.starts_with("mission start")) break;
        if (l.text.starts_with("Wanted mission ")) beforeStart.push_back(l.text);
    }
    EXPECT_EQ(beforeStart, std::vector<std::string>{"Wanted mission 1 of chapter 1: ready"});
    EXPECT_GT(Of(run, "mode_progress").size(), 2u) << "every write of the record is still an event";
}

TEST(CleanLog, HelpMarksEachSecretKeyOnce) {
    const fs::path dir = TempDir("clean-help");
    const RunResult run = RunKestrane("--help", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Neither twice on one line nor again on the line a long help text wraps to.
    EXPECT_FALSE(std::regex_search(run.output, std::regex(R"(\(secret[^\n]*\(secret)")));
    EXPECT_FALSE(std::regex_search(run.output, std::regex(R"(\(secret[^\n]*\n +\(secret)")));
    for (const char* key : {"net.cipherKey", "attribution.devKey"}) {
        SCOPED_TRACE(key);
        const size_t at = run.output.find(std::string("  ") + key + " ");
        ASSERT_NE(at, std::string::npos);
        const std::string line = run.output.substr(at, run.output.find('\n', at) - at);
        EXPECT_NE(line.find("(secret)"), std::string::npos) << line;
    }
}
