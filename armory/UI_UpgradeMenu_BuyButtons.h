#pragma once
// The part upgrade screen's button block: for the equipped weapon and the open part tab it shows the max
// mark, a one-price button, a two-price button (first price starts a timed delivery, diamonds raise the
// level at once) or a running delivery's countdown with its falling instant price; it takes the payments,
// starts and finishes deliveries and raises the stored part level.
// A delivery is counted down only while its instant button is shown (its 0.1 s timer lives with it).
#include <string>

#include "core/GameDefine.h"
#include "core/data/DataParts.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/time/Disposable.h"

namespace engine {
template <class T>
class FieldSet;
class Text;
}  // namespace engine
class LocalizationItem;
class UI_UpgradeMenu;

class UpgradeButton_Coin : public engine::Component {
public:
    static void Describe(engine::FieldSet<UpgradeButton_Coin>& f);
    engine::Ref<engine::Text> textCoin;
};

class UpgradeButton_Diamond : public engine::Component {
public:
    static void Describe(engine::FieldSet<UpgradeButton_Diamond>& f);
    engine::Ref<engine::Text> textDiamond;
};

class UpgradeButton_BattleCoin : public engine::Component {
public:
    static void Describe(engine::FieldSet<UpgradeButton_BattleCoin>& f);
    engine::Ref<engine::Text> textBattleCoin;
};

// The sub-button marks shared by the two-price and the instant buttons.
class UpgradeButton_Timed : public engine::Component {
public:
    engine::Ref<engine::Text> textDiamond;
    engine::Ref<LocalizationItem> textOpenTime;
    engine::Ref<engine::GameObject> battleCoinButton;
    engine::Ref<engine::GameObject> coinButton;
    engine::Ref<engine::GameObject> diamondButton;
    engine::Disposable openTimer;

    void Set_CoinDiamond();
    void Set_BattleCoinDiamond();
    // A hidden or destroyed button counts nothing down.
    void OnDisable() override { openTimer.Dispose(); }
};

class UpgradeButton_Coin_Diamond : public UpgradeButton_Timed {
public:
    static void Describe(engine::FieldSet<UpgradeButton_Coin_Diamond>& f);
    engine::Ref<engine::Text> textCoin;
    // The delivery time label in whole minutes of the shortened delivery.
    void SetOpenTime(const std::string& weaponKey, GameDefine::PartsType partsType, const DataParts_Spec& partsSpec);
};

class UpgradeButton_InstantUpgrade : public UpgradeButton_Timed {
public:
    static void Describe(engine::FieldSet<UpgradeButton_InstantUpgrade>& f);
    engine::Ref<LocalizationItem> textLevel;
    int64_t remainTime = 0;
    // Starts the 0.1 s countdown of the stored delivery of the pair.
    void SetOpenTime(const std::string& weaponKey, GameDefine::PartsType partsType, const DataParts_Spec& partsSpec);

private:
    void Tick(const std::string& weaponKey, GameDefine::PartsType partsType, int64_t due);
};

class UpgradeButton_Equipment : public engine::Component {
public:
    static void Describe(engine::FieldSet<UpgradeButton_Equipment>&) {}
};

class UpgradeButton_Max : public engine::Component {
public:
    static void Describe(engine::FieldSet<UpgradeButton_Max>&) {}
};

class UI_UpgradeMenu_BuyButtons : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_UpgradeMenu_BuyButtons>& f);

    engine::Ref<UI_UpgradeMenu> ui_UpgradeMenu;
    engine::Ref<UpgradeButton_Coin> upgradeButton_Coin;
    engine::Ref<UpgradeButton_Diamond> upgradeButton_Diamond;
    engine::Ref<UpgradeButton_BattleCoin> upgradeButton_BattleCoin;
    engine::Ref<UpgradeButton_Coin_Diamond> upgradeButton_Coin_Diamond;
    engine::Ref<UpgradeButton_InstantUpgrade> upgradeButton_InstantUpgrade;
    engine::Ref<UpgradeButton_Equipment> upgradeButton_Equipment;
    engine::Ref<UpgradeButton_Max> upgradeButton_Max;
    engine::Ref<engine::GameObject> weaponPartsLevel;
    engine::Ref<LocalizationItem> weaponPartsLevelText;
    std::string weaponKey;
    GameDefine::PartsType partsType = GameDefine::PartsType::None;
    DataParts weaponPartsData;
    DataParts_Spec partSpec;
    DataParts_Spec partCostSpec;
    std::string coinPrice = "0";
    std::string diamondPrice = "0";
    std::string battleCoinPrice = "0";

    // Binds the pay controls: the one-price buttons themselves, the two-price button's "Button_Coin",
    // "Button_BattleCoin" and "Button_Diamond", the instant button's "Button_Diamond".
    void Awake() override;

    void CheckBuyButton(const std::string& weaponKey);
    void DisableBuyButtons();
    void BuyItem();
    void setDiamondPrice(const std::string& price) { diamondPrice = price; }
    const DataParts_Spec& getPartsCostSpec() const { return partCostSpec; }

    void Click_UpgradeButton_Coin();
    void Click_UpgradeButton_Diamond();
    void Click_UpgradeButton_BattleCoin();
    void Click_UpgradeButton_CoinDiamond_Coin();
    void Click_UpgradeButton_CoinDiamond_BattleCoin();
    void Click_UpgradeButton_CoinDiamond_Diamond();
    void Click_UpgradeButton_InstantUpgrade_Diamond();
    void Click_UpgradeButton_Equipment() {}
    void Click_UpgradeButton_Max() {}

    // The button object shown now, or null.
    engine::GameObject* ShownButton() const;
    // The delivery-time rate "Premium_UpgradeTimeDownRate" and the seconds a step's delivery lasts.
    static float DeliveryRate();
    static int32_t DeliverySeconds(const DataParts_Spec& costRow);

    // Whether `level` is the top for (weapon, part): the maximum of the user mode, or the table's last row.
    static bool IsMaxLevel(const std::string& weapon, GameDefine::PartsType part, int32_t level);

private:
    // True (logged) when the stored level of (weapon, part) is its maximum.
    static bool RefusedAtMax(const std::string& weapon, GameDefine::PartsType part);
    // Refused at the maximum; else charges `price` when the balance covers it.
    bool Pay(GameDefine::BuyType currency, const std::string& price);
    void StartDelivery();
};
