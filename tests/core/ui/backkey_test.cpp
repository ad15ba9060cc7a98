// The back key pressed as a player would, one injected press and a frame at a time.
#include "armory/UI_Costum.h"
#include "range/UI_GlobalRanking.h"
#include "tests/core/ui/ScreenFixture.h"

using engine::GameObject;

// Three presses walk a full cycle: the first finds the main screen on top and opens the question
// instead of closing it, the second closes the question, and the third opens it again, so the
// first answer leaves nothing behind that would stop a repeat.
TEST_F(ScreenTest, MainScreenBackKeyAsksToQuitAndClosesTheQuestion) {
    registry->Show("UI_MainMenu");
    PressBack();
    // ShownScreens lists the topmost screen first, so the dialog comes before the main screen it
    // covers.
    EXPECT_EQ(registry->ShownScreens(), (std::vector<std::string>{"UI_PopUp_GameEnd", "UI_MainMenu"}));
    EXPECT_EQ(engine::EventLog::Find("screen_shown").back().fields["text"], "Quit game");
    const std::vector<std::string> dialog = {
        "UI_PopUp_GameEnd: text UI_PopUp_GameEnd/Panel/Text_Title \"Quit game\"",
        "UI_PopUp_GameEnd: text UI_PopUp_GameEnd/Panel/Text_Message \"Do you want to quit the game?\"",
        "UI_PopUp_GameEnd: button UI_PopUp_GameEnd/Panel/Button_Close \"Cancel\"",
        "UI_PopUp_GameEnd: button UI_PopUp_GameEnd/Panel/Button_Exit \"Quit\"",
    };
    auto seen = registry->DescribeShown();
    // DescribeShown goes on to the screens below, so the list is cut to the dialog's four lines
    // before comparing. Were it shorter, resize would pad it with blank strings and the comparison
    // would fail without reading out of range.
    seen.resize(dialog.size());
    EXPECT_EQ(seen, dialog);  // the quit question is on top, above the main screen
    EXPECT_NE(registry->FindButton("UI_PopUp_GameEnd", "Button_Exit"), nullptr);
    // FindButton looks within the named screen only, so the dialog's exit button is not found
    // through the main screen beneath it.
    EXPECT_EQ(registry->FindButton("UI_MainMenu", "Button_Exit"), nullptr);
    PressBack();
    EXPECT_EQ(registry->ShownScreens(), std::vector<std::string>{"UI_MainMenu"});
    PressBack();
    EXPECT_TRUE(registry->CheckIsView("UI_PopUp_GameEnd"));
}

TEST_F(ScreenTest, PlayHubClosesBackToTheMainScreen) {
    registry->Show("UI_MainMenu");
    registry->Show("UI_PlayMenu");  // its shown event closes the main screen
    EXPECT_EQ(registry->ShownScreens(), std::vector<std::string>{"UI_PlayMenu"});
    PressBack();  // closes the hub, whose hidden event brings the main screen back
    EXPECT_EQ(registry->ShownScreens(), std::vector<std::string>{"UI_MainMenu"});
    PressBack();
    EXPECT_TRUE(registry->CheckIsView("UI_PopUp_GameEnd"));
}

// The energy popup lies below a result screen that refuses the back key. Two presses change
// neither the shown list nor the two stack entries, so a refusal ends the press and does not pass
// it on to the next entry.
TEST_F(ScreenTest, ScreenTheBackKeyMayNotCloseStaysAndShieldsThoseBelow) {
    registry->Show("UI_PopUp_Energy");
    registry->Show("UI_MissionResultFailMenu");
    PressBack();
    PressBack();
    EXPECT_EQ(registry->ShownScreens(), (std::vector<std::string>{"UI_MissionResultFailMenu", "UI_PopUp_Energy"}));
    EXPECT_EQ(backKey->popupList.size(), 2u);
}

TEST_F(ScreenTest, DeadEntriesAreDroppedUntilALiveScreen) {
    registry->Show("UI_UserInfoMenu");
    registry->Show("UI_PopUp_Energy");
    registry->Show("UI_PopUp_Energy");  // shown twice: two entries for one object
    registry->Show("UI_SettingMenu");
    // Closes three entries' screens without touching the back key's list, which still reads
    // UserInfo, Energy, Energy, Setting from the bottom up. The next press has to drop the upper
    // three before it reaches the one live screen and closes it.
    registry->HideOthers("UI_UserInfoMenu");
    PressBack();
    EXPECT_TRUE(registry->ShownScreens().empty());
    // Only the closed screen's own entry is left; the next press drops it.
    EXPECT_EQ(StackNames(), std::vector<std::string>{"UI_UserInfoMenu"});
    PressBack();
    EXPECT_TRUE(backKey->popupList.empty());
}

TEST_F(ScreenTest, OnePressDropsAtMostAHundredDeadEntries) {
    registry->Show("UI_SettingMenu");
    GameObject* gone = GameObject::Create("Gone");
    // The object still exists and is merely inactive, which is enough for its entries to count as
    // dead.
    gone->SetActive(false);
    for (int i = 0; i < 150; ++i) backKey->AddList("", "UI_PopUp_Energy", gone);
    PressBack();
    // There were 151 entries, one live and 150 dead on top. The first press drops 100 and stops,
    // leaving 50 dead and the live one, so the settings screen is still open.
    EXPECT_EQ(backKey->popupList.size(), 51u);
    EXPECT_TRUE(registry->CheckIsView("UI_SettingMenu"));
    // The remaining 50 dead entries are within the limit, so this press gets through them and
    // closes the settings screen.
    PressBack();
    EXPECT_FALSE(registry->CheckIsView("UI_SettingMenu"));
}

TEST_F(ScreenTest, BusyOverlayMakesTheBackKeyDoNothing) {
    registry->Show("UI_UserInfoMenu");
    GameObject* gone = GameObject::Create("Gone");
    gone->SetActive(false);
    // A dead entry sits on top of the live one, so the size check below can tell whether the
    // overlay is tested before the dropping starts or only before the closing.
    backKey->AddList("", "UI_PopUp_Energy", gone);
    overlay->SetActive(true);
    PressBack();
    EXPECT_TRUE(registry->CheckIsView("UI_UserInfoMenu"));
    EXPECT_EQ(backKey->popupList.size(), 2u);  // nothing dropped either
    overlay->SetActive(false);
    PressBack();
    EXPECT_FALSE(registry->CheckIsView("UI_UserInfoMenu"));
}

TEST_F(ScreenTest, WardrobeStepsBackFromItemsToCategoriesThenLeaves) {
    registry->Show("UI_Costum");
    auto* costum = registry->Get<UI_Costum>("UI_Costum");
    ASSERT_NE(costum, nullptr);
    ASSERT_NE(costum->scrollViewCostumItem.Get(), nullptr);
    // The first press means "back to categories" only while the item list is showing, so that
    // starting state is asserted before pressing.
    ASSERT_TRUE(costum->scrollViewCostumItem->ActiveSelf());
    PressBack();
    EXPECT_TRUE(registry->CheckIsView("UI_Costum"));
    EXPECT_TRUE(costum->scrollViewCostumCategory->ActiveSelf());
    EXPECT_FALSE(costum->scrollViewCostumItem->ActiveSelf());
    PressBack();
    // The play hub was not opened earlier in this test, so leaving the wardrobe is what shows it.
    EXPECT_EQ(registry->ShownScreens(), std::vector<std::string>{"UI_PlayMenu"});
}

TEST_F(ScreenTest, RankingClosesOnlyWhileItsWaitingPanelIsHidden) {
    registry->Show("UI_GlobalRanking");
    auto* ranking = registry->Get<UI_GlobalRanking>("UI_GlobalRanking");
    ASSERT_NE(ranking, nullptr);
    ASSERT_NE(ranking->UI_PopUp_Waiting.Get(), nullptr);
    ranking->UI_PopUp_Waiting->SetActive(true);  // showing hides it; matchmaking puts it up
    PressBack();
    EXPECT_TRUE(registry->CheckIsView("UI_GlobalRanking"));
    ranking->UI_PopUp_Waiting->SetActive(false);
    // The same press that was refused a moment ago now closes the screen; the waiting panel's
    // active state is the only thing changed between the two.
    PressBack();
    EXPECT_FALSE(registry->CheckIsView("UI_GlobalRanking"));
}
