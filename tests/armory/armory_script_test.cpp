// The armory script as the runner plays it from a first-run folder: the first-rifle choice, a rifle bought
// and equipped, two parts raised (one through a delivery finished for diamonds), a hat bought and worn, back
// to the play hub; the events file and the progress file say so, and no weapon model lacks its anchors or
// scope.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

TEST(ArmoryScript, BuysUpgradesDressesAndReturnsToThePlayHub) {
    const fs::path dir = fs::temp_directory_path() / ("kestrane-armory-script-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path events = dir / "events.jsonl";
    const fs::path data = dir / "data";
    const std::string build = KESTRANE_BUILD_DIR;
    // The script plays from the lobby a first run leaves, as data/scripts/README.md says.
    const std::string firstRun = build + "/kestrane --quiet --data-dir '" + data.string() + "' > '" +
                                 (dir / "first-run.txt").string() + "' 2>&1";
    const int firstStatus = std::system(firstRun.c_str());
    ASSERT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0);
    const std::string cmd = build + "/kestrane --events '" + events.string() + "' --data-dir '" + data.string() +
                            "' --script '" + build + "/data/scripts/armory.json' --grant coins=100000 --grant diamonds=1000"
                            " --grant battlecoins=1000 > '" + (dir / "stdout.txt").string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::vector<nlohmann::json> all;
    std::ifstream in(events);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) all.push_back(nlohmann::json::parse(line));
    auto of = [&](const std::string& name) {
        std::vector<nlohmann::json> out;
        for (const auto& e : all)
            if (e["event"] == name) out.push_back(e);
        return out;
    };
    ASSERT_EQ(of("weapon_bought").size(), 1u);
    EXPECT_EQ(of("weapon_bought")[0]["weapon"], "Key_SniperRifle_T0-2");
    EXPECT_EQ(of("weapon_bought")[0]["currency"], "Coin");
    EXPECT_EQ(of("weapon_equipped").back()["weapon"], "Key_SniperRifle_T0-2");
    EXPECT_FALSE(of("weapon_shown").empty());
    ASSERT_EQ(of("part_delivery").size(), 1u);
    EXPECT_EQ(of("part_delivery")[0]["part"], "Muzzle");
    EXPECT_EQ(of("part_level").size(), 2u);
    ASSERT_EQ(of("costume_bought").size(), 1u);
    EXPECT_EQ(of("costume_bought")[0]["currency"], "Diamond");
    EXPECT_EQ(of("costume_worn").back()["key"], "Key_Costume_Hat_1");
    EXPECT_EQ(of("screen_shown").back()["name"], "UI_PlayMenu");

    std::ifstream progressFile(data / "arbszPsOCg.es");
    const nlohmann::json progress = nlohmann::json::parse(progressFile, nullptr, false);
    ASSERT_TRUE(progress.is_object());
    EXPECT_EQ(progress.value("USD_SelectedWeapon", ""), "Key_SniperRifle_T0-2");
    EXPECT_EQ(progress.value("USD_SelectedWeaponParts_Key_SniperRifle_T0-2_Muzzle", ""), "1");
    EXPECT_EQ(progress.value("USD_WeaponPartsDeliveryTime_Key_SniperRifle_T0-2_Muzzle", ""), "0");
    EXPECT_EQ(progress.value("USD_SelectedCostumParts_Hat", ""), "Key_Costume_Hat_1");

    std::ifstream out(dir / "stdout.txt");
    const std::string printed((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_EQ(printed.find("has no anchors"), std::string::npos);
    EXPECT_EQ(printed.find("built-in scope is missing"), std::string::npos);
    EXPECT_EQ(printed.find("has no scope"), std::string::npos);
    fs::remove_all(dir);
}
