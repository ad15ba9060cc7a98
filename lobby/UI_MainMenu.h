#pragma once
// The lobby's main screen "UI_MainMenu": the top bar, the rewarded-video diamond button and Play, which
// opens the play hub or, in the first-run phase, loads the selected stage at once.
#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
template <class T>
class FieldSet;
}

class UI_TopMenu;
class UI_Diamond_Button;

class UI_MainMenu : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_MainMenu>& f);

    engine::Ref<UI_TopMenu> uiTopMenu;
    engine::Ref<UI_Diamond_Button> adDiamondButton;
    engine::Ref<engine::GameObject> buttonPlay_Tutorail;

    void Awake() override;
    void ShowCallback();
    void HideCallback() {}
    void Click_PlayButton();
};
