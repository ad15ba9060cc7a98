/*
 * Binds the OK button of the notice to a handler that hides it by name; the core is looked up at
 * click time, and without one the click does nothing.
 */
#include "lobby/UI_PopUp_StageUnavailable.h"

#include "core/MainCore.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/object/ComponentRegistry.h"
#include "net/TitlePanel.h"

void UI_PopUp_StageUnavailable::Describe(engine::FieldSet<UI_PopUp_StageUnavailable>&) {}

void UI_PopUp_StageUnavailable::Awake() {
    titleui::BindClick(GetTransform(), "Panel/Button_OK", [] {
        if (MainCore* core = MainCore::Instance(); core && core->uiPopUpManager)
            core->uiPopUpManager->Hide("UI_PopUp_StageUnavailable");
    });
}

ENGINE_REGISTER_COMPONENT(UI_PopUp_StageUnavailable)
