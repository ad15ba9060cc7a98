// The failure paths a player meets, played by the runner on the shipped content with its devserver told
// to fail: a spoiled reply and a damaged start-up bundle each retried from the network error dialog, a
// damaged armory weapon closed from it, a mail box whose last post is skipped, and "equip and start" on a
// weapon already on the device.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/app/RunKestrane.h"

namespace {

// Plays data/scripts/<script> with the settings `settings` (a JSON object) and the options `more` in the
// data folder of `dir` (a fresh one unless a first run was played there).
RunResult PlayJourney(const fs::path& dir, const std::string& script, const std::string& settings,
                      const std::string& more = "") {
    fs::create_directories(dir);
    std::ofstream(dir / "settings.json") << settings;
    return RunKestrane("--settings " + Quote(dir / "settings.json") + " --script " +
                           Quote(fs::path(KESTRANE_BUILD_DIR) / "data" / "scripts" / script) + " --data-dir " +
                           Quote(dir / "data") + " " + more,
                       dir);
}

nlohmann::json ShippedTable(const std::string& name) {
    std::ifstream in(fs::path(KESTRANE_BUILD_DIR) / "data" / "tables" / "balance" / name);
    return nlohmann::json::parse(in);
}

// The built-in first run played in the data folder of `dir`.
void PlayFirstRun(const fs::path& dir) {
    fs::create_directories(dir);
    const RunResult run = RunKestrane("--data-dir " + Quote(dir / "data"), dir / "first");
    ASSERT_EQ(run.exitCode, 0) << run.output;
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
        {"a damaged start-up bundle", "failed_bundle_retry.json", R"({"runner.damageBundles": "b2gvhabkxc", "content.startTableBundles": true})",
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

// The proposed weapon is owned and its bundle already fetched (the reward choice showed it), so no download
// overlay holds the dialog's close back: one close, then the stage starts and its energy is paid (a second
// close once took the mission menu with it and nothing started).
TEST(FailureJourneys, EquipAndStartOnACachedWeaponStartsTheStageAndPays) {
    const auto dir = TempDir("equip-and-start");
    PlayFirstRun(dir);
    RunResult run = PlayJourney(dir, "equip_and_start.json", "{}", "--grant weapon=Key_SniperRifle_T0-6");
    ExpectPlayedThrough(run);
    const auto warnings = Of(run, "mission_warning");
    ASSERT_EQ(warnings.size(), 1u) << run.output;
    EXPECT_EQ(warnings[0]["dialog"], "UI_PopUp_MissionWarning_Armory_WeaponEquipment");
    EXPECT_EQ(warnings[0]["weaponKey"], "Key_SniperRifle_T0-6");
    EXPECT_TRUE(Tapped(run, "Panel/Button_ChangeWeapon", "UI_PopUp_MissionWarning_Armory_WeaponEquipment"));
    // After the tap: the energy goes down by the stage's cost, then the stage loads.
    int energy = -1, paidTo = -1;
    bool tapped = false, loaded = false, menuHidden = false;
    for (const auto& e : run.events) {
        const std::string event = e["event"];
        if (event == "energy" && e.value("pool", "") == "Energy") {
            if (tapped && !loaded && paidTo < 0) paidTo = e.value("value", -1);
            if (!tapped) energy = e.value("value", -1);
        }
        tapped = tapped || (event == "tap" && e.value("button", "") == "Panel/Button_ChangeWeapon");
        loaded = loaded || (tapped && event == "scene_loaded" && e.value("name", "") == "Mission_00_Normal_003");
        menuHidden = menuHidden || (tapped && !loaded && event == "screen_hidden" && e.value("name", "") == "UI_MissionMenu");
    }
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(menuHidden);  // the stage's load closes it, not the dialog
    // Nothing spent before (the first run is free): the pool was full; the stage costs its table's energy.
    const nlohmann::json energyTable = ShippedTable("Energy.json");
    const nlohmann::json missions = ShippedTable("Missions_Chapter0.json");
    if (energy < 0) energy = energyTable["Energy_PremiumMax"].get<int>();
    const int cost = std::stoi(missions["Chapter0_Mode0"]["UseEnergy"][3].get<std::string>());
    ASSERT_GT(cost, 0);
    EXPECT_EQ(paidTo, energy - cost) << "energy before " << energy;
    fs::remove_all(dir);
}

}  // namespace
