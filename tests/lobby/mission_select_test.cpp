// The mission selection as a player meets it in the booted lobby: the chapter carousel and its unlock
// rule, the tabs, the stage panel, the requirement check with its items and warnings, the start, the
// mode panel's random draw and the first-rifle choice of the play hub.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "content/GameAssetBundleManager.h"
#include "core/MainMenu.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/DataModeProgress.h"
#include "core/data/GameDataManager.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "lobby/Chapter_X.h"
#include "armory/ArmoryNotices.h"
#include "lobby/Item_StageRecommended.h"
#include "lobby/UI_MissionMenu.h"
#include "lobby/UI_MissionMenu_Button_MissionStart.h"
#include "lobby/UI_MissionMenu_SideMenu_Mode.h"
#include "lobby/UI_SelectionReward.h"
#include "mission/MissionLoadManager.h"
#include "range/Button_ShootingRange.h"
#include "screens/ModeMissionDraw.h"
#include "tests/lobby/LobbyFixture.h"

using GameDefine::MissionType;
using GameDefine::NeedAbilityType;

namespace {

// Adds the stored progress, the saved settings and the current selection to the lobby fixture.
// Most tests first write progress or settings, then open the menu, which restores the selection
// from them, and finally read the panels or the logged events. Chapters, stages and levels count
// from 0 here, while the screen counts from 1.
class MissionSelect : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        progress = core->userSecureDataManager;
        settings = core->gameDataManager;
        // The load manager hangs on the main menu's scene object, so it can be fetched only once
        // the base SetUp has reached the lobby.
        selection = MainMenu::Instance()->missionLoadManager.Get();
    }
    // Showing the menu restores the last selection from the settings again even if it is already
    // up; some tests call this twice for that reason.
    UI_MissionMenu* Open() {
        ui->Show("UI_MissionMenu");
        return ui->Get<UI_MissionMenu>("UI_MissionMenu");
    }
    // These overloads ask whether the object is really visible, so a hidden parent counts as
    // hidden too, and so does a null reference.
    static bool Active(const engine::Component* c) { return c && c->GetGameObject()->ActiveInHierarchy(); }
    static bool Active(const engine::Ref<engine::GameObject>& g) { return g && g->ActiveInHierarchy(); }
    static std::string Text(const engine::Ref<engine::Text>& t) { return t ? t->GetText() : "<none>"; }
    // Reads the items in display order from the container's children. Each child is expected to
    // carry an Item_StageRecommended.
    std::vector<NeedAbilityType> ItemOrder(UI_MissionMenu_SideMenu& panel) {
        std::vector<NeedAbilityType> order;
        for (engine::Transform* child : panel.ItemContainer()->Children())
            order.push_back(child->GetGameObject()->GetComponent<Item_StageRecommended>()->needAbilityType);
        return order;
    }
    // The panel's row with changed requirements, written to the table too: a warning dialog judges the
    // stage afresh from the table.
    void UseStageRow(UI_MissionMenu_SideMenu& panel, const DataMission& row) {
        const std::string key = "Chapter0_Mode0";
        // The stored row is parsed and only the requirement columns are replaced, so gold, energy
        // and the other columns of the stage keep their values.
        nlohmann::json table = nlohmann::json::parse(*core->balanceDataManager_v2->GetData(key));
        const std::pair<const char*, const DataMission::Column*> columns[] = {
            {"Ability_MaxTier", &row.Ability_MaxTier},       {"Ability_WeaponType", &row.Ability_WeaponType},
            {"Ability_WeaponType2", &row.Ability_WeaponType2}, {"Ability_WeaponType3", &row.Ability_WeaponType3},
            {"Ability_Attack", &row.Ability_Attack},         {"Ability_Range", &row.Ability_Range},
            {"Ability_Stability", &row.Ability_Stability},   {"Ability_MaxZoom", &row.Ability_MaxZoom},
            {"Ability_ClipSize", &row.Ability_ClipSize},     {"Ability_ReloadTime", &row.Ability_ReloadTime}};
        for (const auto& [name, column] : columns) {
            // An empty column is removed from the table, not written as null, so the table and the
            // panel's copy agree on which requirements exist.
            if (*column) table[name] = **column;
            else table.erase(name);
        }
        core->balanceDataManager_v2->SetData(key, table.dump());
        // The panel checks its own copy, so changing the table alone would leave its verdicts as
        // they were.
        panel.currentDataMission = row;
    }
    // Gives a null JSON value when no such event was logged, so a comparison with the expected
    // fields fails without reading past an empty list.
    nlohmann::json LastEvent(const std::string& name) {
        auto found = engine::EventLog::Find(name);
        return found.empty() ? nlohmann::json() : found.back().fields;
    }

    UserSecureDataManager* progress = nullptr;
    GameDataManager* settings = nullptr;
    MissionLoadManager* selection = nullptr;
};

// Which tabs a page shows, in the order Normal, Special, PrisonEscape, Wanted, MultiKill, ShootingRange.
struct UnlockRow {
    const char* name;
    int chapter;
    int normalStage0;     // highest cleared Normal stage of chapter 0
    int specialChapter;   // highest cleared Special chapter
    bool pvp;
    bool open;
    bool tabs[6];
};

TEST_F(MissionSelect, TheUnlockRuleOpensChaptersBySpecialClearsAndTabsByChapterZerosProgress) {
    // The tabs follow chapter 0's Normal progress on every page: index 3 adds Wanted, index 4 adds
    // Special, PrisonEscape and MultiKill, and the range also needs PvP. The chapter itself must
    // be open first, so chapter 1 with index 9 and PvP but no Special clear shows no tab at all.
    const UnlockRow rows[] = {
        {"new player", 0, -1, -1, false, true, {true, false, false, false, false, false}},
        {"stage 3 shows Wanted", 0, 2, -1, false, true, {true, false, false, false, false, false}},
        {"stage 4 cleared: Wanted", 0, 3, -1, false, true, {true, false, false, true, false, false}},
        {"stage 5 cleared: every mode", 0, 4, -1, false, true, {true, true, true, true, true, false}},
        {"PvP adds the range", 0, 4, -1, true, true, {true, true, true, true, true, true}},
        {"chapter 1 covered without Special 0", 1, 9, -1, true, false, {false, false, false, false, false, false}},
        {"chapter 1 opens with Special 0", 1, 9, 0, true, true, {true, true, true, true, true, true}},
        {"chapter 1 reads chapter 0's progress", 1, 2, 0, false, true, {true, false, false, false, false, false}},
        {"coming-soon page", 2, 9, 5, true, false, {false, false, false, false, false, false}},
    };
    UI_MissionMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Progress only grows, so without the reset a row would inherit the stages cleared by the
        // one before.
        progress->ResetAllData();
        if (r.normalStage0 >= 0) progress->SetUserMaxStage(MissionType::Normal, 0, r.normalStage0);
        if (r.specialChapter >= 0) progress->SetMaxClearChapter(MissionType::Special, r.specialChapter);
        progress->SetUserMode(r.pvp ? GameDefine::UserMode::PvP : GameDefine::UserMode::Normal);
        // The call does more than answer: it also updates the cover and the tabs of the page,
        // which the checks below read. It must therefore come before them.
        EXPECT_EQ(menu->CheckClearChapter(r.chapter), r.open);
        EXPECT_EQ(Active(menu->notOpenTheme), !r.open);
        Chapter_X* page = menu->ChapterPage(r.chapter);
        ASSERT_NE(page, nullptr);
        const engine::Component* tabs[] = {page->button_Mission.Get(),     page->button_SpecialMission.Get(),
                                           page->button_PrisonEscapeMode.Get(), page->button_WantedMode.Get(),
                                           page->button_MultiKillMode.Get(), page->button_ShootingRange.Get()};
        // A tab the page does not have is null and counts as not shown.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(tabs[i] && tabs[i]->GetGameObject()->ActiveSelf(), r.tabs[i]) << "tab " << i;
    }
}

TEST_F(MissionSelect, TheArrowsReachTheComingSoonPageWhichShowsNoCoverTabsOrPanel) {
    // Clearing Special in chapter 0 is what opens chapter 1; without it the right arrow would lead
    // to a covered page.
    progress->SetMaxClearChapter(MissionType::Special, 0);
    UI_MissionMenu* menu = Open();
    UI_MissionMenu_ThemeNumber* title = menu->ui_MissionMenu_ThemeNumber.Get();
    EXPECT_TRUE(Active(title->button_Left_off));
    EXPECT_EQ(core->gameAssetBundleManager->lastLoad_DownloadStart_Chapter, "chapter_0");
    ASSERT_TRUE(Tap("UI_MissionMenu", "ThemeNumber/Button_Right_On"));
    EXPECT_EQ(selection->currentChapter, 1);
    EXPECT_EQ(settings->GetLastSelectChapter(), 1);
    // An open chapter's content is fetched behind the download overlay.
    EXPECT_EQ(core->gameAssetBundleManager->lastLoad_DownloadStart_Chapter, "chapter_1");
    ASSERT_TRUE(StepUntil([this] { return !ui->IsBusyOverlayVisible(); }));
    // Moving onto the page that has no stages is normal navigation: no error is logged.
    testing::internal::CaptureStderr();
    // The result is kept and asserted only after the captured output has been fetched. An ASSERT
    // placed here could leave the test while stderr is still being captured.
    const bool tapped = Tap("UI_MissionMenu", "ThemeNumber/Button_Right_On");
    Frames(10);  // the animated page turn comes to rest on the coming-soon page
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("[error]"), std::string::npos);
    ASSERT_TRUE(tapped);
    // The page after the last real chapter has the index maxChapter. It becomes the current
    // chapter but is not saved, so the stored choice stays at 1 and the menu never reopens on a
    // page without stages.
    EXPECT_EQ(selection->currentChapter, selection->maxChapter);
    EXPECT_EQ(settings->GetLastSelectChapter(), 1);
    EXPECT_FALSE(Active(menu->notOpenTheme));
    EXPECT_FALSE(Active(title->button_Right_on));
    EXPECT_TRUE(Active(title->button_Right_off));
    EXPECT_FALSE(Active(menu->ui_MissionMenu_SideMenu.Get()));
    EXPECT_EQ(Text(title->chapterText), "Coming soon");
    EXPECT_EQ(menu->themeSlide->SelectedPageObject()->Name(), "Chapter_2");
    ASSERT_TRUE(Tap("UI_MissionMenu", "ThemeNumber/Button_Left_On"));
    EXPECT_EQ(selection->currentChapter, 1);
    // Going back to a chapter with stages must bring the panel back, which the coming-soon page
    // had hidden.
    EXPECT_TRUE(Active(menu->ui_MissionMenu_SideMenu.Get()));
}

TEST_F(MissionSelect, TheLastChoicesComeBackAndEveryChangeIsSaved) {
    // Stage index 5 is cleared, so the saved level 4 lies within the opened stages and is restored
    // unchanged.
    progress->SetUserMaxStage(MissionType::Normal, 0, 5);
    settings->SetLastSelectChapter(0);
    settings->SetLastSelectMissionType(0, MissionType::Normal);
    settings->SetLastSelectLevel(0, MissionType::Normal, 4);
    UI_MissionMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(selection->currentChapter, 0);
    EXPECT_EQ(selection->currentMissionType, MissionType::Normal);
    EXPECT_EQ(selection->currentLevel, 4);
    // The plain SideMenu reference points at the panel of the selected tab, so it changes with the
    // mission type.
    EXPECT_EQ(menu->ui_MissionMenu_SideMenu.Get(), menu->ui_MissionMenu_SideMenu_Normal.Get());
    // Level 4 is the fifth of ten stages, hence "5/10".
    EXPECT_EQ(Text(menu->ui_MissionMenu_SideMenu_Normal->stageText), "5/10");
    EXPECT_EQ(LastEvent("mission_selection"),
              (nlohmann::json{{"chapter", 0}, {"missionType", "Normal"}, {"level", 4}, {"open", true}}));
    // The restore's own jump was reported and ignored; the next report is handled.
    EXPECT_FALSE(menu->themeSlideTrigger);

    // A tap on a tab does three things together: it saves the type for this chapter, switches the
    // current panel and moves the selected mark from one tab to the other.
    ASSERT_TRUE(Tap("UI_MissionMenu", "ThemeSlide/Content/Chapter_0/Button_WantedMode"));
    EXPECT_EQ(settings->GetLastSelectMissionType(0), MissionType::Wanted);
    EXPECT_EQ(menu->ui_MissionMenu_SideMenu.Get(), menu->ui_MissionMenu_SideModeMenu_Wanted.Get());
    EXPECT_TRUE(menu->ChapterPage(0)->button_WantedMode->buttonYes->ActiveSelf());
    EXPECT_FALSE(menu->ChapterPage(0)->button_Mission->buttonYes->ActiveSelf());

    ASSERT_TRUE(Tap("UI_MissionMenu", "ThemeSlide/Content/Chapter_0/Button_Mission"));
    ASSERT_TRUE(Tap("UI_MissionMenu", "SideMenu_Normal/Button_Left_On"));
    // One step left from the restored level 4. The level is saved per chapter and mission type, so
    // the visit to Wanted has not touched it.
    EXPECT_EQ(settings->GetLastSelectLevel(0, MissionType::Normal), 3);

    // A swipe to the covered chapter 1 saves nothing; back on chapter 0 the selection is as it was.
    menu->themeSlide->GoToPage(1, true);
    // The swipe moves the current chapter at once, but the saved one follows only for an open
    // chapter. Reopening the menu here would lead back to chapter 0.
    EXPECT_EQ(selection->currentChapter, 1);
    EXPECT_EQ(settings->GetLastSelectChapter(), 0);
    EXPECT_FALSE(LastEvent("mission_selection")["open"].get<bool>());
    EXPECT_TRUE(Active(menu->notOpenTheme));
    menu->themeSlide->GoToPage(0, true);
    EXPECT_EQ(selection->currentChapter, 0);
    EXPECT_EQ(selection->currentLevel, 3);
    EXPECT_FALSE(Active(menu->notOpenTheme));

    // Hidden and shown again: the first report after each is ignored.
    ui->Hide("UI_MissionMenu");
    // The flag is set again on hiding, because the next restore moves the carousel itself and that
    // report must not be taken for a swipe.
    EXPECT_TRUE(menu->themeSlideTrigger);
    EXPECT_TRUE(ui->CheckIsView("UI_PlayMenu"));
}

TEST_F(MissionSelect, ARestoredLevelNeverPassesTheFirstUnclearedStage) {
    // Settings outlive a sign-out: a stored stage 7 with only stage 1 cleared opens stage 2.
    progress->SetUserMaxStage(MissionType::Normal, 0, 1);
    settings->SetLastSelectLevel(0, MissionType::Normal, 7);
    Open();
    // With index 1 cleared the first uncleared stage is 2, so the stored 7 is cut to 2, and the
    // corrected value is written back to the settings.
    EXPECT_EQ(selection->currentLevel, 2);
    EXPECT_EQ(settings->GetLastSelectLevel(0, MissionType::Normal), 2);
    // A stored level below the first stage is raised to 0.
    settings->SetLastSelectLevel(0, MissionType::Normal, -3);
    Open();
    EXPECT_EQ(selection->currentLevel, 0);
}

TEST_F(MissionSelect, TheFirstRunsPlayStartsNoStageTheStoredSettingsNameBeyondTheOpenedOnes) {
    // A new player on a device whose settings name stage 4 of an earlier account.
    settings->SetLastSelectLevel(0, MissionType::Normal, 3);
    // The main menu scene is loaded again so that its play button acts on the settings written
    // just above.
    core->gameSceneManager->LoadScene("04_MainMenu");
    ASSERT_TRUE(StepUntil([this] { return Shown("UI_MainMenu") && !ui->IsBusyOverlayVisible(); }));
    ASSERT_TRUE(Tap("UI_MainMenu", "Button_Play"));
    // The stored index 3 would mean scene 003. With nothing cleared, the first stage is loaded
    // instead.
    EXPECT_TRUE(StepUntil([] { return engine::SceneManager::IsLoaded("Mission_00_Normal_000"); }));
}

// A stage index, the highest cleared index (-1 for none) and what the panel must show for that
// pair.
struct ArrowRow {
    const char* name;
    int level, cleared;
    bool left, right, clearLabel, firstClear;
};

TEST_F(MissionSelect, TheStagePanelsArrowsLabelAndRewardsFollowTheProgress) {
    // Left needs a level above 0. Right needs the shown stage to be cleared and not the last one:
    // level 2 with 4 cleared may go on, level 3 with 2 cleared may not, and level 9 has nothing
    // after it. The clear label and the first-clear reward exclude each other.
    const ArrowRow rows[] = {
        {"stage 0, nothing cleared", 0, -1, false, false, false, true},
        {"first uncleared stage", 3, 2, true, false, false, true},
        {"stage 0 with stages cleared", 0, 4, false, true, true, false},
        {"a middle stage cleared", 2, 4, true, true, true, false},
        {"the last stage cleared", 9, 9, true, false, true, false},
    };
    UI_MissionMenu* menu = Open();
    UI_MissionMenu_SideMenu* panel = menu->ui_MissionMenu_SideMenu_Normal.Get();
    ASSERT_NE(panel, nullptr);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        progress->ResetAllData();
        if (r.cleared >= 0) progress->SetUserMaxStage(MissionType::Normal, 0, r.cleared);
        menu->SetLevel(r.level);
        EXPECT_EQ(Active(panel->button_Left_on), r.left);
        // Each arrow is a pair of objects for its usable and its greyed form, and exactly one of
        // the two may be visible.
        EXPECT_EQ(Active(panel->button_Left_off), !r.left);
        EXPECT_EQ(Active(panel->button_Right_on), r.right);
        EXPECT_EQ(Active(panel->button_Right_off), !r.right);
        EXPECT_EQ(Active(panel->clearText.Get()), r.clearLabel);
        const DataMission& row = *panel->currentDataMission;
        // An uncleared stage promises the first-clear gold, a cleared one the smaller set of
        // repeat rewards from GetGold; both columns are indexed by the level.
        const std::string gold = (r.firstClear ? *row.FirstGold : *row.GetGold)[static_cast<size_t>(r.level)];
        EXPECT_EQ(Text(panel->rewardGoldText), gold);
        EXPECT_EQ(Active(panel->rewardExpText.Get()), r.firstClear);
        // Right does nothing on an uncleared stage.
        panel->Click_Stage_Right();
        EXPECT_EQ(selection->currentLevel, r.right ? r.level + 1 : r.level);
    }
}

// The requirements written into the stage's row, then the verdicts expected in the order they are
// checked and the items in the order they are shown. A null type2 leaves that column out.
struct VerdictRow {
    const char* name;
    const char* tier;
    const char* type;
    const char* type2;
    const char* attack;
    const char* reload;
    std::vector<NeedAbilityType> verdicts;
    std::vector<NeedAbilityType> items;
};

TEST_F(MissionSelect, ATierAboveTheOpenedOnesPassesOnlyTheStageOfThatTier) {
    UI_MissionMenu* menu = Open();
    UI_MissionMenu_SideMenu* panel = menu->ui_MissionMenu_SideMenu_Normal.Get();
    const auto at = static_cast<size_t>(selection->currentLevel);
    // The equipped rifle is of tier 1, which a new player has not opened yet.
    progress->SetSelectedWeapon("Key_SniperRifle_T1-0");
    // A tier 0 stage refuses the rifle and a tier 1 stage accepts it. Once Special 0 is cleared,
    // tier 1 is open and the tier 0 stage accepts it too. That row must stay last, because the
    // clear is never taken back.
    const struct {
        const char* tier;
        int specialCleared;
        NeedAbilityType verdict;
    } rows[] = {{"0", -1, NeedAbilityType::Ability_MaxTier_No},
                {"1", -1, NeedAbilityType::Ability_MaxTier_Yes},
                {"0", 0, NeedAbilityType::Ability_MaxTier_Yes}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.tier);
        if (r.specialCleared >= 0) progress->SetMaxClearChapter(MissionType::Special, r.specialCleared);
        DataMission row = *panel->currentDataMission;
        (*row.Ability_MaxTier)[at] = r.tier;
        UseStageRow(*panel, row);
        panel->CheckNeedAbility(0, MissionType::Normal, selection->currentLevel);
        // The tier is judged first, so its verdict is at the front of the list.
        EXPECT_EQ(panel->needAbilityTypeList.front(), r.verdict);
    }
}

TEST_F(MissionSelect, TheCheckJudgesEqualityAsMetAndListsFailedItemsFirst) {
    using N = NeedAbilityType;
    // The starter rifle: tier 0, type 1, attack 100, reload 2.5.
    const VerdictRow rows[] = {
        {"equal attack and reload meet", "0", "1", nullptr, "100", "2.5",
         {N::Ability_MaxTier_Yes, N::Ability_WeaponType_Yes, N::Ability_Attack_Yes, N::Ability_ReloadTime_Yes},
         {N::Ability_MaxTier_Yes, N::Ability_WeaponType_Yes, N::Ability_Attack_Yes, N::Ability_ReloadTime_Yes}},
        {"0 adds nothing", "0", "0", nullptr, "0", "-1", {N::Ability_MaxTier_Yes, N::Ability_WeaponType_Yes},
         {N::Ability_MaxTier_Yes}},
        {"type in the second array", "0", "2", "1", "0", "0", {N::Ability_MaxTier_Yes, N::Ability_WeaponType_Yes},
         {N::Ability_MaxTier_Yes, N::Ability_WeaponType_Yes, N::Ability_WeaponType_Yes}},
        {"failed first", "0", "2", nullptr, "100.5", "2.4",
         {N::Ability_MaxTier_Yes, N::Ability_WeaponType_No, N::Ability_Attack_No, N::Ability_ReloadTime_No},
         {N::Ability_WeaponType_No, N::Ability_Attack_No, N::Ability_ReloadTime_No, N::Ability_MaxTier_Yes}},
    };
    UI_MissionMenu* menu = Open();
    UI_MissionMenu_SideMenu* panel = menu->ui_MissionMenu_SideMenu_Normal.Get();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        DataMission row = *panel->currentDataMission;
        const int level = selection->currentLevel;
        // A column the shipped row lacks is created with ten entries of "0", one per stage, before
        // the current level's entry is replaced.
        auto set = [&](DataMission::Column& c, const char* v) {
            if (!c) c = std::vector<std::string>(10, "0");
            (*c)[static_cast<size_t>(level)] = v;
        };
        set(row.Ability_MaxTier, r.tier);
        set(row.Ability_WeaponType, r.type);
        // The row is copied from the panel, which still holds the previous case's requirements, so
        // an optional second type has to be removed before it is set again.
        row.Ability_WeaponType2.reset();
        if (r.type2) set(row.Ability_WeaponType2, r.type2);
        set(row.Ability_Attack, r.attack);
        set(row.Ability_Range, "0");
        set(row.Ability_MaxZoom, "0");
        set(row.Ability_ReloadTime, r.reload);
        UseStageRow(*panel, row);
        panel->CheckNeedAbility(0, MissionType::Normal, level);
        // The verdicts keep the order of checking. Only the items are sorted, with the failed ones
        // moved to the front so that the player sees them first.
        EXPECT_EQ(panel->needAbilityTypeList, r.verdicts);
        panel->AddNeedAbility(0, MissionType::Normal, level, panel->ItemContainer());
        EXPECT_EQ(ItemOrder(*panel), r.items);
        // The container is widened by 80 for each item, so four items make 320. Items left over
        // from the previous row would show up here.
        EXPECT_EQ(engine::RectTransform::Of(panel->ItemContainer()->GetGameObject())->sizeDelta.x, 80.0f * r.items.size());
        EXPECT_EQ(LastEvent("requirements")["verdicts"].size(), r.verdicts.size());
    }
}

// An equipped weapon, the owned ones and a stage's requirements, with the warning dialog, the
// proposed weapon and the gun type that the first failed item must choose.
struct DialogRow {
    const char* name;
    MissionType type;
    const char* equipped;
    std::vector<const char*> owned;  // besides the starter, in buying order
    const char* tier;
    const char* weaponType;
    const char* attack;
    const char* dialog;
    const char* weaponKey;
    GameDefine::GunType gunType;
};

TEST_F(MissionSelect, AFailedItemPicksTheDialogByTheOwnedWeapons) {
    using G = GameDefine::GunType;
    constexpr const char* kStarter = "Key_SniperRifle_T0-1";  // attack 100, 139 fully upgraded
    // Weapons that meet the stage now come before upgrades: at attack 120 the starter could reach
    // it with its 139, yet the owned T0-5 is proposed. At 135 only an upgrade helps, so the
    // starter is named. At 150 the starter falls short, and of the two owned rifles that can get
    // there the one bought last is taken. Special stages use other dialogs for the same cases.
    const DialogRow rows[] = {
        {"an owned rifle meets it now", MissionType::Normal, kStarter, {"Key_SniperRifle_T0-6"}, "0", "1", "140",
         "UI_PopUp_MissionWarning_Armory_WeaponEquipment", "Key_SniperRifle_T0-6", G::SniperRifle},
        {"the first owned match", MissionType::Normal, kStarter, {"Key_SniperRifle_T0-5", "Key_SniperRifle_T0-6"}, "0", "1",
         "120", "UI_PopUp_MissionWarning_Armory_WeaponEquipment", "Key_SniperRifle_T0-5", G::SniperRifle},
        {"the equipped rifle gets there upgraded", MissionType::Normal, kStarter, {}, "0", "1", "135",
         "UI_PopUp_MissionWarning_Upgrade", kStarter, G::SniperRifle},
        {"else the last owned one that does", MissionType::Normal, kStarter, {"Key_SniperRifle_T0-2", "Key_SniperRifle_T0-3"},
         "0", "1", "150", "UI_PopUp_MissionWarning_Upgrade", "Key_SniperRifle_T0-3", G::SniperRifle},
        {"nothing gets there", MissionType::Normal, kStarter, {}, "0", "1", "100000", "UI_PopUp_MissionWarning_Armory", "",
         G::None},
        {"special, upgradable", MissionType::Special, kStarter, {}, "0", "1", "135", "UI_PopUp_MissionWarning_Upgrade_Armory",
         kStarter, G::SniperRifle},
        {"special, nothing gets there", MissionType::Special, kStarter, {}, "0", "1", "100000",
         "UI_PopUp_MissionWarning_Armory_CanNotPlay", "", G::None},
        {"another gun type", MissionType::Normal, kStarter, {}, "0", "2", "0", "UI_PopUp_MissionWarning_Armory_CanNotPlay", "",
         G::AssaultRifle},
        {"a tier above the opened ones", MissionType::Normal, "Key_SniperRifle_T1-0", {}, "0", "1", "0",
         "UI_PopUp_MissionWarning_Armory_WeaponEquipment", kStarter, G::SniperRifle},
    };
    UI_MissionMenu* menu = Open();
    UI_MissionMenu_SideMenu* panel = menu->ui_MissionMenu_SideMenu_Normal.Get();
    const int level = selection->currentLevel;
    // Kept as a copy because UseStageRow overwrites the panel's row; each case then starts from
    // the shipped values.
    const DataMission shipped = *panel->currentDataMission;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        progress->ResetAllData();
        // The buying order matters, since two of the cases are decided by which owned weapon comes
        // first or last.
        for (const char* key : r.owned) progress->AddBuyWeaponList(key);
        progress->SetSelectedWeapon(r.equipped);
        // The dialog depends on the selected mission type, so Special is set here although the
        // Normal panel supplies the items.
        selection->currentMissionType = r.type;
        DataMission row = shipped;
        const auto at = static_cast<size_t>(level);
        (*row.Ability_MaxTier)[at] = r.tier;
        (*row.Ability_WeaponType)[at] = r.weaponType;
        (*row.Ability_Attack)[at] = r.attack;
        (*row.Ability_Range)[at] = "0";
        (*row.Ability_MaxZoom)[at] = "0";
        (*row.Ability_ReloadTime)[at] = "0";
        UseStageRow(*panel, row);
        panel->CheckNeedAbility(0, r.type, level);
        panel->AddNeedAbility(0, r.type, level, panel->ItemContainer());
        // Takes the first failed item in display order, as its dialog is the first one the player
        // would meet.
        Item_StageRecommended* failed = nullptr;
        for (engine::Transform* child : panel->ItemContainer()->Children())
            if (auto* item = child->GetGameObject()->GetComponent<Item_StageRecommended>();
                !failed && UI_MissionMenu_SideMenu::IsNo(item->needAbilityType))
                failed = item;
        ASSERT_NE(failed, nullptr);
        // The choice also fills weaponKey and tempGunType on the item, so it has to run before
        // these two are read.
        EXPECT_EQ(failed->ChooseDialog(), r.dialog);
        EXPECT_EQ(failed->weaponKey, r.weaponKey);
        EXPECT_EQ(failed->tempGunType, r.gunType);
    }
}

// The check and the search differ on equal reload: the check accepts 2.5 for a required 2.5, while
// the search for a weapon to propose wants a faster one and finds none.
TEST_F(MissionSelect, TheSearchesProposeNoWeaponWhoseReloadOnlyEqualsTheRequirement) {
    UI_MissionMenu* menu = Open();
    UI_MissionMenu_SideMenu* panel = menu->ui_MissionMenu_SideMenu_Normal.Get();
    const auto at = static_cast<size_t>(selection->currentLevel);
    DataMission row = *panel->currentDataMission;
    (*row.Ability_Attack)[at] = "0";
    (*row.Ability_ReloadTime)[at] = "2.5";  // the starter's reload
    UseStageRow(*panel, row);
    panel->CheckNeedAbility(0, MissionType::Normal, selection->currentLevel);
    panel->AddNeedAbility(0, MissionType::Normal, selection->currentLevel, panel->ItemContainer());
    EXPECT_EQ(panel->needAbilityTypeList.back(), NeedAbilityType::Ability_ReloadTime_Yes);
    auto* item = panel->ItemContainer()->GetChild(0)->GetGameObject()->GetComponent<Item_StageRecommended>();
    // The starter is the only owned rifle and its reload equals the requirement, so the search
    // returns an empty key.
    EXPECT_TRUE(item->GetWeapon_OptimalAbility().empty());

    // The start presses every failed item, in order, and stops.
    (*row.Ability_Attack)[at] = "100000";
    (*row.Ability_ReloadTime)[at] = "1";
    UseStageRow(*panel, row);
    // Both steps have to be repeated after the row changes: the first renews the verdicts and the
    // second builds the items that the start goes through.
    panel->CheckNeedAbility(0, MissionType::Normal, selection->currentLevel);
    panel->AddNeedAbility(0, MissionType::Normal, selection->currentLevel, panel->ItemContainer());
    EXPECT_FALSE(panel->CheckGameStart());
    const auto warnings = engine::EventLog::Find("mission_warning");
    // Attack 100000 and reload 1 are both out of the starter's reach, so each failed item logs its
    // own warning and the start is refused.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].fields["requirement"], "Ability_Attack_No");
    EXPECT_EQ(warnings[1].fields["requirement"], "Ability_ReloadTime_No");
}

TEST_F(MissionSelect, TheStartPaysTheEnergyOrOpensTheEnergyDialog) {
    progress->SetUserMaxStage(MissionType::Normal, 0, 2);
    settings->SetLastSelectLevel(0, MissionType::Normal, 2);
    UI_MissionMenu* menu = Open();
    ASSERT_EQ(selection->currentLevel, 2);
    UI_MissionMenu_Button_MissionStart* start = menu->ui_MissionMenu_Button_MissionStart.Get();
    // The cost is stored per stage as text; index 2 is the level asserted just above.
    const int cost = std::stoi((*menu->ui_MissionMenu_SideMenu->currentDataMission->UseEnergy)[2]);
    ASSERT_GT(cost, 0);
    // One below the cost is the largest amount that must still be refused. The refusal leaves the
    // energy alone and opens the dialog.
    progress->SetUserEnergy(cost - 1);
    EXPECT_FALSE(start->GameStart());
    EXPECT_TRUE(ui->CheckIsView("UI_PopUp_Energy"));
    EXPECT_EQ(progress->GetUserEnergy(), cost - 1);
    ui->Hide("UI_PopUp_Energy");

    // An amount equal to the cost is enough and leaves 0, and only then is the scene loaded.
    progress->SetUserEnergy(cost);
    ASSERT_TRUE(Tap("UI_MissionMenu", "SideMenu_Normal/Button_MissionStart"));
    EXPECT_EQ(progress->GetUserEnergy(), 0);
    EXPECT_TRUE(StepUntil([] { return engine::SceneManager::IsLoaded("Mission_00_Normal_002"); }));
}

TEST_F(MissionSelect, AStageThatCannotLoadPaysNothingAndStaysInTheLobby) {
    // A stored last stage whose scene is broken, as a damaged content package would leave it.
    const int source = engine::SceneManager::AddDocumentSource([](const std::string& key) -> std::optional<nlohmann::json> {
        // The empty array replaces only this scene's document. For every other key nullopt lets
        // the usual sources answer, so the lobby keeps working.
        if (key == "scenes/Mission_00_Normal_009") return nlohmann::json::array();
        return std::nullopt;
    });
    progress->SetUserMaxStage(MissionType::Normal, 0, 9);
    settings->SetLastSelectLevel(0, MissionType::Normal, 9);
    UI_MissionMenu* menu = Open();
    ASSERT_EQ(selection->currentLevel, 9);
    progress->SetUserEnergy(10);
    // With no verdicts left, the requirement check cannot refuse the start, so the refusal below
    // comes from the scene that does not load.
    menu->ui_MissionMenu_SideMenu->needAbilityTypeList.clear();
    EXPECT_FALSE(menu->ui_MissionMenu_Button_MissionStart->GameStart());
    // The energy must be untouched, which means the stage is checked before anything is paid.
    EXPECT_EQ(progress->GetUserEnergy(), 10);
    EXPECT_TRUE(ui->CheckIsView("UI_PopUp_StageUnavailable"));
    EXPECT_TRUE(ui->CheckIsView("UI_MissionMenu"));
    EXPECT_EQ(LastEvent("stage_unavailable")["scene"], "Mission_00_Normal_009");
    // A scene change could take effect some frames later, so a few are stepped before the lobby is
    // checked.
    Frames(5);
    EXPECT_TRUE(engine::SceneManager::IsLoaded("04_MainMenu"));
    ASSERT_TRUE(Tap("UI_PopUp_StageUnavailable", "Panel/Button_OK"));
    EXPECT_FALSE(ui->CheckIsView("UI_PopUp_StageUnavailable"));
    // Sources are registered in static state, so this one would otherwise still answer for the
    // scene in later tests.
    engine::SceneManager::RemoveDocumentSource(source);
}

TEST_F(MissionSelect, TheDrawNeverRepeatsAndKeepsThePositions) {
    // A fixed seed makes the draws the same in each run, so the comparison of counts below cannot
    // fail by chance.
    engine::Random random(7);
    // With a single entry there is nothing else to draw, so the old index is allowed to come back;
    // with two entries the draw simply alternates.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(modedraw::Pick(random, 1, 0), 0);
    for (int old : {0, 1}) EXPECT_EQ(modedraw::Pick(random, 2, old), 1 - old);
    std::vector<int> seen(3, 0);
    // The old index is 2, so it must never come out. Of about 300 draws, some 200 should give 0
    // and 100 give 1, since a drawn 2 is turned into 0.
    for (int i = 0; i < 300; ++i) ++seen[static_cast<size_t>(modedraw::Pick(random, 3, 2))];
    EXPECT_EQ(seen[2], 0);
    EXPECT_GT(seen[0], seen[1]);  // a drawn 2 becomes 0: twice as likely

    const DataModeProgress previous(1, 0, 4, 5, 6, 2, 3, GameDefine::GamePlayState::Fail, 6);
    // A draw picks another mission and sets the state back to Ready, but keeps the spawn and
    // position indexes 4, 5 and 6. The name and location indexes go back to 0.
    const DataModeProgress next = modedraw::Draw(random, previous, 0, MissionType::PrisonEscape);
    EXPECT_EQ(next.GamePlayState, GameDefine::GamePlayState::Ready);
    EXPECT_EQ(next.ModeCount, 8);
    EXPECT_NE(next.MissionInfoIndex, 1);
    EXPECT_EQ(std::make_tuple(next.SpawnDataIndex, next.PlayerPositionIndex, next.TargetPositionIndex), std::make_tuple(4, 5, 6));
    EXPECT_EQ(std::make_pair(next.TargetNameLocalizationIndex, next.TargetLocationLocalizationIndex), std::make_pair(0, 0));
    // The draw also stores the new record and logs it, so the caller does not have to save it.
    EXPECT_EQ(progress->GetModeProgressData(0, MissionType::PrisonEscape).ModeCount, 8);
    EXPECT_EQ(LastEvent("mode_progress")["count"], 8);
}

TEST_F(MissionSelect, TheModePanelShowsAFreshRecordUndrawnAndRedrawsOnlyAFinishedOne) {
    // Index 3 cleared is the least progress that shows the Wanted tab tapped below.
    progress->SetUserMaxStage(MissionType::Normal, 0, 3);
    UI_MissionMenu* menu = Open();
    ASSERT_TRUE(Tap("UI_MissionMenu", "ThemeSlide/Content/Chapter_0/Button_WantedMode"));
    UI_MissionMenu_SideMenu_Mode* panel = menu->ui_MissionMenu_SideModeMenu_Wanted.Get();
    EXPECT_EQ(Text(panel->stageText), "#1");
    EXPECT_EQ(progress->GetModeProgressData(0, MissionType::Wanted).GamePlayState, GameDefine::GamePlayState::Ready);

    // The rows build on one another. Play and Ready keep the mission and its number, while Fail
    // and Success count as finished and bring a new one: #1, #2, #2, #3.
    const struct {
        GameDefine::GamePlayState state;
        const char* shown;
    } rows[] = {{GameDefine::GamePlayState::Play, "#1"},
                {GameDefine::GamePlayState::Fail, "#2"},
                {GameDefine::GamePlayState::Ready, "#2"},
                {GameDefine::GamePlayState::Success, "#3"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.shown);
        progress->SetPlayStateModeProgressData(0, MissionType::Wanted, r.state);
        // Setting the level makes the panel read its record again. The 0 passed in is not what
        // counts, as the current level is taken from the stored MissionDataIndex.
        menu->SetLevel(0);
        EXPECT_EQ(Text(panel->stageText), r.shown);
        const DataModeProgress stored = progress->GetModeProgressData(0, MissionType::Wanted);
        EXPECT_EQ(selection->currentLevel, stored.MissionDataIndex);
    }
    // A record from a longer table is drawn anew, never read past the end.
    DataModeProgress stale = progress->GetModeProgressData(0, MissionType::Wanted);
    // 99 lies past the end of the mission table. The state is still Ready after the last draw, so
    // only the range check can cause the new draw to #4.
    stale.MissionDataIndex = 99;
    progress->SetModeProgressData(0, MissionType::Wanted, stale);
    menu->SetLevel(0);
    EXPECT_LT(selection->currentLevel, DataModeProgress_Max::MissionDataIndex_Max(0, MissionType::Wanted));
    EXPECT_EQ(Text(panel->stageText), "#4");
}

TEST_F(MissionSelect, TheProgressBarIsEmptyForAChapterWithoutStages) {
    UI_MissionMenu* menu = Open();
    Button_Mission* tab = menu->ChapterPage(0)->button_Mission.Get();
    progress->SetUserMaxStage(MissionType::Normal, 0, 4);
    tab->Init();
    // Index 4 means five stages cleared, and 5 of 10 gives a bar scale of 0.5.
    EXPECT_FLOAT_EQ(tab->achivement->GetTransform().LocalScale().x, 0.5f);
    // A stage count of 0 must give an empty bar rather than a division by zero.
    core->balanceDataManager_v2->SetData("Mode0_Count", "[\"0\", \"0\"]");
    tab->Init();
    EXPECT_FLOAT_EQ(tab->achivement->GetTransform().LocalScale().x, 0.0f);
}

TEST_F(MissionSelect, ThePlayHubOffersTheFirstRifleOnceAndTheRightOneIsGiven) {
    // Reaching stage index 2 is what makes the play hub offer the rifle to this new player.
    progress->SetUserMaxStage(MissionType::Normal, 0, 2);
    ui->Show("UI_PlayMenu");
    ASSERT_TRUE(Shown("UI_SelectionReward_Tutorial"));
    ASSERT_TRUE(Tap("UI_SelectionReward_Tutorial", "Panel/Button_OK"));
    ASSERT_TRUE(Shown("UI_PopUp_SelectionReward"));
    EXPECT_FALSE(Shown("UI_SelectionReward_Tutorial"));
    // Both rifles' pictures once their packages are in, at the pictures' own size.
    auto* choice = ui->Get<UI_PopUp_SelectionReward>("UI_PopUp_SelectionReward");
    // The pictures arrive with their packages some frames after the dialog opens, so their sizes
    // can be checked only after this wait.
    EXPECT_TRUE(StepUntil([&] { return !choice->weapon01->sprite.empty() && !choice->weapon02->sprite.empty(); }));
    EXPECT_EQ(engine::RectTransform::Of(choice->weapon02->GetGameObject())->sizeDelta, glm::vec2(1, 1));
    ASSERT_TRUE(Tap("UI_PopUp_SelectionReward", "Panel/Button_Right"));
    // The chosen rifle is both equipped and added to the owned ones; one without the other would
    // leave the armory and the selection in disagreement.
    EXPECT_EQ(progress->GetSelectedWeapon(), "Key_SniperRifle_T0-6");
    EXPECT_TRUE(progress->IsBuyWeapon("Key_SniperRifle_T0-6"));
    // The list of seen popups is what stops the offer from coming back, and the name must be in it
    // exactly once.
    const auto seen = progress->GetTutorialPopUp();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "UI_SelectionReward_Tutorial"), 1);
    EXPECT_TRUE(Shown("UI_PopUp_ArmoryMenu_BuyComplete"));
    EXPECT_FALSE(Shown("UI_PopUp_SelectionReward"));
    // The notice shows the rifle's picture at its own size too, not stretched over the template's frame.
    auto* notice = ui->Get<UI_PopUp_ArmoryMenu_BuyComplete>("UI_PopUp_ArmoryMenu_BuyComplete");
    ASSERT_TRUE(notice && notice->weaponImage);
    EXPECT_TRUE(StepUntil([&] { return !notice->weaponImage->sprite.empty(); }));
    EXPECT_EQ(engine::RectTransform::Of(notice->weaponImage->GetGameObject())->sizeDelta, glm::vec2(1, 1));
    ui->Hide("UI_PopUp_ArmoryMenu_BuyComplete");
    // The progress still meets the condition for the offer, so it stays away only because it was
    // recorded as seen.
    ui->Show("UI_PlayMenu");
    EXPECT_FALSE(Shown("UI_SelectionReward_Tutorial"));
}

}  // namespace

namespace {

// Every stage the selection can start, by the tables' stage counts and mode tabs, loads to its briefing.
TEST_F(MissionSelect, EveryStageTheSelectionCanStartLoadsToItsBriefing) {
    std::vector<std::string> stages;
    // Each chapter adds ten Normal stages, five Special ones and one scene for each of the three
    // modes, 18 in all. The coming-soon page at maxChapter is left out.
    for (int chapter = 0; chapter < selection->maxChapter; ++chapter) {
        for (int level = 0; level < 10; ++level) stages.push_back(MissionLoadManager::SceneName(chapter, MissionType::Normal, level));
        for (int level = 0; level < 5; ++level) stages.push_back(MissionLoadManager::SceneName(chapter, MissionType::Special, level));
        for (MissionType t : {MissionType::PrisonEscape, MissionType::Wanted, MissionType::MultiKill})
            stages.push_back(MissionLoadManager::SceneName(chapter, t, 0));
    }
    size_t loaded = 0;
    for (const std::string& stage : stages) {
        SCOPED_TRACE(stage);
        // A missing scene is reported and skipped instead of ending the test, so one run names
        // every stage that lacks its document.
        if (!engine::SceneManager::ReadDocument("scenes/" + stage)) {
            ADD_FAILURE() << "no scene";
            continue;
        }
        core->gameSceneManager->LoadScene(stage);
        // The scene being loaded is not enough; the briefing must be shown as well, which also
        // proves that the stage's own start has run.
        EXPECT_TRUE(StepUntil([&] { return engine::SceneManager::IsLoaded(stage) && Shown("UI_MissionInfoMenu"); }));
        ++loaded;
    }
    // Fails if a stage was skipped above, so the loop cannot pass by loading only some of them.
    EXPECT_EQ(loaded, stages.size());
}

}  // namespace

namespace {

// The one-time guides of the selection: each opens once, a later one on top of an earlier one.
TEST_F(MissionSelect, TheGuidesOpenOnceEachTheLaterOnTop) {
    // Index 4 opens PrisonEscape and Special at the same moment, so both guides are due on the
    // first opening.
    progress->SetUserMaxStage(MissionType::Normal, 0, 4);
    Open();
    const auto shown = ui->ShownScreens();
    ASSERT_GE(shown.size(), 3u);
    // The list runs from the topmost screen down, so the guide opened later comes first and has to
    // be closed first.
    EXPECT_EQ(shown[0], "UI_PopUp_Tutorial_PrisonBreaker_Guide");
    EXPECT_EQ(shown[1], "UI_PopUp_Tutorial_SpecialOperations_Guide");
    ASSERT_TRUE(Tap("UI_PopUp_Tutorial_PrisonBreaker_Guide", "Panel/Button_Close"));
    ASSERT_TRUE(Tap("UI_PopUp_Tutorial_SpecialOperations_Guide", "Panel/Button_Close"));
    // The progress is unchanged, so only the record of guides already seen keeps them from opening
    // again.
    Open();
    EXPECT_FALSE(Shown("UI_PopUp_Tutorial_SpecialOperations_Guide"));
    EXPECT_FALSE(Shown("UI_PopUp_Tutorial_PrisonBreaker_Guide"));
}

}  // namespace
