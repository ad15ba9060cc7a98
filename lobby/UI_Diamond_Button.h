#pragma once
// The rewarded-video diamond button of the main, mission selection and shop screens: it shows itself
// only while a free-diamond video can be watched today.
#include "engine/object/Component.h"

class UI_Diamond_Button : public engine::Component {
  public:
    void Awake() override;
    // Run by its screen each time the screen is shown: shows or hides the button object.
    void Init();
    void ClickButton();
};
