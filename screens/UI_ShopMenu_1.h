#pragma once
// The shop hub "UI_ShopMenu_1": its rewarded-video diamond button is refreshed each time it is shown.
#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
template <class T>
class FieldSet;
}
class UI_Diamond_Button;

class UI_ShopMenu_1 : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_ShopMenu_1>& f);
    engine::Ref<UI_Diamond_Button> adDiamondButton;

    void Awake() override;
    void ShowCallback();
    void HideCallback() {}
    void Click_Hide();
};
