#pragma once
// The in-mission HUD as the mission start-up and the briefing reach it; its panels and their rules
// come with the HUD itself.
#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
}

class ControlUI_ModeUI : public engine::Component {
public:
    // Shows the panel of the repeatable mode being played.
    void SetModeUI() {}
};

class ControlUI : public engine::Component {
public:
    static void Describe(engine::FieldSet<ControlUI>& f);
    engine::Ref<ControlUI_ModeUI> controlUI_ModeUI;

    void Init();
    void SetTutorial() {}
};
