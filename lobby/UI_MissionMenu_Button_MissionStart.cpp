/*
 * Turns a press of the start button into a paid stage load: the panel judges its requirements
 * first, then GameStart compares the energy, asks the loader whether the stage can load, deducts
 * the cost and loads. GameStart does not repeat the requirement check, so a direct call starts the
 * stage in spite of failed requirements. Stage and cost come from the shared selection and the
 * lobby's mission table, not from the panel.
 */
#include "lobby/UI_MissionMenu_Button_MissionStart.h"

#include <cstdlib>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/MainMenu.h"
#include "core/data/UserSecureDataManager.h"
#include "core/sound/GameSoundManager.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "lobby/SelectionTexts.h"
#include "lobby/UI_MissionMenu_SideMenu.h"
#include "lobby/UI_TopMenu.h"
#include "mission/EnergyManager.h"
#include "mission/MissionLoadManager.h"

UI_MissionMenu_Button_MissionStart::~UI_MissionMenu_Button_MissionStart() = default;

void UI_MissionMenu_Button_MissionStart::Describe(engine::FieldSet<UI_MissionMenu_Button_MissionStart>& f) {
    f.Field("ui_TopMenu", &UI_MissionMenu_Button_MissionStart::ui_TopMenu, engine::kSetByGame)
        .Field("ui_MissionMenu_SideMenu", &UI_MissionMenu_Button_MissionStart::ui_MissionMenu_SideMenu, engine::kSetByGame);
}

void UI_MissionMenu_Button_MissionStart::Awake() {
    // The panel template cannot name the screen's top bar; the screen carries one.
    if (!ui_TopMenu)
        if (auto* bar = GetTransform().Root()->GetGameObject()->GetComponentInChildren<UI_TopMenu>(true))
            ui_TopMenu = engine::Ref<UI_TopMenu>(bar);
    if (auto* b = GetComponent<engine::Button>())
        b->onClick.AddListener([self = engine::Ref<UI_MissionMenu_Button_MissionStart>(this)] {
            if (self) self->Click_Button();
        });
}

void UI_MissionMenu_Button_MissionStart::Click_Button() {
    GameUtils::Log("UI_MissionMenu_Button_MissionStart / Click_Button ()");
    UI_MissionMenu_SideMenu* panel = ui_MissionMenu_SideMenu.Get();
    // A button without a panel has nothing to ask and goes straight on to GameStart.
    if (panel && !panel->CheckGameStart()) return;
    GameStart();
}

bool UI_MissionMenu_Button_MissionStart::GameStart() {
    MainCore* core = MainCore::Instance();
    MainMenu* lobby = MainMenu::Instance();
    MissionLoadManager* s = selection::Selection();
    UserSecureDataManager* progress = selection::Progress();
    MissionNeedPowerCheckManager* table = lobby ? lobby->missionNeedPowerCheckManager.Get() : nullptr;
    if (!core || !s || !progress || !table) return false;
    // Without a mission row the text is empty, atoi makes it 0 and no energy is asked for.
    const std::string costText = table->dataMission ? selection::At(table->dataMission->UseEnergy, s->currentLevel) : "";
    const int cost = std::atoi(costText.c_str());
    // The exact amount is enough: at a cost of 5, an energy of 5 passes and 4 opens the dialog.
    if (progress->GetUserEnergy() < cost) {
        if (core->energyManager) core->energyManager->show_PopUpEnergy();
        return false;
    }
    // Checked before paying: a stage that cannot load costs nothing.
    if (!s->CanLoad()) return false;
    if (core->energyManager) core->energyManager->minusEnergy(cost);
    // The bar is refreshed after the deduction; done earlier, it would still be working from the
    // old balance.
    if (UI_TopMenu* bar = ui_TopMenu.Get()) bar->SetView();
    if (core->gameSoundManager) core->gameSoundManager->Play_ES_Button_MissionStart();
    return s->Load();
}

ENGINE_REGISTER_COMPONENT(UI_MissionMenu_Button_MissionStart)
