// The match scene's score feed and result panel, in the scene as matchmaking loads it.
#include "engine/object/GameObject.h"
#include "mission/Mission_X.h"
#include "mission/ControlUI.h"
#include "engine/log/EventLog.h"
#include "mission/ControlUI_ModeUI.h"
#include "engine/time/Clock.h"
#include "range/PVPScore_ScrollerController.h"
#include "range/UI_PVPMission_Complete.h"
#include "tests/range/RangeFixture.h"

namespace {

class MatchScreens : public RangeFixture {
protected:
    void SetUp() override {
        RangeFixture::SetUp();
        ASSERT_NE(OpenRanking(), nullptr);
        ASSERT_TRUE(RankingIn());
        ASSERT_TRUE(Press("UI_GlobalRanking", "SideMenu/Button_Start"));
        // The HUD is placed by the scene's load hook; the feed comes with it.
        ASSERT_TRUE(Run([] { return engine::SceneManager::IsLoaded("PVP_0") && Hud(); }));
        engine::Engine::Step(1.0f / 30.0f);
        hud = Hud();
        feed = hud->PVPScore_ScrollerController.Get();
        engine::Transform* p = engine::GameObject::Find("PVP_0")->GetTransform().Find("UI/UI_PVPMission_Complete");
        ASSERT_TRUE(feed && p);
        panel = p->GetGameObject()->GetComponent<UI_PVPMission_Complete>();
        ASSERT_NE(panel, nullptr);
    }
    static ControlUI_ModeUI* Hud() {
        Mission_X* m = Mission_X::Instance();
        ControlUI* control = m ? m->controlUI.Get() : nullptr;
        return control ? control->GetGameObject()->GetComponentInChildren<ControlUI_ModeUI>() : nullptr;
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (auto* cell : feed->ScrollView->ActiveCellViews())
            out.push_back(static_cast<PVPScore_ScrollerCellView*>(cell)->text->GetText());
        return out;
    }
    ControlUI_ModeUI* hud = nullptr;
    PVPScore_ScrollerController* feed = nullptr;
    UI_PVPMission_Complete* panel = nullptr;
};

// The shipped HUD's mode panel hands each scored hit of the match to its feed whole (the feed does the
// shortening); no content once wired the feed, so a match showed no line at all.
TEST_F(MatchScreens, TheMatchsScoredHitsShowInTheHudsFeed) {
    hud->SetAdditionalScore(false, "Fourteen_Chars", 25);
    engine::Engine::Step(1.0f / 30.0f);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"<color=#FF0000>Fourteen_Cha...</color> +<b>25</b>"}));

    // Played on: the computer in the empty seat scores, and each scored hit is a line.
    ASSERT_TRUE(Run([] { return engine::EventLog::Find("score_line").size() >= 3; }, 40));
    size_t scored = 0;
    for (const auto& e : engine::EventLog::Find("match_hit")) scored += e.fields.value("points", 0) > 0;
    EXPECT_GE(engine::EventLog::Find("score_line").size(), scored);
    EXPECT_GT(scored, 0u);
}

TEST_F(MatchScreens, FeedLinesNameTheShooterAndLiveThreeSeconds) {
    EXPECT_FALSE(feed->ScrollView->GetGameObject()->ActiveSelf());  // hidden until the first line
    const engine::DateTime t0 = engine::Clock::UtcNow();
    feed->AddItem(true, "Thirteen_Char", 10);   // 13 characters: whole
    feed->AddItem(false, "Fourteen_Chars", 25);  // 14: cut to 12 and "..."
    engine::Engine::Step(1.0f / 30.0f);
    EXPECT_TRUE(feed->ScrollView->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"<color=#FF0000>Fourteen_Cha...</color> +<b>25</b>",
                                                 "<color=#00FF00>Thirteen_Char</color> +<b>10</b>"}));
    engine::Clock::SetUtcNow(t0.AddSeconds(2.9));
    engine::Engine::Step(1.0f / 30.0f);
    EXPECT_EQ(Lines().size(), 2u);  // not 3 s old yet
    engine::Clock::SetUtcNow(t0.AddSeconds(3.1));
    engine::Engine::Step(1.0f / 30.0f);
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(feed->CellData.empty());
}

TEST_F(MatchScreens, TheResultPanelShowsTheCoinsAndNextReturnsToTheRanking) {
    EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
    panel->Show();
    panel->SetResult(false, 1200, 30, 0);
    EXPECT_TRUE(panel->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(panel->Text_Win->ActiveSelf());
    EXPECT_TRUE(panel->Text_Lose->ActiveSelf());
    EXPECT_EQ(Text(panel->Text_Score), "1200");
    EXPECT_EQ(Text(panel->Text_Normal_Regular), "30");
    EXPECT_EQ(Text(panel->Text_Score_Regular), "0");
    EXPECT_EQ(Text(panel->Text_All_Regular), "30");

    ASSERT_TRUE(panel->Button_Next->Click());
    ASSERT_TRUE(Run([&] { return ui->CheckIsView("UI_GlobalRanking") && !ui->IsBusyOverlayVisible(); }, 20));
    const auto shown = ui->ShownScreens();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 3),
              (std::vector<std::string>{"UI_GlobalRanking", "UI_MissionMenu", "UI_PlayMenu"}));
    EXPECT_TRUE(engine::SceneManager::IsLoaded("04_MainMenu"));
}

}  // namespace
