/*
 * Gives each price layout of a buy button its own component type, holding references and no logic
 * of its own. Code elsewhere finds the component on a button, writes the texts and switches the
 * sale badge object. The variants share no base beyond engine::Component, so code that handles a
 * coin price in several layouts has to name each concrete type. Each type also declares a static
 * Describe, which receives the field set for exactly that type.
 */
#pragma once
// The label holders of the buy-button variants: plain components naming the texts and objects of one
// button (price, former price, tier, sale badge). The armory's weapon buttons and the wardrobe share them.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace engine {
// A forward declaration is enough here because FieldSet appears just as a reference parameter.
template <class T>
class FieldSet;
// Text stays an incomplete type in this header. A source file that calls a method on one of these
// labels must include the engine's Text header itself.
class Text;
}  // namespace engine

class BuyButton_Coin : public engine::Component {
public:
    static void Describe(engine::FieldSet<BuyButton_Coin>& f);
    engine::Ref<engine::Text> textCoin;
};

// The sale layouts keep two price labels per currency, so both prices can stand on the button at
// once.
class BuyButton_Coin_Sale : public engine::Component {
public:
    static void Describe(engine::FieldSet<BuyButton_Coin_Sale>& f);
    engine::Ref<engine::Text> textCoin;
    engine::Ref<engine::Text> textCoinSale;
    // The badge and its label are separate references: the object is switched on or off as a
    // whole, while the text takes the string.
    engine::Ref<engine::GameObject> armorySaleTag;
    engine::Ref<engine::Text> armorySaleTagText;
};

class BuyButton_CoinUnderTier : public engine::Component {
public:
    static void Describe(engine::FieldSet<BuyButton_CoinUnderTier>& f);
    engine::Ref<engine::Text> textCoin;
    engine::Ref<engine::Text> textTier;
};

// Combines the tier label with the sale fields. It does not derive from BuyButton_CoinUnderTier,
// so a new field there has to be repeated here.
class BuyButton_CoinUnderTierSale : public engine::Component {
public:
    static void Describe(engine::FieldSet<BuyButton_CoinUnderTierSale>& f);
    engine::Ref<engine::Text> textCoin;
    engine::Ref<engine::Text> textCoinSale;
    engine::Ref<engine::Text> textTier;
    engine::Ref<engine::GameObject> armorySaleTag;
    engine::Ref<engine::Text> armorySaleTagText;
};

class BuyButton_Diamond : public engine::Component {
public:
    static void Describe(engine::FieldSet<BuyButton_Diamond>& f);
    engine::Ref<engine::Text> textDiamond;
};

class BuyButton_DiamondSale : public engine::Component {
public:
    static void Describe(engine::FieldSet<BuyButton_DiamondSale>& f);
    engine::Ref<engine::Text> textDiamond;
    engine::Ref<engine::Text> textDiamondSale;
    engine::Ref<engine::GameObject> armorySaleTag;
    engine::Ref<engine::Text> armorySaleTagText;
};

class BuyButton_BattleCoin : public engine::Component {
public:
    static void Describe(engine::FieldSet<BuyButton_BattleCoin>& f);
    engine::Ref<engine::Text> textBattleCoin;
};

class BuyButton_CoinDiamond : public engine::Component {
public:
    static void Describe(engine::FieldSet<BuyButton_CoinDiamond>& f);
    engine::Ref<engine::Text> textCoin;
    engine::Ref<engine::Text> textDiamond;
};

// With two currencies on sale there are four price labels but still one badge, so one badge text
// serves both currencies.
class BuyButton_CoinDiamondSale : public engine::Component {
public:
    static void Describe(engine::FieldSet<BuyButton_CoinDiamondSale>& f);
    engine::Ref<engine::Text> textCoin;
    engine::Ref<engine::Text> textDiamond;
    engine::Ref<engine::Text> textCoinSale;
    engine::Ref<engine::Text> textDiamondSale;
    engine::Ref<engine::GameObject> armorySaleTag;
    engine::Ref<engine::Text> armorySaleTagText;
};

class BuyButton_CoinDiamondUnderTier : public engine::Component {
public:
    static void Describe(engine::FieldSet<BuyButton_CoinDiamondUnderTier>& f);
    engine::Ref<engine::Text> textCoin;
    engine::Ref<engine::Text> textDiamond;
    engine::Ref<engine::Text> textTier;
};

class BuyButton_CoinDiamondUnderTierSale : public engine::Component {
public:
    static void Describe(engine::FieldSet<BuyButton_CoinDiamondUnderTierSale>& f);
    engine::Ref<engine::Text> textCoin;
    engine::Ref<engine::Text> textDiamond;
    engine::Ref<engine::Text> textCoinSale;
    engine::Ref<engine::Text> textDiamondSale;
    engine::Ref<engine::Text> textTier;
    engine::Ref<engine::GameObject> armorySaleTag;
    engine::Ref<engine::Text> armorySaleTagText;
};

// Has the same two references as BuyButton_CoinDiamond, yet is a distinct type, so a lookup by
// component type keeps the two apart.
class BuyButton_Equipment : public engine::Component {
public:
    static void Describe(engine::FieldSet<BuyButton_Equipment>& f);
    engine::Ref<engine::Text> textCoin;
    engine::Ref<engine::Text> textDiamond;
};

class BuyButton_NowEquipment : public engine::Component {
public:
    static void Describe(engine::FieldSet<BuyButton_NowEquipment>& f);
    engine::Ref<engine::Text> textCoin;
    engine::Ref<engine::Text> textDiamond;
};
