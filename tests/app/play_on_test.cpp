// The built-in run as a player who keeps playing meets it: run after run on one data folder, and one game
// per data folder.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app/RunKestrane.h"

namespace {
// Stages and special operations cleared in the folder's saved progress.
int ClearedStages(const fs::path& data) {
    std::ifstream in(data / "arbszPsOCg.es");
    const nlohmann::json saved = nlohmann::json::parse(in, nullptr, false);
    int cleared = 0;
    for (const char* key : {"USD_UserMaxStage_Normal_0", "USD_UserMaxStage_Special_0"})
        if (saved.is_object() && saved.contains(key)) cleared += std::stoi(saved[key].get<std::string>()) + 1;
    return cleared;
}

std::string ReadText(const fs::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}
}  // namespace

// Fixes the play-on that failed for good on the third run (a stage the starter weapon cannot clear): each
// run ends well, says first what it plays, and the progress keeps growing.
TEST(PlayOn, TenRunsInARowOnOneFolderAllEndWellAndProgressGrows) {
    const fs::path dir = TempDir("play-on");
    const fs::path data = dir / "data";
    int clearedAfterThird = 0;
    std::vector<std::string> played;
    for (int run = 1; run <= 10; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const RunResult r = RunKestrane("--data-dir " + Quote(data), dir);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        ASSERT_FALSE(r.events.empty());
        const nlohmann::json& first = r.events.front();
        EXPECT_EQ(first["event"], "run_started");
        EXPECT_EQ(first.value("run", ""), run == 1 ? "first run" : "play on");
        if (run > 1) {
            const auto selected = Of(r, "stage_selected");
            ASSERT_EQ(selected.size(), 1u);
            EXPECT_FALSE(selected[0].value("why", "").empty());
            played.push_back(selected[0].value("scene", ""));
            EXPECT_EQ(Of(r, "progress").back()["label"], "after the stage");
        }
        if (run == 3) clearedAfterThird = ClearedStages(data);
    }
    EXPECT_GT(ClearedStages(data), clearedAfterThird);
    // The weapon the first-rifle choice gives falls short of the fifth stage: special operations fill in.
    EXPECT_EQ(played.front(), "Mission_00_Normal_003");
    EXPECT_NE(std::find(played.begin(), played.end(), "Mission_00_Special_000"), played.end());
}

// Two runners on one folder: the second refuses at once naming the folder and the holder, the first plays
// on; a lock left by a killed runner holds nothing.
TEST(PlayOn, OneGamePerDataFolder) {
    const fs::path dir = TempDir("lock");
    const fs::path data = dir / "data";
    fs::create_directories(dir / "tmp");
    const std::string first = "env TMPDIR=" + Quote(dir / "tmp") + " " KESTRANE_BUILD_DIR "/kestrane --quiet --data-dir " +
                              Quote(data) + " --events " + Quote(dir / "first.jsonl") + " > " + Quote(dir / "first.txt") +
                              " 2>&1";
    // The first holds the folder from its start; the second starts once the first has said so.
    const std::string both = first + " &\np=$!\nuntil grep -q run_started " + Quote(dir / "first.jsonl") +
                             " 2>/dev/null; do sleep 0.01; done\necho $p > " + Quote(dir / "first.pid") + "\n" +
                             KESTRANE_BUILD_DIR "/kestrane --quiet --data-dir " + Quote(data) + " > " +
                             Quote(dir / "second.txt") + " 2>&1\necho $? > " + Quote(dir / "second.rc") +
                             "\nwait $p\nexit $?\n";
    std::ofstream(dir / "both.sh") << both;
    const int status = std::system(("sh " + Quote(dir / "both.sh")).c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadText(dir / "first.txt");
    EXPECT_EQ(ReadText(dir / "second.rc"), "1\n");
    const std::string refused = ReadText(dir / "second.txt");
    std::string pid = ReadText(dir / "first.pid");
    pid.pop_back();
    EXPECT_NE(refused.find(data.string()), std::string::npos) << refused;
    EXPECT_NE(refused.find("process " + pid), std::string::npos) << refused;
    EXPECT_NE(refused.find("in use"), std::string::npos) << refused;
    EXPECT_EQ(ClearedStages(data), 3);  // the first played its first run untouched

    // Killed mid-run, the lock goes with the process.
    const std::string killed = "env TMPDIR=" + Quote(dir / "tmp") + " " KESTRANE_BUILD_DIR "/kestrane --quiet --data-dir " +
                               Quote(data) + " --events " + Quote(dir / "killed.jsonl") + " > /dev/null 2>&1 &\np=$!\n" +
                               "until grep -q run_started " + Quote(dir / "killed.jsonl") +
                               " 2>/dev/null; do sleep 0.01; done\nkill -KILL $p\nwait $p 2>/dev/null\nexit 0\n";
    std::ofstream(dir / "killed.sh") << killed;
    ASSERT_EQ(std::system(("sh " + Quote(dir / "killed.sh")).c_str()), 0);
    const RunResult next = RunKestrane("--data-dir " + Quote(data), dir);
    EXPECT_EQ(next.exitCode, 0) << next.output;
}
