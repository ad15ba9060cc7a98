#pragma once
// The play hub "UI_PlayMenu": the equipped weapon with its six stat bars, and the ways on to the
// missions, the armory, the upgrade screen and the wardrobe, with the first-run guide, the armory sale
// tag and the rating prompt.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
template <class T>
class FieldSet;
class Text;
}  // namespace engine

class UI_ArmoryMenu_2_Status_Bar;

class UI_PlayMenu_SetData : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_PlayMenu_SetData>& f);

    engine::Ref<UI_ArmoryMenu_2_Status_Bar> status_Attack;
    engine::Ref<UI_ArmoryMenu_2_Status_Bar> status_Range;
    engine::Ref<UI_ArmoryMenu_2_Status_Bar> status_Stability;
    engine::Ref<UI_ArmoryMenu_2_Status_Bar> status_MaxZoom;
    engine::Ref<UI_ArmoryMenu_2_Status_Bar> status_ClipSize;
    engine::Ref<UI_ArmoryMenu_2_Status_Bar> status_ReloadTime;

    // The six maxima from the balance value "Status_Max".
    void SetMaxStatus();
};

class UI_PlayMenu : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_PlayMenu>& f);

    engine::Ref<engine::Text> weaponName;
    engine::Ref<UI_PlayMenu_SetData> ui_PlayMenu_SetData;
    engine::Ref<engine::GameObject> buttonMission_Tutorial;
    engine::Ref<engine::GameObject> buttonUpgrade_Tutorial;
    engine::Ref<engine::GameObject> buttonArmory_Tutorial;
    engine::Ref<engine::GameObject> buttonUpgrade;
    engine::Ref<engine::GameObject> buttonEquipment;
    engine::Ref<engine::GameObject> armorySaleTag;
    engine::Ref<engine::Text> armorySaleTagText;

    void Awake() override;
    void ShowCallback();
    void SetWeaponData(const std::string& weaponKey);
    void CheckTutorial();
    void CheckArmorySale();
    void CheckRatePopUp();
    void HideCallback();
    void Click_Button_Armory();
};
