#pragma once
// The lobby's small dialogs around weapons and money: the weapon-obtained screen, the confirmation before
// buying a weapon of a later chapter, the full coin count, and eight notice screens without behaviour.
#include <functional>
#include <string>

#include "core/GameDefine.h"
#include "core/data/DataWeapon.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace engine {
template <class T>
class FieldSet;
class Image;
class Text;
}  // namespace engine
class LocalizationItem;

class UI_PopUp_ArmoryMenu_BuyComplete : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_PopUp_ArmoryMenu_BuyComplete>& f);
    engine::Ref<engine::Text> weaponName;
    engine::Ref<engine::GameObject> ui3DObj;
    std::string weaponKey;
    engine::Ref<engine::Image> weaponImage;

    void Awake() override;
    // Call after showing the screen: the name at once, the picture once the weapon's bundle is in.
    void SetviewGun(const std::string& gunKey);
    void OnDownloading_Weapon_ForUI_Complete();
    void Click_OK();
};

class UI_PopUp_ArmoryMenu_Buy_Theme_Diamond : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_PopUp_ArmoryMenu_Buy_Theme_Diamond>& f);
    engine::Ref<LocalizationItem> contents_MissionWeaponName;
    engine::Ref<engine::Text> itemPrice;
    engine::Ref<engine::GameObject> diamond;
    engine::Ref<engine::GameObject> coin;
    engine::Ref<engine::GameObject> battleCoin;
    std::string weaponName;
    GameDefine::BuyType currentBuyType = GameDefine::BuyType::None;
    std::function<void()> BuyAction;

    void Awake() override;
    // Call after showing the screen. The weapon's name comes from the open list screen's name label, or,
    // opened from elsewhere (the sale panel), from `weaponKey`'s localized name.
    void SetItem(const DataWeapon& dataWeapon, GameDefine::BuyType buyType, int32_t price,
                 std::function<void()> action, const std::string& weaponKey = "");
    void Click_BuyItem();
    void Click_Cancel();
};

class UI_PopUp_CoinCount : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_PopUp_CoinCount>& f);
    engine::Ref<engine::Text> coinCount;

    void Awake() override;
    void OnEnable() override;
    void Click_OK();
};

// Notice screens that nothing opens: each listens to its shown and hidden events and does nothing there.
class ArmoryNotice : public engine::Component {
public:
    void Awake() override;
};
class UI_PopUp_ArmoryMenu_Buy_Coin : public ArmoryNotice {
public:
    static void Describe(engine::FieldSet<UI_PopUp_ArmoryMenu_Buy_Coin>&) {}
};
class UI_PopUp_ArmoryMenu_Buy_Diamond : public ArmoryNotice {
public:
    static void Describe(engine::FieldSet<UI_PopUp_ArmoryMenu_Buy_Diamond>&) {}
};
class UI_PopUp_ArmoryMenu_CanNotBuy_Coin : public ArmoryNotice {
public:
    static void Describe(engine::FieldSet<UI_PopUp_ArmoryMenu_CanNotBuy_Coin>&) {}
};
class UI_PopUp_Upgrade_BattleCoin : public ArmoryNotice {
public:
    static void Describe(engine::FieldSet<UI_PopUp_Upgrade_BattleCoin>&) {}
};
class UI_PopUp_Upgrade_Coin : public ArmoryNotice {
public:
    static void Describe(engine::FieldSet<UI_PopUp_Upgrade_Coin>&) {}
};
class UI_PopUp_Upgrade_DeliveryCoin : public ArmoryNotice {
public:
    static void Describe(engine::FieldSet<UI_PopUp_Upgrade_DeliveryCoin>&) {}
};
class UI_PopUp_Upgrade_DeliveryImmediatelyDiamond : public ArmoryNotice {
public:
    static void Describe(engine::FieldSet<UI_PopUp_Upgrade_DeliveryImmediatelyDiamond>&) {}
};
class UI_PopUp_Upgrade_Diamond : public ArmoryNotice {
public:
    static void Describe(engine::FieldSet<UI_PopUp_Upgrade_Diamond>&) {}
};
