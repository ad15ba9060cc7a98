#pragma once
// The buy-button block of one weapon: shows the one variant that fits the weapon's ownership, price set,
// the player's tier limit and the sale offer, keeps the amounts it shows, and on a press pays (after a
// confirmation beyond the tier limit), adds the weapon to the owned list and equips it.
// A balance too small logs "Need More Money!!" and changes nothing; the confirmation tests it again.
#include <functional>
#include <optional>
#include <string>

#include "core/GameDefine.h"
#include "core/data/DataWeapon.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
template <class T>
class FieldSet;
}
class UI_ArmoryMenu_2;
class BuyButton_Coin;
class BuyButton_Coin_Sale;
class BuyButton_CoinUnderTier;
class BuyButton_CoinUnderTierSale;
class BuyButton_Diamond;
class BuyButton_DiamondSale;
class BuyButton_BattleCoin;
class BuyButton_CoinDiamond;
class BuyButton_CoinDiamondSale;
class BuyButton_CoinDiamondUnderTier;
class BuyButton_CoinDiamondUnderTierSale;
class BuyButton_Equipment;
class BuyButton_NowEquipment;

class UI_ArmoryMenu_2_BuyButtons : public engine::Component {
public:
    ~UI_ArmoryMenu_2_BuyButtons() override;
    static void Describe(engine::FieldSet<UI_ArmoryMenu_2_BuyButtons>& f);

    engine::Ref<UI_ArmoryMenu_2> ui_ArmoryMenu_2;
    engine::Ref<BuyButton_Coin> buyButton_Coin;
    engine::Ref<BuyButton_Coin_Sale> buyButton_Coin_Sale;
    engine::Ref<BuyButton_CoinUnderTier> buyButton_Coin_UnderTier;
    engine::Ref<BuyButton_CoinUnderTierSale> buyButton_Coin_UnderTier_Sale;
    engine::Ref<BuyButton_Diamond> buyButton_Diamond;
    engine::Ref<BuyButton_DiamondSale> buyButton_Diamond_Sale;
    engine::Ref<BuyButton_BattleCoin> buyButton_BattleCoin;
    engine::Ref<BuyButton_CoinDiamond> buyButton_CoinDiamond;
    engine::Ref<BuyButton_CoinDiamondSale> buyButton_Coin_Diamond_Sale;
    engine::Ref<BuyButton_CoinDiamondUnderTier> buyButton_Coin_Diamond_UnderTier;
    engine::Ref<BuyButton_CoinDiamondUnderTierSale> buyButton_Coin_Diamond_UnderTier_Sale;
    engine::Ref<BuyButton_Equipment> buyButton_Equipment;
    engine::Ref<BuyButton_NowEquipment> buyButton_NowEquipment;

    std::string selectedWeaponKey;
    GameDefine::GunType selectedWeaponType = GameDefine::GunType::None;
    std::optional<std::string> saleGunKey;
    float saleGunPer = 0.0f;
    DataWeapon weaponData;
    std::string coinPrice = "0";
    std::string diamondPrice = "0";
    std::string battleCoinPrice = "0";

    // Binds each variant's pay controls: the variant object's button, or for a two-currency variant its
    // "Button_Coin" and "Button_Diamond" children.
    void Awake() override;

    void SetSaleData(const std::string& gunKey, float per);
    void CheckBuyButton(const std::string& weaponKey);
    void DisableBuyButtons();
    static GameDefine::GunType WhatGunType(const std::string& gunKey);
    void BuyGun();
    void Show_ThemePopup(GameDefine::BuyType buyType, int32_t price, std::function<void()> action);
    // The sale price of a stored price text: c x (1 - saleGunPer) in 32-bit floats, truncated.
    std::string Sale(const std::string& cost) const;

    void Click_BuyButton_Coin();
    void Click_BuyButton_Coin_Sale();
    void Click_BuyButton_Diamond();
    void Click_BuyButton_Diamond_Sale();
    void Click_BuyButton_BattleCoin();
    void Click_BuyButton_CoinDiamond_Coin();
    void Click_BuyButton_CoinDiamond_Diamond();
    void Click_BuyButton_Coin_Diamond_Coin_Sale();
    void Click_BuyButton_Coin_Diamond_Diamond_Sale();
    void Click_BuyButton_CoinDiamondUnderTier_Diamond();
    void Click_BuyButton_Coin_Diamond_UnderTier_Diamond_Sale();
    void Click_BuyButton_Coin_UnderTier();
    void Click_BuyButton_Coin_UnderTier_Sale();
    void Click_BuyButton_CoinDiamondUnderTier_Coin();
    void Click_BuyButton_Coin_Diamond_UnderTier_Coin_Sale();
    void Click_BuyButton_Equipment();
    void Click_BuyButton_NowEquipment();

    // The variant object shown now, or null.
    engine::GameObject* ShownVariant() const;

private:
    void Pay(const char* logText, GameDefine::BuyType currency);
    void PayNow(GameDefine::BuyType currency);
};
