// The quit dialog, the guides and Tutorial 08 in the lobby, and the level-up and new-chapter dialogs that a
// clear opens in the mission, tapped as a player would.
#include "actors/Actor.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "devtools/RunnerMission.h"
#include "engine/core/Application.h"
#include "mission/MissionFlow_End.h"
#include "mission/Mission_X.h"
#include "screens/MissionDialogs.h"
#include "screens/MissionScreens.h"
#include "tests/lobby/LobbyFixture.h"

namespace {

using Dialogs = LobbyFixture;

// The quit flag has to be read as false after Cancel and before Exit is tapped. Once Exit has set
// it, a Cancel that also quit could no longer be told apart.
TEST_F(Dialogs, QuitDialogCancelKeepsThePlayerAndQuitLeaves) {
    ui->Show("UI_PopUp_GameEnd");
    ASSERT_TRUE(Tap("UI_PopUp_GameEnd", "Panel/Button_Close"));
    EXPECT_FALSE(Shown("UI_PopUp_GameEnd"));
    EXPECT_TRUE(Shown("UI_MainMenu"));
    EXPECT_FALSE(engine::Application::IsQuitting());

    ui->Show("UI_PopUp_GameEnd");
    ASSERT_TRUE(Tap("UI_PopUp_GameEnd", "Panel/Button_Exit"));
    EXPECT_TRUE(engine::Application::IsQuitting());
}

TEST_F(Dialogs, AGuideRecordsItselfEachTimeItIsShownAndClosesByItsButton) {
    const char* guides[] = {"UI_PopUp_Tutorial_StartPack_Guide", "UI_PopUp_Tutorial_Wanted_Guide",
                            "UI_PopUp_Tutorial_SpecialOperations_Guide", "UI_PopUp_Tutorial_PrisonBreaker_Guide",
                            "UI_PopUp_Tutorial_CompletedMission10_Guide"};
    // The expectation starts from whatever names the profile already holds, so the test does not
    // depend on an empty list.
    std::vector<std::string> expected = core->userSecureDataManager->GetTutorialPopUp();
    for (const char* guide : guides) {
        SCOPED_TRACE(guide);
        ui->Show(guide);
        // The whole list is compared after each showing. After the second guide it must be the
        // starting names followed by guides[0] and guides[1], so a missing, doubled or reordered
        // entry fails on the guide that caused it.
        expected.push_back(guide);
        EXPECT_EQ(core->userSecureDataManager->GetTutorialPopUp(), expected);
        EXPECT_NE(TextOf(guide, "Panel/Text_Message"), "");
        ASSERT_TRUE(Tap(guide, "Panel/Button_Close"));
        EXPECT_FALSE(Shown(guide));
    }
    // Shown again (as the developer options can), the name is listed twice.
    ui->Show(guides[0]);
    expected.push_back(guides[0]);
    EXPECT_EQ(core->userSecureDataManager->GetTutorialPopUp(), expected);
}

TEST_F(Dialogs, Tutorial08GivesTheRifleAndItsCloseLeadsToTheSniperRifleList) {
    ui->Show("UI_PlayMenu");
    ui->Show("UI_PopUp_Tutorial08");
    // Showing the dialog is enough to give the rifle. Ownership and selection are both checked
    // before any tap, so neither may depend on the close button.
    EXPECT_TRUE(core->userSecureDataManager->IsBuyWeapon("Key_SniperRifle_T0-1"));
    EXPECT_EQ(core->userSecureDataManager->GetSelectedWeapon(), "Key_SniperRifle_T0-1");
    ASSERT_TRUE(Tap("UI_PopUp_Tutorial08", "Panel/Button_Close"));
    EXPECT_TRUE(Shown("UI_ArmoryMenu_1"));
    // The close opens only the first armory screen at once. The rifle list must still be absent
    // here, which proves that it comes from a delayed step and not from the tap itself.
    EXPECT_FALSE(Shown("UI_ArmoryMenu_2"));
    Frames(6);
    EXPECT_TRUE(Shown("UI_ArmoryMenu_2"));
}

TEST_F(Dialogs, Tutorial08sWaitDoesNothingOnceTheArmoryIsClosed) {
    ui->Show("UI_PlayMenu");
    ui->Show("UI_PopUp_Tutorial08");
    ASSERT_TRUE(Tap("UI_PopUp_Tutorial08", "Panel/Button_Close"));
    // The armory is hidden before a single frame is stepped, so the delayed step is still pending
    // when its screen goes away. The six frames that follow are the same number that opens the
    // list in the test above, so the list staying absent means the step did nothing, not that it
    // was still waiting.
    ui->Hide("UI_ArmoryMenu_1");
    Frames(6);
    EXPECT_FALSE(Shown("UI_ArmoryMenu_2"));
}

// ---- in the mission ----

class ClearDialogs : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        ASSERT_TRUE(LoadMissionForChecks("Mission_00_Normal_000"));
        // The lambda tests the instance first because it is polled while the mission may not exist
        // yet. It also waits for startSteps to be filled, so the tests begin on a mission that has
        // been set up and not merely created.
        ASSERT_TRUE(StepUntil([] { return Mission_X::Instance() && !Mission_X::Instance()->startSteps.empty(); }));
        m = Mission_X::Instance();
        ui = MainCore::Instance()->uiPopUpManager;
    }
    bool Shown(const std::string& screen) const { return ui->CheckIsView(screen); }
    std::string TextOf(const std::string& screen, const std::string& path) const {
        engine::GameObject* go = ui->OpenScreen(screen);
        engine::Transform* t = go ? go->GetTransform().Find(path) : nullptr;
        engine::Text* text = t ? t->GetGameObject()->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }
    // Both pointers are borrowed and are set at the end of SetUp. If an assertion there fails, the
    // test body does not run, so the tests use them without a null check.
    Mission_X* m = nullptr;
    UIPopUpManager* ui = nullptr;
};

TEST_F(ClearDialogs, ALevelUpClearShowsLevelUpThenItsSecondPageAndTheNewChapterAbove) {
    UserSecureDataManager* progress = MainCore::Instance()->userSecureDataManager;
    progress->SetUserXp(99);  // one short of level 2
    // No shot is fired: the boss is marked dead by hand and the end flow is then asked to count.
    // The flag has to change first, because CheckAllKill is called only once.
    engine::GameObject::Find("Target_Boss")->GetComponent<Actor>()->isLive = false;
    m->B_MissionFlows_End->GetComponent<MissionFlow_End>()->CheckAllKill();
    // The page numbered 02 comes first, and 01 follows when 02 is closed.
    ASSERT_TRUE(StepUntil([this] { return Shown("UI_PopUp_LevelUP_02"); }));
    EXPECT_EQ(TextOf("UI_PopUp_LevelUP_02", "Panel/Text_Level"),
              "You reached level " + std::to_string(progress->GetUserLevel()) + ".");

    // The chapter dialog is raised while the level-up page is still open, so the front entry of
    // ShownScreens tells which one lies on top.
    m->ui_PopUp_NewCityUnlock->Show_PopUp_NewCityUnlock();
    EXPECT_EQ(ui->ShownScreens().front(), "UI_PopUp_NewCityUnlock");
    const auto chapter = MainCore::Instance()->localizationDataManager_v2->GetData("English", "ChapterName_1");
    ASSERT_TRUE(chapter.has_value());
    EXPECT_EQ(TextOf("UI_PopUp_NewCityUnlock", "Panel/Text_ChapterName"), chapter->Localization_Data);
    ASSERT_TRUE(ui->FindButton("UI_PopUp_NewCityUnlock", "Panel/Button_Close")->Click());
    EXPECT_FALSE(Shown("UI_PopUp_NewCityUnlock"));

    ASSERT_TRUE(ui->FindButton("UI_PopUp_LevelUP_02", "Panel/Button_Close_02")->Click());
    EXPECT_FALSE(Shown("UI_PopUp_LevelUP_02"));
    EXPECT_TRUE(Shown("UI_PopUp_LevelUP_01"));
    // This compares addresses, not contents: the menu's reference must be the transform of the
    // very screen that the manager opens under that name.
    EXPECT_EQ(m->ui_PopUp_LevelUP->ui_PopUp_LevelUP_01.Get(), &ui->OpenScreen("UI_PopUp_LevelUP_01")->GetTransform());
    ASSERT_TRUE(ui->FindButton("UI_PopUp_LevelUP_01", "Panel/Button_Close_01")->Click());
    EXPECT_FALSE(Shown("UI_PopUp_LevelUP_01"));
}

}  // namespace
