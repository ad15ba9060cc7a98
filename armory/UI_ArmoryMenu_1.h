#pragma once
// The armory's entry screen "UI_ArmoryMenu_1": five gun-type buttons that open the weapon list, the sale
// badge on the sale weapon's type, and while the player does not own the sale weapon a sale panel with
// its model at the display's centre, its name and a buy block at the sale price. Closing it shows the hub.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace engine {
template <class T>
class FieldSet;
class Text;
}  // namespace engine
class UI_TopMenu;
class UI_ArmoryMenu_2_BuyButtons;

class UI_ArmoryMenu_1 : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_ArmoryMenu_1>& f);

    engine::Ref<UI_TopMenu> uiTopMenu;
    engine::Ref<UI_ArmoryMenu_2_BuyButtons> ui_ArmoryMenu_2_BuyButtons;
    engine::Ref<engine::GameObject> Background;
    // Indexed 0 AssaultRifle, 1 Pistol, 2 ShotGun, 3 SniperRifle, 4 Special.
    std::vector<engine::Ref<engine::GameObject>> SaleTags;
    std::vector<engine::Ref<engine::Text>> salePercentTexts;
    engine::Ref<engine::GameObject> BuyBtn;
    engine::Ref<engine::Text> saleWeaponName;

    void Awake() override;
    void ShowCallback();
    void CheckArmoryMenuSale();
    void ShowSaleGun();
    void Click_Button_SniperRifle();
    void Click_Button_AssaultRifle();
    void Click_Button_Shotgun();
    void Click_Button_Pistol();
    void Click_Button_Special();
    void Click_MoveToSaleGun();
};
