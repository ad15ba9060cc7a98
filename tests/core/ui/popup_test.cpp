// The screen registry driven as the game drives it: screens opened and closed by name, frames stepped.
#include "tests/core/ui/ScreenFixture.h"

using engine::GameObject;

// One instance is followed through show, hide and show again: it moves from the cache to the
// canvas, back to the cache, and out again with its counters intact.
TEST_F(ScreenTest, FirstShowMakesTheScreenAndLaterShowsReuseIt) {
    registry->Show("UI_PopUp_Energy");
    ASSERT_TRUE(registry->CheckIsView("UI_PopUp_Energy"));
    JournalScreen* energy = Screen("UI_PopUp_Energy");
    ASSERT_NE(energy, nullptr);
    GameObject* go = energy->GetGameObject();
    EXPECT_TRUE(go->ActiveInHierarchy());
    EXPECT_EQ(go->GetTransform().Parent(), &canvas->GetTransform());
    // The canvas holds only its "Top" child at this point, so the place just beneath it is index
    // 0.
    EXPECT_EQ(go->GetTransform().GetSiblingIndex(), 0);  // beneath the canvas's last child
    EXPECT_EQ(go->Layer(), engine::Layers::UI);
    // The layer is set on the screen's children too, not just on its root.
    EXPECT_EQ(go->GetTransform().Find("Title")->GetGameObject()->Layer(), engine::Layers::UI);
    const auto* rect = engine::RectTransform::Of(go);
    EXPECT_EQ(rect->OffsetMin(), glm::vec2(0, 0));
    EXPECT_EQ(rect->OffsetMax(), glm::vec2(0, 0));
    EXPECT_EQ(rect->RectSize(), glm::vec2(1154, 650));  // fills the canvas

    auto shown = engine::EventLog::Find("screen_shown");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].fields["name"], "UI_PopUp_Energy");
    EXPECT_EQ(shown[0].fields["text"], "UI_PopUp_Energy title");
    EXPECT_NE(shown[0].line.find("UI_PopUp_Energy title"), std::string::npos);

    registry->Hide("UI_PopUp_Energy");
    EXPECT_FALSE(registry->CheckIsView("UI_PopUp_Energy"));
    // Get finds open screens only. The instance still exists in the cache, but it is not returned
    // while hidden.
    EXPECT_EQ(registry->Get<JournalScreen>("UI_PopUp_Energy"), nullptr);
    EXPECT_FALSE(go->ActiveSelf());
    EXPECT_EQ(go->GetTransform().Parent(), &core->GetTransform());  // back in the cache
    EXPECT_FALSE(energy->activeWhenHidden);                         // hidden event after it went invisible
    EXPECT_EQ(Events("screen_hidden"), std::vector<std::string>{"UI_PopUp_Energy"});

    Step();
    registry->Show("UI_PopUp_Energy");
    EXPECT_EQ(Screen("UI_PopUp_Energy"), energy);  // the same instance
    // The count carries on from the first showing, which it could not do on a new instance.
    EXPECT_EQ(energy->shown, 2);
    EXPECT_EQ(JournalScreen::Journal(),
              (std::vector<std::string>{"shown UI_PopUp_Energy", "hidden UI_PopUp_Energy", "shown UI_PopUp_Energy"}));
}

TEST_F(ScreenTest, ShowingAnOpenScreenMovesItToTheTopWithASecondBackKeyEntry) {
    registry->Show("UI_UserInfoMenu");
    registry->Show("UI_SettingMenu");
    EXPECT_EQ(registry->ShownScreens(), (std::vector<std::string>{"UI_SettingMenu", "UI_UserInfoMenu"}));
    registry->Show("UI_UserInfoMenu");
    EXPECT_EQ(registry->ShownScreens(), (std::vector<std::string>{"UI_UserInfoMenu", "UI_SettingMenu"}));
    // Moving a screen to the top means the top of the screens; the canvas's own last child still
    // stays above them.
    EXPECT_EQ(canvas->GetTransform().GetChild(canvas->GetTransform().ChildCount() - 1)->GetGameObject()->Name(), "Top");
    EXPECT_EQ(Screen("UI_UserInfoMenu")->shown, 2);
    // The list runs from oldest to newest, the reverse of ShownScreens, and each Show appends an
    // entry even when the screen is already open.
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"UI_UserInfoMenu", "UI_SettingMenu", "UI_UserInfoMenu"}));
    EXPECT_EQ(backKey->popupList[0].go.Get(), backKey->popupList[2].go.Get());
}

// Closing in bulk hides the objects and logs a screen_hidden event for each, but does not call the
// screens' own hidden handler, unlike Hide with a name. Code that relies on that handler does not
// run on this path.
TEST_F(ScreenTest, HideAllAndHideOthersCloseWithoutHiddenEvents) {
    registry->Show("UI_UserInfoMenu");
    registry->Show("UI_SettingMenu");
    registry->Show("UI_PopUp_Energy");
    engine::EventLog::Clear();

    registry->HideOthers("UI_PopUp_Energy");
    EXPECT_EQ(registry->ShownScreens(), std::vector<std::string>{"UI_PopUp_Energy"});
    EXPECT_TRUE(registry->CheckHideOthers("UI_PopUp_Energy"));
    registry->HideAll();
    EXPECT_TRUE(registry->ShownScreens().empty());
    for (const char* name : {"UI_UserInfoMenu", "UI_SettingMenu", "UI_PopUp_Energy"}) {
        EXPECT_FALSE(registry->CheckIsView(name)) << name;
        // The closed instances stay in the pool's map, so they can still be looked up there after
        // the registry has let them go.
        GameObject* go = pools->spawnPopUpList.at(name)->GetGameObject();
        EXPECT_FALSE(go->ActiveSelf()) << name;
        EXPECT_EQ(go->GetComponent<JournalScreen>()->hidden, 0) << name;
    }
    // The player still sees them go; the back key keeps its entries until it meets them.
    EXPECT_EQ(Events("screen_hidden").size(), 3u);
    EXPECT_EQ(backKey->popupList.size(), 3u);
}

TEST_F(ScreenTest, HideClosesTheScreenShownLastPastInactiveChildren) {
    registry->Show("UI_UserInfoMenu");
    registry->Show("UI_SettingMenu");
    // Two inactive objects land between the top screen and the canvas's last child.
    for (const char* name : {"Stray1", "Stray2"}) {
        GameObject* stray = GameObject::Create(name, canvas);
        stray->SetActive(false);
        // A new child starts as the last one, above "Top". With the stray counted, ChildCount() -
        // 2 is the place just beneath the last child: for the first stray there are 4 children and
        // it goes to index 2, giving UserInfo, Setting, Stray1, Top.
        stray->GetTransform().SetSiblingIndex(canvas->GetTransform().ChildCount() - 2);
    }

    // Hide without a name has to pass over both inactive strays to find the settings screen;
    // stopping at the nearest child would close nothing.
    registry->Hide();
    EXPECT_FALSE(registry->CheckIsView("UI_SettingMenu"));
    EXPECT_TRUE(registry->CheckIsView("UI_UserInfoMenu"));
    EXPECT_EQ(JournalScreen::Journal().back(), "hidden UI_SettingMenu");
    registry->Hide();
    EXPECT_TRUE(registry->ShownScreens().empty());
    registry->Hide();  // nothing open: nothing happens
    // One event for each screen closed, and none for the call made with nothing open.
    EXPECT_EQ(Events("screen_hidden").size(), 2u);
}

TEST_F(ScreenTest, BusyOverlayBlocksClosingTheTopButNotClosingByName) {
    registry->Show("UI_UserInfoMenu");
    registry->Show("UI_SettingMenu");
    overlay->SetActive(true);
    registry->Hide();
    EXPECT_EQ(registry->ShownScreens().size(), 2u);
    // Closing by name does not ask about the overlay, so code can still close a particular screen
    // while the player cannot.
    registry->Hide("UI_SettingMenu");
    EXPECT_EQ(registry->ShownScreens(), std::vector<std::string>{"UI_UserInfoMenu"});
    overlay->SetActive(false);
    registry->Hide();
    EXPECT_TRUE(registry->ShownScreens().empty());
}

TEST_F(ScreenTest, DisposedScreenIsMadeAnewFromItsTemplate) {
    registry->Show("UI_PopUp_Energy");
    // The Ref reads as null once its object is destroyed, which a raw pointer could not show.
    engine::Ref<GameObject> old = Screen("UI_PopUp_Energy")->GetGameObject();
    registry->Dispose("UI_PopUp_Energy");
    EXPECT_FALSE(registry->CheckIsView("UI_PopUp_Energy"));
    // The check for destruction comes after a frame has been stepped, as destruction need not
    // finish inside Dispose.
    Step();
    EXPECT_EQ(old.Get(), nullptr);
    registry->Show("UI_PopUp_Energy");
    ASSERT_NE(Screen("UI_PopUp_Energy"), nullptr);
    // A count of 1 shows a new instance; a reused one would read 2.
    EXPECT_EQ(Screen("UI_PopUp_Energy")->shown, 1);
}

TEST_F(ScreenTest, ScreenDestroyedBehindTheCacheIsForgottenThenMadeAgain) {
    registry->Show("UI_PopUp_Energy");
    registry->Hide("UI_PopUp_Energy");
    // Destroys the object directly, without telling the registry or the pool, so the pool's map
    // keeps an entry for something that no longer exists.
    GameObject::Destroy(pools->spawnPopUpList.at("UI_PopUp_Energy")->GetGameObject());
    Step();
    registry->Show("UI_PopUp_Energy");  // the cache finds its instance gone: nothing this time
    EXPECT_FALSE(registry->CheckIsView("UI_PopUp_Energy"));
    // The failed Show above removed the stale entry, so this one builds a new instance from the
    // template.
    registry->Show("UI_PopUp_Energy");
    EXPECT_TRUE(registry->CheckIsView("UI_PopUp_Energy"));
}

TEST_F(ScreenTest, NameWithoutTemplateShowsNothing) {
    for (const char* name : {"UI_NoSuchScreen", "../scenes/00_BlankLoader", ""}) {
        registry->Show(name);
        EXPECT_FALSE(registry->CheckIsView(name)) << name;
        EXPECT_EQ(registry->ShowAndReturn(name), nullptr) << name;
    }
    // A failed Show must leave no half-made state: neither an open screen, nor a back key entry,
    // nor an event.
    EXPECT_TRUE(registry->popUpBufferList.empty());
    EXPECT_TRUE(backKey->popupList.empty());
    EXPECT_TRUE(engine::EventLog::Find("screen_shown").empty());
    registry->Hide("UI_NoSuchScreen");  // closing a screen that is not open does nothing
    EXPECT_TRUE(engine::EventLog::Find("screen_hidden").empty());
}
