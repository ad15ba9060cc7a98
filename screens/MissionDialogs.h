#pragma once
// The level-up and new-chapter dialogs of a clear. The mission start-up adds one of each to the mission
// object; that one opens the screens ("UI_PopUp_LevelUP_02", then "UI_PopUp_LevelUP_01" when 02 closes,
// and "UI_PopUp_NewCityUnlock") and keeps what it opened. The same classes sit on those screens' templates
// and carry their texts and close buttons.
#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
template <class T>
class FieldSet;
class Transform;
}  // namespace engine
class LocalizationItem;

class UI_PopUp_LevelUP : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_PopUp_LevelUP>& f);

    // Kept by the mission object's instance: the screens it opened.
    engine::Ref<engine::Transform> ui_PopUp_LevelUP_01;
    engine::Ref<engine::Transform> ui_PopUp_LevelUP_02;
    // On the 02 template: the level text, its entry holding "{0}".
    engine::Ref<LocalizationItem> userLevel;

    void Awake() override;
    void Show_PopUpLevelUP_02();
    void Show_PopUpLevelUP_01();
    void Click_Hide_02();
    void Click_Hide_01();

private:
    // The mission object's instance, which records the shown screens; this one outside a mission.
    UI_PopUp_LevelUP* Keeper();
};

class UI_PopUp_NewCityUnlock : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_PopUp_NewCityUnlock>& f);

    // The name of the chapter that opens.
    engine::Ref<LocalizationItem> newCity;

    void Awake() override;
    void Show_PopUp_NewCityUnlock();
    void Click_Hide_01();
};
