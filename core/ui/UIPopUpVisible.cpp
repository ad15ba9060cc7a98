/*
 * Switches the owning object on or off and raises the matching event; UIPopUpManager uses it in
 * place of a bare SetActive.
 */
#include "core/ui/UIPopUpVisible.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"

UIPopUpVisible::~UIPopUpVisible() = default;

void UIPopUpVisible::Describe(engine::FieldSet<UIPopUpVisible>&) {}

void UIPopUpVisible::Show() {
    ShowCallback.Invoke();
    GetGameObject()->SetActive(true);
}

void UIPopUpVisible::Hide() {
    GetGameObject()->SetActive(false);
    HideCallback.Invoke();
}

ENGINE_REGISTER_COMPONENT(UIPopUpVisible)
