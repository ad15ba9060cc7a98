/*
 * Runs the mission selection: chapter, mission type and level, with the side panel that fits them.
 * The current choice lives in the MissionLoadManager, and GameDataManager remembers the last type
 * per chapter and the last level per chapter and type. A show restores the stored choice, while
 * the arrows and the carousel change the chapter. These paths set the chapter first, then
 * SetMission, then SetLevel, because each step files its value under the one before.
 * CheckClearChapter decides whether a chapter is open and which of its tabs are visible.
 */
#include "lobby/UI_MissionMenu.h"

#include <algorithm>
#include <charconv>

#include "content/UI_MissionMenu_DownloadChecker.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/TutorialManager.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/GameDataManager.h"
#include "core/data/RecordJson.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "core/ui/UIPopUpVisible.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/Text.h"
#include "lobby/Chapter_X.h"
#include "lobby/SelectionTexts.h"
#include "lobby/UI_Diamond_Button.h"
#include "lobby/UI_MissionMenu_Button_MissionStart.h"
#include "lobby/UI_MissionMenu_SideMenu_Mode.h"
#include "mission/MissionLoadManager.h"
#include "net/AppEventManager.h"
#include "net/TitlePanel.h"
#include "range/Button_ShootingRange.h"

using GameDefine::MissionType;

namespace {
GameDataManager* Settings() {
    MainCore* core = MainCore::Instance();
    return core ? core->gameDataManager : nullptr;
}

void SetShown(engine::Component* c, bool on) {
    if (c) c->GetGameObject()->SetActive(on);
}

// Row `chapter` of "ChapterMode": the presence flags of the six tabs (Normal to ShootingRange).
std::vector<int> TabFlags(int chapter) {
    // Parsing runs without exceptions, so missing or broken text, like a chapter beyond the table,
    // ends in six zeros, meaning no tab. Numbers may be stored as integers or as text: a row of 1,
    // "1", 0 gives 1, 1, 0, 0, 0, 0.
    BalanceDataManager_v2* balance = selection::Balance();
    const auto text = balance ? balance->GetData("ChapterMode") : std::nullopt;
    const nlohmann::json rows = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    std::vector<int> flags(6, 0);
    if (!rows.is_array() || chapter < 0 || static_cast<size_t>(chapter) >= rows.size() || !rows[chapter].is_array())
        return flags;
    const nlohmann::json& row = rows[chapter];
    for (size_t i = 0; i < 6 && i < row.size(); ++i) {
        if (row[i].is_number_integer()) flags[i] = row[i].get<int>();
        else if (row[i].is_string()) flags[i] = std::atoi(row[i].get<std::string>().c_str());
    }
    return flags;
}

// The order is that of the first five flags in a "ChapterMode" row, and CheckClearChapter pairs
// both by index. A new order here needs the same change there.
const MissionType kModeTabs[] = {MissionType::Normal, MissionType::Special, MissionType::PrisonEscape,
                                 MissionType::Wanted, MissionType::MultiKill};
}  // namespace

// Title strip

UI_MissionMenu_ThemeNumber::~UI_MissionMenu_ThemeNumber() = default;

void UI_MissionMenu_ThemeNumber::Describe(engine::FieldSet<UI_MissionMenu_ThemeNumber>& f) {
    f.Field("ui_MissionMenu", &UI_MissionMenu_ThemeNumber::ui_MissionMenu)
        .Field("button_Left_on", &UI_MissionMenu_ThemeNumber::button_Left_on)
        .Field("button_Left_off", &UI_MissionMenu_ThemeNumber::button_Left_off)
        .Field("button_Right_on", &UI_MissionMenu_ThemeNumber::button_Right_on)
        .Field("button_Right_off", &UI_MissionMenu_ThemeNumber::button_Right_off)
        .Field("chapterText", &UI_MissionMenu_ThemeNumber::chapterText);
}

void UI_MissionMenu_ThemeNumber::Awake() {
    // An arrow that is not set gets no binding. The click goes through a Ref, so it does nothing
    // once the strip is gone.
    auto bind = [this](const engine::Ref<engine::GameObject>& arrow, void (UI_MissionMenu_ThemeNumber::*click)()) {
        if (arrow)
            titleui::BindClick(arrow->GetTransform(), "", [self = engine::Ref<UI_MissionMenu_ThemeNumber>(this), click] {
                if (self) (self.Get()->*click)();
            });
    };
    bind(button_Left_on, &UI_MissionMenu_ThemeNumber::Click_Button_Left);
    bind(button_Right_on, &UI_MissionMenu_ThemeNumber::Click_Button_Right);
}

// Stops at chapter 0, the first one.
void UI_MissionMenu_ThemeNumber::Click_Button_Left() {
    GameUtils::Log("Click_Button_Left ()");
    const MissionLoadManager* s = selection::Selection();
    if (s && s->currentChapter - 1 >= 0 && ui_MissionMenu) ui_MissionMenu->SetChapter(s->currentChapter - 1);
}

// The step may land on maxChapter itself, the "coming soon" page: with maxChapter 5, chapter 4
// moves on to 5, and 5 stays.
void UI_MissionMenu_ThemeNumber::Click_Button_Right() {
    GameUtils::Log("Click_Button_Right ()");
    const MissionLoadManager* s = selection::Selection();
    if (s && s->maxChapter >= s->currentChapter + 1 && ui_MissionMenu) ui_MissionMenu->SetChapter(s->currentChapter + 1);
}

// The page at maxChapter is a "coming soon" page with a title of its own. CheckClearChapter treats
// it as locked and shows notOpenTheme, so UI_MissionMenu::SetChapter and SelectionChangeEvent call
// this afterwards to hide that notice again.
void UI_MissionMenu_ThemeNumber::SetChapter(int chapterNum) {
    const MissionLoadManager* s = selection::Selection();
    engine::Text* title = chapterText.Get();
    if (s && chapterNum == s->maxChapter) {
        if (ui_MissionMenu && ui_MissionMenu->notOpenTheme) ui_MissionMenu->notOpenTheme->SetActive(false);
        selection::SetLocalized(title, "UI_MissionMenu_ComingSoon_Theme_Text_0");
    } else {
        selection::SetLocalized(title, "ChapterName_" + std::to_string(chapterNum));
    }
    CheckButton(chapterNum);
}

// Each arrow is a pair of objects of which one is shown: left is off at chapter 0, right is off at
// maxChapter. Without the mission loader the end is unknown and the right arrow stays on.
void UI_MissionMenu_ThemeNumber::CheckButton(int chapterNum) {
    const MissionLoadManager* s = selection::Selection();
    const bool left = chapterNum != 0;
    const bool right = !(s && chapterNum == s->maxChapter);
    if (button_Left_on) button_Left_on->SetActive(left);
    if (button_Left_off) button_Left_off->SetActive(!left);
    if (button_Right_on) button_Right_on->SetActive(right);
    if (button_Right_off) button_Right_off->SetActive(!right);
}

// The screen

UI_MissionMenu::~UI_MissionMenu() = default;

// The active panel is marked as set by the game because SetLevel assigns it at run time from the
// panels listed after it.
void UI_MissionMenu::Describe(engine::FieldSet<UI_MissionMenu>& f) {
    f.Field("themeSlide", &UI_MissionMenu::themeSlide)
        .Field("ui_MissionMenu_SideMenu", &UI_MissionMenu::ui_MissionMenu_SideMenu, engine::kSetByGame)
        .Field("ui_MissionMenu_SideMenu_Normal", &UI_MissionMenu::ui_MissionMenu_SideMenu_Normal)
        .Field("ui_MissionMenu_SideModeMenu_Wanted", &UI_MissionMenu::ui_MissionMenu_SideModeMenu_Wanted)
        .Field("ui_MissionMenu_SideModeMenu_MultiKill", &UI_MissionMenu::ui_MissionMenu_SideModeMenu_MultiKill)
        .Field("ui_MissionMenu_SideModeMenu_Escaped", &UI_MissionMenu::ui_MissionMenu_SideModeMenu_Escaped)
        .Field("ui_MissionMenu_ThemeNumber", &UI_MissionMenu::ui_MissionMenu_ThemeNumber)
        .Field("chapters", &UI_MissionMenu::chapters)
        .Field("ui_MissionMenu_DownloadChecker", &UI_MissionMenu::ui_MissionMenu_DownloadChecker)
        .Field("buttonMissionStart_Tutorail", &UI_MissionMenu::buttonMissionStart_Tutorail)
        .Field("adDiamondButton", &UI_MissionMenu::adDiamondButton)
        .Field("ui_MissionMenu_Button_MissionStart", &UI_MissionMenu::ui_MissionMenu_Button_MissionStart)
        .Field("notOpenTheme", &UI_MissionMenu::notOpenTheme)
        .Field("tutorial_SpecialOperations2_Guide", &UI_MissionMenu::tutorial_SpecialOperations2_Guide);
}

// The carousel stays hidden until ShowCallback switches it on with its listener in place.
void UI_MissionMenu::Awake() {
    GetGameObject()->SetName("UI_MissionMenu");
    if (themeSlide) themeSlide->GetGameObject()->SetActive(false);
    if (auto* visible = GetComponent<UIPopUpVisible>()) {
        visible->ShowCallback.AddListener([self = engine::Ref<UI_MissionMenu>(this)] {
            if (self) self->ShowCallback();
        });
        visible->HideCallback.AddListener([self = engine::Ref<UI_MissionMenu>(this)] {
            if (self) self->HideCallback();
        });
    }
    titleui::BindClick(GetTransform(), "Button_Exit", [] {
        if (MainCore::Instance() && MainCore::Instance()->uiPopUpManager)
            MainCore::Instance()->uiPopUpManager->Hide("UI_MissionMenu");
    });
}

// Sets themeSlideTrigger again, so the first carousel event after the next show is dropped like
// the one after the first.
void UI_MissionMenu::OnDisable() {
    if (themeSlide) themeSlide->GetGameObject()->SetActive(false);
    themeSlideTrigger = true;
}

void UI_MissionMenu::ShowCallback() {
    GetTransform().SetLocalPosition({0.0f, 0.0f, -500.0f});
    themeSlideTrigger = true;
    if (engine::Carousel* slide = themeSlide.Get()) {
        // Clearing first keeps repeated shows from stacking listeners, which would handle one
        // swipe several times. The new listener is added after the carousel is switched on, so an
        // event raised during that switch does not reach this screen.
        slide->onSelectionChange.RemoveAllListeners();
        slide->GetGameObject()->SetActive(true);
        slide->onSelectionChange.AddListener([self = engine::Ref<UI_MissionMenu>(this)](engine::GameObject* g) {
            if (self) self->SelectionChangeEvent(g);
        });
    }
    MainCore* core = MainCore::Instance();
    if (buttonMissionStart_Tutorail)
        buttonMissionStart_Tutorail->SetActive(core && core->tutorialManager &&
                                               core->tutorialManager->Check_UIMissionMenu_ButtonMissionStart());
    if (UI_Diamond_Button* diamond = adDiamondButton.Get()) diamond->Init();
    // The guides are checked before LoadChapterMission, from the stored progress and last chapter,
    // so they do not depend on the selection made below.
    CheckTutorial();
    LoadChapterMission();
    if (core && core->appEventManager)
        core->appEventManager->LogEvent_FIRST_TIME_FLOW(AppEventManager::FirstTimeFlowType::UI_MissionMenu);
}

// Leaving this screen leads back to the play menu. The trigger is set here as well as in OnDisable
// and ShowCallback.
void UI_MissionMenu::HideCallback() {
    MainCore* core = MainCore::Instance();
    if (core && core->uiPopUpManager) core->uiPopUpManager->Show("UI_PlayMenu");
    if (themeSlide) themeSlide->GetGameObject()->SetActive(false);
    themeSlideTrigger = true;
}

// Shows the guides that fit the player's progress and are not yet in the seen list. That list is
// only read here, so a guide missing from it comes up again at each show while its condition
// holds.
void UI_MissionMenu::CheckTutorial() {
    UserSecureDataManager* progress = selection::Progress();
    GameDataManager* settings = Settings();
    if (!progress || !settings) return;
    const int C = progress->GetMaxClearChapter(MissionType::Normal);
    const int s0 = progress->GetUserMaxStage(MissionType::Normal, 0);
    const int L = settings->GetLastSelectChapter();
    // The guide shows when the last chosen chapter has a Normal stage value of at least 4 but a
    // Special one of at most 1.
    if (tutorial_SpecialOperations2_Guide)
        tutorial_SpecialOperations2_Guide->SetActive(progress->GetUserMaxStage(MissionType::Normal, L) >= 4 &&
                                                     progress->GetUserMaxStage(MissionType::Special, L) <= 1);
    const std::vector<std::string> seen = progress->GetTutorialPopUp();
    // Each row pairs a condition with the screen to open. C is the highest cleared Normal chapter
    // and s0 the stage value in chapter 0. With C at -1 and s0 at 4, two rows are due, and both
    // screens are asked for in table order.
    const struct {
        bool due;
        const char* screen;
    } guides[] = {
        {C == -1 && s0 == 2, "UI_PopUp_Tutorial_StartPack_Guide"},
        {C == -1 && s0 == 3, "UI_PopUp_Tutorial_Wanted_Guide"},
        {C == -1 && s0 == 4, "UI_PopUp_Tutorial_SpecialOperations_Guide"},
        {C == -1 && s0 == 4, "UI_PopUp_Tutorial_PrisonBreaker_Guide"},
        {C == 0 && s0 == 9, "UI_PopUp_Tutorial_CompletedMission10_Guide"},
    };
    MainCore* core = MainCore::Instance();
    for (const auto& g : guides)
        if (g.due && std::find(seen.begin(), seen.end(), g.screen) == seen.end() && core->uiPopUpManager)
            core->uiPopUpManager->Show(g.screen);
}

// Restores the stored choice. The chapter comes first, since SetMission stores the type under the
// current chapter, and SetLevel then picks its panel by the current type. The logged level is the
// stored one; SetLevel may replace it by what OpenLevel returns.
void UI_MissionMenu::LoadChapterMission() {
    GameDataManager* settings = Settings();
    if (!settings) return;
    const int c = settings->GetLastSelectChapter();
    SetChapterImmediately(c);
    const MissionType t = settings->GetLastSelectMissionType(c);
    SetMission(t);
    const int n = settings->GetLastSelectLevel(c, t);
    SetLevel(n);
    GameUtils::Log("UI_MissionMenu / LoadChapterMission () / LastSelected chapter: " + std::to_string(c) +
                   ", mission: " + GameDefine::ToString(t) + ", level: " + std::to_string(n));
    if (Chapter_X* page = ChapterPage(c))
        if (Button_ModeTab* tab = page->Tab(t)) tab->SelectOn();
    // Has to come last: SetLevel may have shown the side panel, and a locked chapter must hide it
    // again.
    CheckClearChapter(c);
}

// Used for restoring, so unlike SetChapter it neither stores the chapter nor touches type and
// level; LoadChapterMission does the rest.
void UI_MissionMenu::SetChapterImmediately(int chapterNum) {
    if (MissionLoadManager* s = selection::Selection()) s->currentChapter = chapterNum;
    if (engine::Carousel* slide = themeSlide.Get()) slide->GoToPage(chapterNum, false);
    if (UI_MissionMenu_ThemeNumber* title = ui_MissionMenu_ThemeNumber.Get()) title->SetChapter(chapterNum);
    if (UI_MissionMenu_DownloadChecker* download = ui_MissionMenu_DownloadChecker.Get()) download->CheckDownload(chapterNum);
}

// Expects currentChapter to be set to this chapter already, because SetMission and SetLevel store
// their values under it. The callers come here for open chapters only, so a locked chapter that
// was merely looked at is not remembered, and the next show returns to the last open one.
void UI_MissionMenu::ApplyOpenChapter(int chapter) {
    GameDataManager* settings = Settings();
    if (!settings) return;
    settings->SetLastSelectChapter(chapter);
    if (UI_MissionMenu_DownloadChecker* download = ui_MissionMenu_DownloadChecker.Get()) download->CheckDownload(chapter);
    const int last = settings->GetLastSelectChapter();
    const MissionType t = settings->GetLastSelectMissionType(last);
    SetMission(t);
    SetLevel(settings->GetLastSelectLevel(last, t));
}

// The arrows' way to a chapter. The current chapter changes even when it is locked; just the
// stored choice, the type and the level are left alone.
void UI_MissionMenu::SetChapter(int chapterNum) {
    MissionLoadManager* s = selection::Selection();
    if (!s) return;
    s->currentChapter = chapterNum;
    if (engine::Carousel* slide = themeSlide.Get()) slide->GoToPage(chapterNum, true);
    s->SetMaxCount();
    // An open chapter is reported by SetLevel at the end of ApplyOpenChapter; a locked one never
    // gets there, so it is reported here.
    if (CheckClearChapter(chapterNum)) ApplyOpenChapter(chapterNum);
    else ReportSelection(false);
    if (UI_MissionMenu_ThemeNumber* title = ui_MissionMenu_ThemeNumber.Get()) title->SetChapter(chapterNum);
}

// The carousel's way to a chapter: the page object's name tells the number, so pages must be named
// "Chapter_" plus digits.
void UI_MissionMenu::SelectionChangeEvent(engine::GameObject* g) {
    const std::string name = g ? g->Name() : std::string();
    GameUtils::Log("OnSelectionChange_ThemeSlide / " + name);
    // The first event after a show is dropped, because LoadChapterMission has already chosen the
    // chapter; handling it would select a second time.
    if (themeSlideTrigger) {
        themeSlideTrigger = false;
        return;
    }
    const std::string prefix = "Chapter_";
    int chapter = -1;
    // The offset is capped at the name's length, so a name shorter than the prefix yields an empty
    // number and not a pointer past its end.
    const char* digits = name.c_str() + std::min(name.size(), prefix.size());
    const auto [end, ec] = std::from_chars(digits, name.c_str() + name.size(), chapter);
    // The whole name must fit: "Chapter_12" gives 12, while "Chapter_", "Chapter_3b", "Chapter_-1"
    // and a number too large for int are refused. The prefix is tested on its own because
    // "Whatever7" has a digit at the same place.
    if (name.rfind(prefix, 0) != 0 || ec != std::errc() || end != name.c_str() + name.size() || chapter < 0) {
        engine::Log::Warn("UI_MissionMenu: carousel page '" + name + "' is not a chapter page; the selection stays");
        return;
    }
    MissionLoadManager* s = selection::Selection();
    if (!s) return;
    s->SetMaxCount();
    s->currentChapter = chapter;
    if (CheckClearChapter(chapter)) ApplyOpenChapter(chapter);
    else ReportSelection(false);
    if (UI_MissionMenu_ThemeNumber* title = ui_MissionMenu_ThemeNumber.Get()) title->SetChapter(chapter);
}

// The type is set before SetMaxCount and the page update, and it is stored under the current
// chapter, so the chapter must be right before this is called.
void UI_MissionMenu::SetMission(MissionType missiontype) {
    MissionLoadManager* s = selection::Selection();
    if (!s) return;
    s->currentMissionType = missiontype;
    s->prevMissionType = missiontype;
    s->SetMaxCount();
    if (GameDataManager* settings = Settings()) settings->SetLastSelectMissionType(s->currentChapter, missiontype);
    if (Chapter_X* page = ChapterPage(s->currentChapter)) page->SelectType(missiontype);
}

void UI_MissionMenu::SetLevel(int missionNum) {
    MissionLoadManager* s = selection::Selection();
    if (!s) return;
    const MissionType type = s->currentMissionType;
    // OpenLevel may return another level than the one asked for. From here on its answer is the
    // one stored, shown and reported.
    missionNum = s->OpenLevel(missionNum);
    s->currentLevel = missionNum;
    // The former panel is hidden before the new one is chosen, otherwise two panels would stay
    // visible after a change of type. Normal and Special share a panel, which is hidden here and
    // shown again below.
    if (UI_MissionMenu_SideMenu* active = ui_MissionMenu_SideMenu.Get()) active->GetGameObject()->SetActive(false);
    if (GameDataManager* settings = Settings()) settings->SetLastSelectLevel(s->currentChapter, type, missionNum);
    UI_MissionMenu_SideMenu* panel = nullptr;
    switch (type) {
        case MissionType::Normal:
        case MissionType::Special: panel = ui_MissionMenu_SideMenu_Normal.Get(); break;
        case MissionType::PrisonEscape: panel = ui_MissionMenu_SideModeMenu_Escaped.Get(); break;
        case MissionType::MultiKill: panel = ui_MissionMenu_SideModeMenu_MultiKill.Get(); break;
        case MissionType::Wanted: panel = ui_MissionMenu_SideModeMenu_Wanted.Get(); break;
        // Other types have no panel: the former one stays hidden but remains the active reference.
        default: break;
    }
    if (panel) {
        // Item_StageRecommended reads its verdicts and mission row through this reference, so it
        // must follow the panel in use.
        ui_MissionMenu_SideMenu = engine::Ref<UI_MissionMenu_SideMenu>(panel);
        // The panel is filled before it is shown, and it stays hidden on the "coming soon" page.
        panel->SetMission(type, s->currentLevel);
        panel->GetGameObject()->SetActive(s->currentChapter != s->maxChapter);
    }
    ReportSelection(IsChapterOpen(s->currentChapter));
}

// A chapter opens once the Special missions of the one before are cleared. With none cleared (-1)
// only chapter 0 is open; with chapter 2 cleared, chapters up to 3 are, as long as they lie below
// maxChapter. Missing progress counts as none cleared.
bool UI_MissionMenu::IsChapterOpen(int chapter) {
    const MissionLoadManager* s = selection::Selection();
    UserSecureDataManager* progress = selection::Progress();
    const int special = progress ? progress->GetMaxClearChapter(MissionType::Special) : -1;
    return !(chapter > special + 1 || (s && chapter >= s->maxChapter));
}

// More than a test: it also sets the locked notice, the side panel, the mode tabs and the shooting
// range button to match the answer. Callers that show the panel themselves have to call it
// afterwards.
bool UI_MissionMenu::CheckClearChapter(int chapter) {
    GameUtils::Log("CheckClearChapter : " + std::to_string(chapter));
    Chapter_X* page = ChapterPage(chapter);
    if (!IsChapterOpen(chapter)) {
        if (notOpenTheme) notOpenTheme->SetActive(true);
        SetShown(ui_MissionMenu_SideMenu.Get(), false);
        // A chapter without a page object still counts as locked; there are just no tabs to hide.
        if (page) {
            for (MissionType t : kModeTabs) SetShown(page->Tab(t), false);
            SetShown(page->button_ShootingRange.Get(), false);
        }
        return false;
    }
    if (notOpenTheme) notOpenTheme->SetActive(false);
    SetShown(ui_MissionMenu_SideMenu.Get(), true);
    if (!page) return true;
    const std::vector<int> m = TabFlags(chapter);
    UserSecureDataManager* progress = selection::Progress();
    // The stage value is taken from chapter 0 whatever chapter is checked, so a mode once unlocked
    // there is unlocked for every chapter whose row lists it.
    const int s = progress ? progress->GetUserMaxStage(MissionType::Normal, 0) : -1;
    const bool pvp = progress && progress->GetUserMode() == GameDefine::UserMode::PvP;
    // A tab needs its flag at 1 and, except for Normal, enough progress: at a stage value of 3
    // just Normal and Wanted can show, and from 4 on the other three as well.
    const bool shown[] = {m[0] == 1, m[1] == 1 && s > 3, m[2] == 1 && s > 3, m[3] == 1 && s > 2, m[4] == 1 && s > 3};
    for (size_t i = 0; i < 5; ++i) {
        Button_ModeTab* tab = page->Tab(kModeTabs[i]);
        SetShown(tab, shown[i]);
        // Tabs with a progress bar are refreshed when they are shown; the cast gives null for a
        // plain or missing tab.
        if (shown[i])
            if (auto* bar = dynamic_cast<Button_ProgressTab*>(tab)) bar->Init();
    }
    // The shooting range follows the sixth flag and the PvP user mode, not the stage value.
    SetShown(page->button_ShootingRange.Get(), m[5] == 1 && pvp);
    return true;
}

// A number outside the list gives nullptr, as does an empty entry, so callers have to test the
// result.
Chapter_X* UI_MissionMenu::ChapterPage(int chapter) const {
    return chapter >= 0 && static_cast<size_t>(chapter) < chapters.size() ? chapters[static_cast<size_t>(chapter)].Get()
                                                                           : nullptr;
}

// The fields count from 0 and the text from 1: chapter 0 and level 4 read as chapter 1, stage 5.
// The values come from the mission loader, so call this after the new choice is stored there.
void UI_MissionMenu::ReportSelection(bool open) const {
    const MissionLoadManager* s = selection::Selection();
    if (!s) return;
    const std::string type = GameDefine::ToString(s->currentMissionType);
    engine::EventLog::Emit("mission_selection",
                           {{"chapter", s->currentChapter}, {"missionType", type}, {"level", s->currentLevel}, {"open", open}},
                           "selected chapter " + std::to_string(s->currentChapter + 1) + " " + type + " stage " +
                               std::to_string(s->currentLevel + 1) + (open ? "" : " (locked)"));
}

ENGINE_REGISTER_COMPONENT(UI_MissionMenu_ThemeNumber)
ENGINE_REGISTER_COMPONENT(UI_MissionMenu)
