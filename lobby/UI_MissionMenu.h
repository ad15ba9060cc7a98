#pragma once
// The mission selection screen "UI_MissionMenu": a snapping carousel of chapter pages (plus the
// coming-soon page after the last chapter) with the mode tabs, the chapter title and arrows, and the side
// panel of the selected type with its start button. Showing it restores the last choice of chapter, type
// and stage from the device settings; every change is saved at once. A chapter opens with the clear of
// the previous chapter's Special missions; the tabs open with chapter 0's Normal progress.
//
// Every selection is reported as the event `mission_selection` {chapter, missionType, level, open}.
// The first carousel report after the screen is shown or hidden is ignored (it is the jump to the
// restored chapter). Main thread; lobby only.
#include <string>
#include <vector>

#include "core/GameDefine.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace engine {
template <class T>
class FieldSet;
class Carousel;
class Text;
}  // namespace engine

class UI_MissionMenu;
class UI_MissionMenu_SideMenu;
class UI_MissionMenu_SideMenu_Mode;
class UI_MissionMenu_Button_MissionStart;
class UI_Diamond_Button;
class UI_MissionMenu_DownloadChecker;
class Chapter_X;

class UI_MissionMenu_ThemeNumber : public engine::Component {
public:
    ~UI_MissionMenu_ThemeNumber() override;
    static void Describe(engine::FieldSet<UI_MissionMenu_ThemeNumber>& f);

    engine::Ref<UI_MissionMenu> ui_MissionMenu;
    engine::Ref<engine::GameObject> button_Left_on, button_Left_off, button_Right_on, button_Right_off;
    engine::Ref<engine::Text> chapterText;

    void Awake() override;
    void Click_Button_Left();
    void Click_Button_Right();
    void SetChapter(int chapterNum);
    void CheckButton(int chapterNum);
};

class UI_MissionMenu : public engine::Component {
public:
    ~UI_MissionMenu() override;
    static void Describe(engine::FieldSet<UI_MissionMenu>& f);

    engine::Ref<engine::Carousel> themeSlide;
    // The active side panel; the ranking screen puts its own here while it is open.
    engine::Ref<UI_MissionMenu_SideMenu> ui_MissionMenu_SideMenu;
    engine::Ref<UI_MissionMenu_SideMenu> ui_MissionMenu_SideMenu_Normal;
    engine::Ref<UI_MissionMenu_SideMenu_Mode> ui_MissionMenu_SideModeMenu_Wanted, ui_MissionMenu_SideModeMenu_MultiKill,
        ui_MissionMenu_SideModeMenu_Escaped;
    engine::Ref<UI_MissionMenu_ThemeNumber> ui_MissionMenu_ThemeNumber;
    // Pages by chapter number 0 to maxChapter (the last is the coming-soon page).
    std::vector<engine::Ref<Chapter_X>> chapters;
    engine::Ref<UI_MissionMenu_DownloadChecker> ui_MissionMenu_DownloadChecker;
    bool themeSlideTrigger = true;
    engine::Ref<engine::GameObject> buttonMissionStart_Tutorail;
    engine::Ref<UI_Diamond_Button> adDiamondButton;
    engine::Ref<UI_MissionMenu_Button_MissionStart> ui_MissionMenu_Button_MissionStart;
    engine::Ref<engine::GameObject> notOpenTheme;
    engine::Ref<engine::GameObject> tutorial_SpecialOperations2_Guide;

    void Awake() override;
    void OnDisable() override;
    void ShowCallback();
    void HideCallback();
    void CheckTutorial();
    // Puts the selection back to the last chosen chapter, its type and stage.
    void LoadChapterMission();
    void SetChapterImmediately(int chapterNum);
    void SetChapter(int chapterNum);
    void SetMission(GameDefine::MissionType missiontype);
    // Normal and Special stages are kept within the opened ones: 0 to min(stages - 1, highest cleared + 1).
    void SetLevel(int missionNum);
    // The unlock rule, with its effect on the cover, the panel and the tabs of the page.
    bool CheckClearChapter(int chapter);
    void SelectionChangeEvent(engine::GameObject* g);

    // The rule alone: chapter k is open once Special chapter k - 1 is cleared, and not on the coming-soon page.
    static bool IsChapterOpen(int chapter);
    Chapter_X* ChapterPage(int chapter) const;

private:
    void ApplyOpenChapter(int chapter);
    void ReportSelection(bool open) const;
};
