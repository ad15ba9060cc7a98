// The shipped platform scripts played by the runner: the Korean consent, and mail, nickname, an energy
// video, pause and focus and a social re-link with the team-chat copies switched on.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <gtest/gtest.h>

#include "tests/app/RunKestrane.h"

namespace {

bool ScreenShown(const RunResult& run, const std::string& screen) {
    for (const auto& e : Of(run, "screen_shown"))
        if (e.value("name", "") == screen) return true;
    return false;
}

TEST(PlatformScripts, AKoreanPlayerAgreesOnceAndReachesTheLobby) {
    const auto dir = TempDir("consent");
    const std::string script = std::string(KESTRANE_BUILD_DIR) + "/data/scripts/consent_ko.json";
    RunResult run = RunKestrane("--language ko --script '" + script + "' --data-dir '" + (dir / "data").string() + "'", dir);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(ScreenShown(run, "UI_MainMenu"));
    EXPECT_EQ(Of(run, "link_opened").size(), 1u);
    std::filesystem::remove_all(dir);
}

// A player who linked Google logs out in the settings and signs in again from the title by taps alone (the
// settings screen stayed over the title's sign-in).
TEST(PlatformScripts, ALogOutLeadsToATitleWhoseSignInATapReaches) {
    const auto dir = TempDir("log-out");
    const std::string script = std::string(KESTRANE_BUILD_DIR) + "/data/scripts/log_out_sign_in.json";
    RunResult run = RunKestrane("--script '" + script + "' --data-dir '" + (dir / "data").string() + "'", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Of(run, "signed_in").size(), 2u);
    std::filesystem::remove_all(dir);
}

TEST(PlatformScripts, MailNicknameVideoPauseAndReLinkWithTheTeamChatCopies) {
    const auto dir = TempDir("platform");
    std::filesystem::create_directories(dir);
    {
        std::ofstream settings(dir / "settings.json");
        settings << R"({"analytics.teamChatCopy": true})";
    }
    const std::string script = std::string(KESTRANE_BUILD_DIR) + "/data/scripts/platform_services.json";
    RunResult run = RunKestrane("--settings '" + (dir / "settings.json").string() + "' --script '" + script +
                                    "' --data-dir '" + (dir / "data").string() + "'",
                                dir);
    ASSERT_EQ(run.exitCode, 0);
    for (const char* screen : {"UI_PopUp_Post_Item", "UI_PopUp_NickNameChange", "UI_PopUp_GetGiftEnergy",
                               "UI_PopUp_AccountChange_0"})
        EXPECT_TRUE(ScreenShown(run, screen)) << screen;
    EXPECT_FALSE(Of(run, "notice_scheduled").empty());
    EXPECT_FALSE(Of(run, "notices_cancelled").empty());
    bool rewarded = false;
    for (const auto& e : Of(run, "ad")) rewarded = rewarded || e.value("state", "") == "rewarded";
    EXPECT_TRUE(rewarded);
    const auto posted = Of(run, "webhook_posted");
    ASSERT_FALSE(posted.empty());
    for (const auto& p : posted) EXPECT_EQ(p["status"], 200) << p.dump();
    bool commonShown = false;
    for (const auto& a : Of(run, "analytics"))
        commonShown = commonShown || a["parameters"].contains("Orvane_AppVersion");
    EXPECT_TRUE(commonShown);
    std::filesystem::remove_all(dir);
}

}  // namespace
