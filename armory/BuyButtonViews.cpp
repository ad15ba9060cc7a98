/*
 * Ties the label and tag members of the armory's buy button views to field names, and registers
 * each view as a component. The views have no behaviour in this code: each Describe only lists
 * members, and other code has to set the texts. There is one class per price layout, told apart by
 * currency, sale and tier labels. A new layout needs both a Describe and a registration line at
 * the end.
 */
#include "armory/BuyButtonViews.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/ui/Text.h"

// Each quoted name equals its member's name, here and below; renaming a member alone would break
// that pairing without a compile error.
void BuyButton_Coin::Describe(engine::FieldSet<BuyButton_Coin>& f) {
    f.Field("textCoin", &BuyButton_Coin::textCoin);
}

// A sale view keeps the plain price label and adds a second one for the sale, so whoever fills it
// has two prices to set, besides the tag and its text.
void BuyButton_Coin_Sale::Describe(engine::FieldSet<BuyButton_Coin_Sale>& f) {
    f.Field("textCoin", &BuyButton_Coin_Sale::textCoin)
        .Field("textCoinSale", &BuyButton_Coin_Sale::textCoinSale)
        .Field("armorySaleTag", &BuyButton_Coin_Sale::armorySaleTag)
        .Field("armorySaleTagText", &BuyButton_Coin_Sale::armorySaleTagText);
}

// Adds a tier label to the coin price; there is no sale tag in this layout.
void BuyButton_CoinUnderTier::Describe(engine::FieldSet<BuyButton_CoinUnderTier>& f) {
    f.Field("textCoin", &BuyButton_CoinUnderTier::textCoin)
        .Field("textTier", &BuyButton_CoinUnderTier::textTier);
}

// Combines the sale and tier layouts by listing their fields again; nothing is taken over from the
// Describe functions above, so a field added there must be added here too.
void BuyButton_CoinUnderTierSale::Describe(engine::FieldSet<BuyButton_CoinUnderTierSale>& f) {
    f.Field("textCoin", &BuyButton_CoinUnderTierSale::textCoin)
        .Field("textCoinSale", &BuyButton_CoinUnderTierSale::textCoinSale)
        .Field("textTier", &BuyButton_CoinUnderTierSale::textTier)
        .Field("armorySaleTag", &BuyButton_CoinUnderTierSale::armorySaleTag)
        .Field("armorySaleTagText", &BuyButton_CoinUnderTierSale::armorySaleTagText);
}

void BuyButton_Diamond::Describe(engine::FieldSet<BuyButton_Diamond>& f) {
    f.Field("textDiamond", &BuyButton_Diamond::textDiamond);
}

// Same shape as the coin sale view, but under diamond names, so code filling one cannot fill the
// other through a shared field.
void BuyButton_DiamondSale::Describe(engine::FieldSet<BuyButton_DiamondSale>& f) {
    f.Field("textDiamond", &BuyButton_DiamondSale::textDiamond)
        .Field("textDiamondSale", &BuyButton_DiamondSale::textDiamondSale)
        .Field("armorySaleTag", &BuyButton_DiamondSale::armorySaleTag)
        .Field("armorySaleTagText", &BuyButton_DiamondSale::armorySaleTagText);
}

// Battle coins have this one layout only, with neither a sale nor a tier variant among these
// views.
void BuyButton_BattleCoin::Describe(engine::FieldSet<BuyButton_BattleCoin>& f) {
    f.Field("textBattleCoin", &BuyButton_BattleCoin::textBattleCoin);
}

// Carries two prices side by side, one for each currency.
void BuyButton_CoinDiamond::Describe(engine::FieldSet<BuyButton_CoinDiamond>& f) {
    f.Field("textCoin", &BuyButton_CoinDiamond::textCoin)
        .Field("textDiamond", &BuyButton_CoinDiamond::textDiamond);
}

// Each currency has its own sale label, while a single tag and tag text serve both.
void BuyButton_CoinDiamondSale::Describe(engine::FieldSet<BuyButton_CoinDiamondSale>& f) {
    f.Field("textCoin", &BuyButton_CoinDiamondSale::textCoin)
        .Field("textDiamond", &BuyButton_CoinDiamondSale::textDiamond)
        .Field("textCoinSale", &BuyButton_CoinDiamondSale::textCoinSale)
        .Field("textDiamondSale", &BuyButton_CoinDiamondSale::textDiamondSale)
        .Field("armorySaleTag", &BuyButton_CoinDiamondSale::armorySaleTag)
        .Field("armorySaleTagText", &BuyButton_CoinDiamondSale::armorySaleTagText);
}

void BuyButton_CoinDiamondUnderTier::Describe(engine::FieldSet<BuyButton_CoinDiamondUnderTier>& f) {
    f.Field("textCoin", &BuyButton_CoinDiamondUnderTier::textCoin)
        .Field("textDiamond", &BuyButton_CoinDiamondUnderTier::textDiamond)
        .Field("textTier", &BuyButton_CoinDiamondUnderTier::textTier);
}

// The fullest layout: two prices, two sale prices, the tier, and one shared sale tag.
void BuyButton_CoinDiamondUnderTierSale::Describe(engine::FieldSet<BuyButton_CoinDiamondUnderTierSale>& f) {
    f.Field("textCoin", &BuyButton_CoinDiamondUnderTierSale::textCoin)
        .Field("textDiamond", &BuyButton_CoinDiamondUnderTierSale::textDiamond)
        .Field("textCoinSale", &BuyButton_CoinDiamondUnderTierSale::textCoinSale)
        .Field("textDiamondSale", &BuyButton_CoinDiamondUnderTierSale::textDiamondSale)
        .Field("textTier", &BuyButton_CoinDiamondUnderTierSale::textTier)
        .Field("armorySaleTag", &BuyButton_CoinDiamondUnderTierSale::armorySaleTag)
        .Field("armorySaleTagText", &BuyButton_CoinDiamondUnderTierSale::armorySaleTagText);
}

// Both price labels are marked kOptional, unlike the fields of the purchase layouts above, so code
// that uses them should allow for their absence.
void BuyButton_Equipment::Describe(engine::FieldSet<BuyButton_Equipment>& f) {
    f.Field("textCoin", &BuyButton_Equipment::textCoin, engine::kOptional)
        .Field("textDiamond", &BuyButton_Equipment::textDiamond, engine::kOptional);
}

// Lists the same two optional labels as BuyButton_Equipment but stays a type of its own, so the
// two states can be looked up separately.
void BuyButton_NowEquipment::Describe(engine::FieldSet<BuyButton_NowEquipment>& f) {
    f.Field("textCoin", &BuyButton_NowEquipment::textCoin, engine::kOptional)
        .Field("textDiamond", &BuyButton_NowEquipment::textDiamond, engine::kOptional);
}

// The macro takes the exact class name, including the underscore before "Sale" that only the coin
// view has.
ENGINE_REGISTER_COMPONENT(BuyButton_Coin)
ENGINE_REGISTER_COMPONENT(BuyButton_Coin_Sale)
ENGINE_REGISTER_COMPONENT(BuyButton_CoinUnderTier)
ENGINE_REGISTER_COMPONENT(BuyButton_CoinUnderTierSale)
ENGINE_REGISTER_COMPONENT(BuyButton_Diamond)
ENGINE_REGISTER_COMPONENT(BuyButton_DiamondSale)
ENGINE_REGISTER_COMPONENT(BuyButton_BattleCoin)
ENGINE_REGISTER_COMPONENT(BuyButton_CoinDiamond)
ENGINE_REGISTER_COMPONENT(BuyButton_CoinDiamondSale)
ENGINE_REGISTER_COMPONENT(BuyButton_CoinDiamondUnderTier)
ENGINE_REGISTER_COMPONENT(BuyButton_CoinDiamondUnderTierSale)
ENGINE_REGISTER_COMPONENT(BuyButton_Equipment)
ENGINE_REGISTER_COMPONENT(BuyButton_NowEquipment)
