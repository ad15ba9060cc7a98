// The runner's debug options panel: present with --dev, refused without it, logged in the events file.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/RunKestrane.h"

namespace {
std::string Script(const fs::path& path, const std::string& steps) {
    std::ofstream(path) << R"({"steps":[{"expect_scene":"03_StartMenu","timeout":30},)" << steps << "]}";
    return Quote(path);
}
}  // namespace

TEST(DevRunner, ThePanelRunsActionsAndSetsPropertiesOnlyWithDev) {
    const fs::path dir = testsupport::FreshTestFolder("kestrane_dev_runner_");
    const std::string data = " --data-dir " + Quote(dir / "data");
    const std::string script = Script(dir / "dev.json",
                                      R"({"dev_action":"ShowMeTheMoney"},)"
                                      R"({"dev_property":"PrisonEscapeMode_TickDelayTime","value":1.5},)"
                                      R"({"dev_property":"PrisonEscapeMode_TickTargetCount","value":4})");
    RunResult run = RunKestrane("--dev --script " + script + data, dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto actions = Of(run, "dev_action");
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0]["name"], "ShowMeTheMoney");
    auto properties = Of(run, "dev_property");
    ASSERT_EQ(properties.size(), 2u);
    EXPECT_EQ(properties[0]["value"], 1.5);
    EXPECT_EQ(properties[1]["name"], "PrisonEscapeMode_TickTargetCount");
    EXPECT_EQ(properties[1]["value"], 4);

    // Without --dev there is no panel: the script is refused before the game starts.
    run = RunKestrane("--script " + script + data, dir);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("script step 2: has no known kind"), std::string::npos) << run.output;
    EXPECT_TRUE(Of(run, "dev_action").empty());

    // A wrong name or value fails its step by name, and nothing is logged for it.
    for (const char* bad : {R"({"dev_action":"NoSuchAction"})",
                            R"({"dev_property":"PrisonEscapeMode_TickTargetCount","value":2.5})"}) {
        SCOPED_TRACE(bad);
        run = RunKestrane("--dev --script " + Script(dir / "bad.json", bad) + data, dir);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.output.find("script step 2 (dev_"), std::string::npos) << run.output;
        EXPECT_TRUE(Of(run, "dev_action").empty());
        EXPECT_TRUE(Of(run, "dev_property").empty());
    }
}
