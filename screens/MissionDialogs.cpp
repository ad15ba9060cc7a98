#include "screens/MissionDialogs.h"

#include "core/MainCore.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/object/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(UI_PopUp_LevelUP)
ENGINE_REGISTER_COMPONENT(UI_PopUp_NewCityUnlock)

namespace {
void ShowScreen(const char* name) {
    MainCore* core = MainCore::Instance();
    if (core && core->uiPopUpManager) core->uiPopUpManager->Show(name);
}
}  // namespace

void UI_PopUp_LevelUP::Show_PopUpLevelUP_02() { ShowScreen("UI_PopUp_LevelUP"); }

void UI_PopUp_NewCityUnlock::Show_PopUp_NewCityUnlock() { ShowScreen("UI_PopUp_NewCityUnlock"); }
