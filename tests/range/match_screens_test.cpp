// The match scene's score feed and result panel, in the scene as matchmaking loads it.
#include "engine/object/GameObject.h"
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
        ASSERT_TRUE(Run([] { return engine::SceneManager::IsLoaded("PVP_0") && engine::GameObject::Find("ScoreFeed"); }));
        engine::Engine::Step(1.0f / 30.0f);
        engine::Transform& root = engine::GameObject::Find("PVP_0")->GetTransform();
        engine::Transform* f = root.Find("UI/ScoreFeed");
        engine::Transform* p = root.Find("UI/UI_PVPMission_Complete");
        ASSERT_TRUE(f && p);
        feed = f->GetGameObject()->GetComponent<PVPScore_ScrollerController>();
        panel = p->GetGameObject()->GetComponent<UI_PVPMission_Complete>();
        ASSERT_TRUE(feed && panel);
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (auto* cell : feed->ScrollView->ActiveCellViews())
            out.push_back(static_cast<PVPScore_ScrollerCellView*>(cell)->text->GetText());
        return out;
    }
    PVPScore_ScrollerController* feed = nullptr;
    UI_PVPMission_Complete* panel = nullptr;
};

// The HUD's mode panel hands each scored hit to the feed whole; the feed does the shortening.
TEST_F(MatchScreens, TheModePanelForwardsScoredHitsToTheFeed) {
    auto* hud = engine::GameObject::Create("ModeUI")->AddComponent<ControlUI_ModeUI>();
    hud->SetAdditionalScore(true, "Nobody", 5);  // no feed yet: only logged
    engine::Engine::Step(1.0f / 30.0f);
    EXPECT_TRUE(Lines().empty());
    hud->PVPScore_ScrollerController = feed;
    hud->SetAdditionalScore(false, "Fourteen_Chars", 25);
    engine::Engine::Step(1.0f / 30.0f);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"<color=#FF0000>Fourteen_Cha...</color> +<b>25</b>"}));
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
