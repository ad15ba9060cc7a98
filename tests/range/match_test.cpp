// A whole shooting-range match as the game plays it: from the ranking's start button to the result panel,
// alone against the computer or against a peer the test drives over the loopback relay.
#include <gtest/gtest.h>

#include "engine/log/EventLog.h"
#include "mission/Mission_X.h"
#include "range/PhotonLauncher.h"
#include "range/ShootingMark.h"
#include "range/ShootingMarkManager.h"
#include "range/ShootingRangeModeManager.h"
#include "tests/range/RangeFixture.h"

namespace {

using json = nlohmann::json;

class Match : public RangeFixture {
protected:
    ShootingRangeModeManager* Controller() const {
        Mission_X* m = Mission_X::Instance();
        return m ? m->ShootingRangeModeManager.Get() : nullptr;
    }
    static std::vector<json> Fields(const char* event) {
        std::vector<json> out;
        for (const auto& e : engine::EventLog::Find(event)) out.push_back(e.fields);
        return out;
    }
    void StartMatch() {
        ASSERT_NE(OpenRanking(), nullptr);
        ASSERT_TRUE(RankingIn());
        ASSERT_TRUE(Press("UI_GlobalRanking", "SideMenu/Button_Start"));
        ASSERT_TRUE(Run([&] { return engine::SceneManager::IsLoaded("PVP_0") && Controller(); }, 20));
    }
};

TEST_F(Match, AloneTheComputerTakesTheEmptySeatAndTheMatchEndsOnTheResultPanel) {
    StartMatch();
    ASSERT_TRUE(Run([] { return !engine::EventLog::Find("match_start").empty(); }, 20));
    const json start = Fields("match_start").front();
    ASSERT_EQ(start["seats"].size(), 2u);
    EXPECT_EQ(start["seats"][0]["actor"], 1);
    EXPECT_EQ(start["seats"][0]["local"], true);
    EXPECT_EQ(start["seats"][1]["actor"], 2);
    EXPECT_EQ(start["seats"][1]["ai"], true);
    EXPECT_GT(start["targets"].get<int>(), 40);
    EXPECT_EQ(Controller()->Launcher->ReadyCount, 2);  // the master counts the computer seat ready

    ASSERT_TRUE(Run([] { return !engine::EventLog::Find("result_screen").empty(); }, 30));
    const json result = Fields("result_screen").back();
    int computer = 0;
    for (const json& h : Fields("match_hit")) computer += h["ai"] == true ? h["points"].get<int>() : 0;
    EXPECT_GT(computer, 0);
    EXPECT_NEAR(result["other"].get<int>(), computer, 2);
    EXPECT_EQ(result["screen"], "UI_PVPMission_Complete");
}

}  // namespace
