// Every shipped stage, story and mode alike, loaded by --mission and cleared by the generic script that shoots
// its targets until the success screen shows, under a few draws. A target standing inside a building, or a
// spot no shot reaches, leaves a stage no player can clear (two story stages once did).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/app/RunKestrane.h"

namespace {

// The mission scenes the build writes from the stage rows, and any written by hand.
std::vector<std::string> ShippedStages() {
    std::set<std::string> stages;
    for (const char* folder : {"data/stages", "data/scenes"})
        for (const auto& entry : fs::directory_iterator(fs::path(KESTRANE_SOURCE_DIR) / folder)) {
            const std::string name = entry.path().stem().string();
            if (entry.path().extension() == ".json" && name.rfind("Mission_", 0) == 0) stages.insert(name);
        }
    return {stages.begin(), stages.end()};
}

// Loads `stage` by --mission, with `extra` options, and plays the generic script under `seed`.
void ExpectCleared(const std::string& stage, size_t seed, const std::string& extra = "") {
    SCOPED_TRACE("random.seed " + std::to_string(seed));
    const fs::path dir = TempDir(stage + "-" + std::to_string(seed));
    std::ofstream(dir / "seed.json") << R"({"random.seed": ")" << seed << R"("})";
    const RunResult run = RunKestrane(extra + "--mission " + stage + " --script " +
                                          Quote(fs::path(KESTRANE_BUILD_DIR) / "data/scripts/clear_stage.json") +
                                          " --data-dir " + Quote(dir / "data") + " --settings " +
                                          Quote(dir / "seed.json"),
                                      dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto results = Of(run, "mission_result");
    ASSERT_EQ(results.size(), 1u) << run.output;
    EXPECT_EQ(results[0]["state"], "Success");
    EXPECT_EQ(Of(run, "run_started").at(0)["seed"], seed);
}

class StageClear : public ::testing::TestWithParam<std::string> {};

TEST_P(StageClear, TheGenericScriptClearsItUnderTwoDraws) {
    const std::vector<std::string> stages = ShippedStages();
    const size_t index = std::find(stages.begin(), stages.end(), GetParam()) - stages.begin();
    // Two seeds a stage, moving on from stage to stage, so that the whole table meets many draws.
    for (const size_t seed : {1 + index % 7, 8 + index % 7}) ExpectCleared(GetParam(), seed);
}

// Draws that once lost a stage the generic script should clear, with the weapon that met them.
struct DrawRow {
    const char* name;
    const char* stage;
    const char* options;
    size_t seed;
};

// A shotgun volley fired while a bystander walked beside the target: a pellet killed the bystander.
TEST(StageClearDraws, TheGenericScriptClearsItUnderDrawsThatOnceLostIt) {
    const DrawRow rows[] = {
        {"shotgun beside bystanders", "Mission_00_Normal_000", "--grant weapon=Key_ShotGun_T0-0 ", 12345},
    };
    for (const DrawRow& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectCleared(row.stage, row.seed, row.options);
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, StageClear, ::testing::ValuesIn(ShippedStages()),
                         [](const auto& info) { return info.param; });

}  // namespace
