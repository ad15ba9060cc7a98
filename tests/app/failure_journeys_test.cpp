// The failure paths a player meets, played by the runner on the shipped content with its devserver told
// to fail: a spoiled reply and a damaged start-up bundle each retried from the network error dialog, a
// damaged armory weapon closed from it, and a mail box whose last post is skipped.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <gtest/gtest.h>

#include <vector>

#include "tests/app/RunKestrane.h"

namespace {

// Plays data/scripts/<script> with the settings `settings` (a JSON object) in a fresh folder.
RunResult PlayJourney(const fs::path& dir, const std::string& script, const std::string& settings) {
    fs::create_directories(dir);
    std::ofstream(dir / "settings.json") << settings;
    return RunKestrane("--settings " + Quote(dir / "settings.json") + " --script " +
                           Quote(fs::path(KESTRANE_BUILD_DIR) / "data" / "scripts" / script) + " --data-dir " +
                           Quote(dir / "data"),
                       dir);
}

int Count(const RunResult& run, const std::string& event, const std::string& name) {
    int n = 0;
    for (const auto& e : Of(run, event)) n += e.value("name", "") == name;
    return n;
}

bool Tapped(const RunResult& run, const std::string& button, const std::string& screen) {
    for (const auto& e : Of(run, "tap"))
        if (e.value("button", "") == button && e.value("screen", "") == screen) return true;
    return false;
}

// Each journey ends well, and nothing was reported before the reporter woke.
void ExpectPlayedThrough(const RunResult& run) {
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Of(run, "script_failed").empty()) << run.output;
    EXPECT_EQ(run.output.find("no reporter yet"), std::string::npos) << run.output;
}

// The dialog's Retry once the server is well: after a spoiled first reply the guest signs in and reaches the
// lobby; after a damaged start-up bundle the data loader starts over and the title comes.
TEST(FailureJourneys, RetryFromTheDialogGoesOn) {
    struct Seen {
        const char* event;
        const char* name;
        int times;
    };
    struct Row {
        const char* name;
        const char* script;
        const char* settings;
        std::vector<Seen> counts;
    } rows[] = {
        {"a spoiled reply", "failed_reply_retry.json", R"({"runner.spoilReplies": 1})",
         {{"scene_loaded", "02_DataLoader", 1}, {"scene_loaded", "04_MainMenu", 1}}},
        {"a damaged start-up bundle", "failed_bundle_retry.json", R"({"runner.damageBundles": "b2gvhabkxc"})",
         {{"scene_loaded", "02_DataLoader", 2}, {"bundle_failed", "b2gvhabkxc", 1}, {"bundle_loaded", "b2gvhabkxc", 1},
          {"scene_loaded", "03_StartMenu", 1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto dir = TempDir("retry");
        RunResult run = PlayJourney(dir, row.script, row.settings);
        ExpectPlayedThrough(run);
        EXPECT_EQ(Count(run, "screen_shown", "NetworkError"), 1);
        EXPECT_EQ(Count(run, "screen_hidden", "NetworkError"), 1);
        EXPECT_TRUE(Tapped(run, "Button_Retry", "NetworkError"));
        for (const Seen& c : row.counts) EXPECT_EQ(Count(run, c.event, c.name), c.times) << c.event << " " << c.name;
        fs::remove_all(dir);
    }
}

TEST(FailureJourneys, ADamagedArmoryWeaponIsClosedAndTheArmoryStillWorks) {
    const auto dir = TempDir("damaged-weapon");
    RunResult run = PlayJourney(dir, "failed_weapon_close.json", R"({"runner.damageBundles": "sniperrifle_2"})");
    ExpectPlayedThrough(run);
    EXPECT_EQ(Count(run, "screen_shown", "NetworkError"), 1);
    EXPECT_TRUE(Tapped(run, "Button_Close", "NetworkError"));
    EXPECT_EQ(Count(run, "bundle_failed", "sniperrifle_2"), 1);
    // Closing leaves the lobby as it was: no scene is loaded again, and the next weapon tapped shows.
    EXPECT_EQ(Count(run, "scene_loaded", "02_DataLoader"), 1);
    bool closed = false, shownAfter = false;
    for (const auto& e : run.events) {
        closed = closed || (e["event"] == "tap" && e.value("button", "") == "Button_Close");
        shownAfter = shownAfter || (closed && e["event"] == "weapon_shown" && e.value("weapon", "") == "Key_SniperRifle_T0-1");
    }
    EXPECT_TRUE(shownAfter);
    fs::remove_all(dir);
}

TEST(FailureJourneys, TheMailBoxClosesWhenItsLastPostIsSkipped) {
    const auto dir = TempDir("mail-skipped");
    RunResult run = PlayJourney(dir, "mail_skipped_last_post.json", "{}");
    ExpectPlayedThrough(run);
    EXPECT_EQ(Count(run, "screen_shown", "UI_PopUp_Post"), 1);
    EXPECT_EQ(Count(run, "screen_hidden", "UI_PopUp_Post"), 1);
    fs::remove_all(dir);
}

}  // namespace
