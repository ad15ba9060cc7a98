#pragma once
// The level-up and new-chapter dialogs the mission start-up adds to the mission object.
#include "engine/object/Component.h"

class UI_PopUp_LevelUP : public engine::Component {
public:
    void Show_PopUpLevelUP_02();
};

class UI_PopUp_NewCityUnlock : public engine::Component {
public:
    void Show_PopUp_NewCityUnlock();
};
