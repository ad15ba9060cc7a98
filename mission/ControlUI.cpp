#include "mission/ControlUI.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"

ENGINE_REGISTER_COMPONENT(ControlUI)
ENGINE_REGISTER_COMPONENT(ControlUI_ModeUI)

void ControlUI::Describe(engine::FieldSet<ControlUI>& f) { f.Field("controlUI_ModeUI", &ControlUI::controlUI_ModeUI); }

void ControlUI::Init() {
    if (!controlUI_ModeUI) controlUI_ModeUI = GetGameObject()->GetComponentInChildren<ControlUI_ModeUI>(true);
}
