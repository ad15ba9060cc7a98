#pragma once
// Root of the title scene; its managed start runs once the scene switcher has loaded "03_StartMenu".
#include "engine/object/Component.h"

class StartMenu : public engine::Component {
public:
    void ManagedStart();
};
