// README's own example in Korean: the built-in run meets the Korean terms screen and takes it as a player
// would, then plays on; the consent is asked once per data folder.
#include <gtest/gtest.h>

#include "tests/app/RunKestrane.h"

namespace {
int Count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}
}  // namespace

// Fixes `--language ko` never getting past "UI_Agreement": the first run reads both terms, starts, signs
// in and clears the opening stages; the next run on the folder plays on without the terms screen.
TEST(KoreanRun, TheBuiltInRunTakesTheTermsScreenAndGoesOn) {
    const fs::path dir = TempDir("korean");
    const fs::path data = dir / "data";
    const RunResult first = RunKestrane("--language ko --data-dir " + Quote(data), dir);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(Count(Names(first, "screen_shown"), "UI_Agreement"), 1);
    std::vector<std::string> agreed;
    for (const auto& tap : Of(first, "tap"))
        if (tap.value("screen", "") == "UI_Agreement") agreed.push_back(tap.value("button", ""));
    EXPECT_EQ(agreed, (std::vector<std::string>{"Panel/Button_UserAgreement", "Panel/Button_PrivacyStatement",
                                                 "Panel/Button_ViewAll_TOS", "Panel/Button_Start"}));
    ASSERT_FALSE(Of(first, "progress").empty());
    EXPECT_EQ(Of(first, "progress").back()["label"], "back in the lobby");

    const RunResult next = RunKestrane("--language ko --data-dir " + Quote(data), dir);
    ASSERT_EQ(next.exitCode, 0) << next.output;
    EXPECT_EQ(Count(Names(next, "screen_shown"), "UI_Agreement"), 0);
    EXPECT_EQ(Of(next, "progress").back()["label"], "after the stage");

    // README's example, bounded: the run plays through the terms screen into the first stage within 20 s.
    const RunResult bounded = RunKestrane("--fresh --seconds 20 --language ko", dir);
    ASSERT_EQ(bounded.exitCode, 0) << bounded.output;
    EXPECT_EQ(Count(Names(bounded, "scene_loaded"), "Mission_00_Normal_000"), 1) << bounded.output;
}
