#include "lobby/UI_MissionMenu.h"

#include "core/MainCore.h"
#include "core/MainMenu.h"
#include "core/data/GameDataManager.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpVisible.h"
#include "engine/object/ComponentRegistry.h"
#include "lobby/UI_MissionMenu_SideMenu.h"
#include "mission/MissionLoadManager.h"
#include "net/TitlePanel.h"
#include "core/ui/UIPopUpManager.h"

UI_MissionMenu::~UI_MissionMenu() = default;

void UI_MissionMenu::Describe(engine::FieldSet<UI_MissionMenu>& f) {
    f.Field("ui_MissionMenu_SideMenu", &UI_MissionMenu::ui_MissionMenu_SideMenu)
        .Field("shootingRangeTab", &UI_MissionMenu::shootingRangeTab);
}

void UI_MissionMenu::Awake() {
    if (auto* visible = GetComponent<UIPopUpVisible>())
        visible->ShowCallback.AddListener([self = engine::Ref<UI_MissionMenu>(this)] {
            if (self) self->ShowCallback();
        });
    titleui::BindClick(GetTransform(), "Button_Exit", [] {
        if (MainCore::Instance() && MainCore::Instance()->uiPopUpManager)
            MainCore::Instance()->uiPopUpManager->Hide("UI_MissionMenu");
    });
}

void UI_MissionMenu::ShowCallback() {
    MainCore* core = MainCore::Instance();
    const bool pvp = core && core->userSecureDataManager &&
                     core->userSecureDataManager->GetUserMode() == GameDefine::UserMode::PvP;
    if (shootingRangeTab) shootingRangeTab->SetActive(pvp);
}

void UI_MissionMenu::LoadChapterMission() {
    MainMenu* lobby = MainMenu::Instance();
    MissionLoadManager* selection = lobby ? lobby->missionLoadManager.Get() : nullptr;
    MainCore* core = MainCore::Instance();
    if (!selection || !core || !core->gameDataManager) return;
    const int chapter = selection->currentChapter;
    const GameDefine::MissionType type = core->gameDataManager->GetLastSelectMissionType(chapter);
    selection->currentMissionType = type;
    selection->currentLevel = core->gameDataManager->GetLastSelectLevel(chapter, type);
}

ENGINE_REGISTER_COMPONENT(UI_MissionMenu)
