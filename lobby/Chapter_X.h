#pragma once
// A page of the mission selection carousel and its mode tabs. A tab press makes its type the
// selection's (saved for the chapter), restores the stage last chosen for that chapter and type, and
// highlights the tab; exactly one tab of a page is highlighted after any selection (none when the page
// lacks the selected type's tab). The Normal and Special tabs show the chapter's progress as a bar.
// Which tabs show is the screen's unlock rule. Main thread.
#include "core/GameDefine.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace engine {
template <class T>
class FieldSet;
}

class UI_MissionMenu;

// What the five tabs share; each tab class fixes its type.
class Button_ModeTab : public engine::Component {
public:
    ~Button_ModeTab() override;
    static void Describe(engine::FieldSet<Button_ModeTab>& f);

    int chapterNum = 0;
    GameDefine::MissionType missionType = GameDefine::MissionType::Normal;
    engine::Ref<UI_MissionMenu> ui_MissionMenu;
    engine::Ref<engine::GameObject> buttonYes, buttonNo;

    void Awake() override;
    virtual void Click_Button();
    virtual void SelectOn();
    void SelectOff();

protected:
    UI_MissionMenu* Screen();
};

// A tab with the chapter's progress bar (Normal: "Mode0_Count", Special: "Mode1_Count").
class Button_ProgressTab : public Button_ModeTab {
public:
    static void Describe(engine::FieldSet<Button_ProgressTab>& f);
    // The bar ("normal_achivement" / "special_achivement" in the template), scaled along x by
    // (highest cleared stage + 1) / stage count; 0 for a chapter of no stages.
    engine::Ref<engine::GameObject> achivement;

    void OnEnable() override;
    void Init();
};

class Button_Mission : public Button_ProgressTab {
public:
    static void Describe(engine::FieldSet<Button_Mission>& f);
};
class Button_SpecialMission : public Button_ProgressTab {
public:
    static void Describe(engine::FieldSet<Button_SpecialMission>& f);
};
class Button_PrisonEscapeMode : public Button_ModeTab {
public:
    Button_PrisonEscapeMode() { missionType = GameDefine::MissionType::PrisonEscape; }
    static void Describe(engine::FieldSet<Button_PrisonEscapeMode>& f);
};
class Button_WantedMode : public Button_ModeTab {
public:
    Button_WantedMode() { missionType = GameDefine::MissionType::Wanted; }
    static void Describe(engine::FieldSet<Button_WantedMode>& f);
    void Click_Button() override;
    void SelectOn() override;
};
class Button_MultiKillMode : public Button_ModeTab {
public:
    Button_MultiKillMode() { missionType = GameDefine::MissionType::MultiKill; }
    static void Describe(engine::FieldSet<Button_MultiKillMode>& f);
};

class Button_ShootingRange;

class Chapter_X : public engine::Component {
public:
    ~Chapter_X() override;
    static void Describe(engine::FieldSet<Chapter_X>& f);

    engine::Ref<Button_Mission> button_Mission;
    engine::Ref<Button_SpecialMission> button_SpecialMission;
    engine::Ref<Button_PrisonEscapeMode> button_PrisonEscapeMode;
    engine::Ref<Button_WantedMode> button_WantedMode;
    engine::Ref<Button_MultiKillMode> button_MultiKillMode;
    engine::Ref<Button_ShootingRange> button_ShootingRange;

    // Highlights exactly the tab of that type; a type without a tab leaves none highlighted.
    void SelectType(GameDefine::MissionType missionType);
    // The five mode tabs the page has, in type order (absent ones as null).
    Button_ModeTab* Tab(GameDefine::MissionType missionType) const;
};
