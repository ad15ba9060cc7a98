#pragma once
// The start button under a side panel of the mission selection: the panel checks the stage's
// requirements (failed ones open their warnings), then GameStart pays the stage's mission energy and
// loads it. Too little energy opens the energy dialog and spends nothing; a stage whose scene cannot be
// read spends nothing and stays in the lobby with a notice. The warning dialogs' start-anyway buttons
// call GameStart. Main thread; lobby only.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace engine {
template <class T>
class FieldSet;
}

class UI_TopMenu;
class UI_MissionMenu_SideMenu;

class UI_MissionMenu_Button_MissionStart : public engine::Component {
public:
    ~UI_MissionMenu_Button_MissionStart() override;
    static void Describe(engine::FieldSet<UI_MissionMenu_Button_MissionStart>& f);

    engine::Ref<UI_TopMenu> ui_TopMenu;
    engine::Ref<UI_MissionMenu_SideMenu> ui_MissionMenu_SideMenu;

    void Awake() override;
    void Click_Button();
    // True once the stage is paid for and asked to load.
    bool GameStart();
};
