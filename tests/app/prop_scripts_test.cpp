// A prop stage's shipped script played by the runner: the driver's killing shot wins the stage and sets his
// car smoking and burning.
#include <gtest/gtest.h>

#include "tests/app/RunKestrane.h"

namespace {

TEST(PropScripts, TheDriversKillingShotWinsAndSetsHisCarOff) {
    const auto dir = TempDir("car-explosion");
    RunResult run = PlayStage("Mission_00_Normal_006", "car_explosion.json", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    bool dead = false, carHit = false;
    for (const auto& d : Of(run, "actor_dead")) dead = dead || d["actor"] == "Target_Boss";
    for (const auto& e : Of(run, "graph_event")) carHit = carHit || (e["object"] == "Car_01" && e["name"] == "Hit");
    EXPECT_TRUE(dead);
    EXPECT_TRUE(carHit);
    const auto results = Of(run, "mission_result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["state"], "Success");
    // The car smokes at once, explodes 3 s later, and its smoke goes back to the pool a second after that.
    std::vector<std::string> effects;
    for (const auto& e : Of(run, "effect"))
        if (e.value("object", "") == "Car_01") effects.push_back(e["action"].get<std::string>() + " " + e["name"].get<std::string>());
    EXPECT_EQ(effects, (std::vector<std::string>{"play VFX_CarSmoke", "play VFX_CarExplosion", "stop VFX_CarSmoke"}));
    fs::remove_all(dir);
}

}  // namespace
