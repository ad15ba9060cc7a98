/*
 * Wires the note's close button to hide the screen by name through the pop-up manager.
 */
#include "screens/UI_PopUp_Tutorial07.h"

#include "core/MainCore.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"

ENGINE_REGISTER_COMPONENT(UI_PopUp_Tutorial07)

void UI_PopUp_Tutorial07::Describe(engine::FieldSet<UI_PopUp_Tutorial07>&) {}

void UI_PopUp_Tutorial07::Awake() {
    engine::Transform* t = GetTransform().Find("Panel/Button_Close");
    if (auto* b = t ? t->GetGameObject()->GetComponent<engine::Button>() : nullptr) {
        // The listener holds a Ref instead of a bare this, so a click arriving after the component
        // is gone does nothing.
        engine::Ref<UI_PopUp_Tutorial07> self(this);
        b->onClick.AddListener([self] {
            if (self) self->Hide();
        });
    }
}

void UI_PopUp_Tutorial07::Hide() {
    MainCore* core = MainCore::Instance();
    // Without a core or a manager the call does nothing.
    if (core && core->uiPopUpManager) core->uiPopUpManager->Hide("UI_PopUp_Tutorial07");
}
