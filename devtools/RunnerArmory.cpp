/*
 * Judges whether a weapon meets a mission stage's requirements and, when it does not, works out
 * how a player could fix that through the armory screens. Open gathers the stores and the
 * requirement row into a Context, and both entry points and the two planners judge weapons from it
 * through Verdicts. A plan is a list of JSON steps that starts and ends on the play hub, plus one
 * line saying what it does. Planning only reads the stores: upgrades are simulated on local copies
 * of the stats, part levels and coins, and nothing is spent or equipped until something carries
 * out the steps.
 */
#include "devtools/RunnerArmory.h"

#include <algorithm>
#include <cstdlib>

#include "armory/ArmoryServices.h"
#include "armory/UI_UpgradeMenu_BuyButtons.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/MainMenu.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/DataParts.h"
#include "core/data/DataWeapon.h"
#include "core/data/UserSecureDataManager.h"
#include "lobby/UI_MissionMenu_SideMenu.h"
#include "mission/CurrencyUtils.h"
#include "mission/MissionLoadManager.h"

namespace {
using GameDefine::NeedAbilityType;
// Requirement rows and scene names are both looked up with this chapter, so the two must stay in
// step.
constexpr int kChapter = 0;

// Text that does not start with a number, the empty text included, reads as 0, so a blank gain
// counts as no gain.
float Number(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

// Drops the zeros that std::to_string leaves: "12.500000" becomes "12.5" and "30.000000" becomes
// "30". The search for a point keeps whole numbers intact, or "100" would shrink to "1".
std::string StatText(const std::string& text) {
    std::string t = text;
    if (t.find('.') != std::string::npos) {
        while (!t.empty() && t.back() == '0') t.pop_back();
        if (!t.empty() && t.back() == '.') t.pop_back();
    }
    return t;
}

// Any member may be empty when the game is not up, so callers test what they need before passing
// it on.
struct Context {
    UserSecureDataManager* progress = nullptr;
    BalanceDataManager_v2* balance = nullptr;
    std::optional<DataMission> row;
};

Context Open(GameDefine::MissionType type) {
    Context c;
    MainCore* core = MainCore::Instance();
    MainMenu* lobby = MainMenu::Instance();
    c.progress = core ? core->userSecureDataManager : nullptr;
    c.balance = core ? core->balanceDataManager_v2 : nullptr;
    // The lobby's table; before the game starts, the one beside the stores the run's plan is judged with.
    MissionNeedPowerCheckManager* table = lobby ? lobby->missionNeedPowerCheckManager.Get()
                                                : engine::GameObject::FindObjectOfType<MissionNeedPowerCheckManager>();
    if (table) c.row = table->GetNeedPowerMission(kChapter, GameDefine::ToInt(type));
    return c;
}

// Gives 0 when the balance store or the weapon's row is absent, or when the tier text is not a
// number.
int TierOf(Context& c, const std::string& key) {
    const auto row = c.balance ? c.balance->GetWeaponData(key) : std::nullopt;
    return row ? std::atoi(row->tier.c_str()) : 0;
}

// Dereferences the row and the progress store without a test, so both must be present. The highest
// cleared Special chapter is passed whatever mission type is being judged.
std::vector<NeedAbilityType> Verdicts(Context& c, int stage, const DataWeapon& weapon, int tier) {
    return UI_MissionMenu_SideMenu::Judge(*c.row, stage, weapon, tier,
                                          c.progress->GetMaxClearChapter(GameDefine::MissionType::Special));
}

// An empty list counts as met.
bool AllMet(const std::vector<NeedAbilityType>& verdicts) {
    return std::none_of(verdicts.begin(), verdicts.end(), UI_MissionMenu_SideMenu::IsNo);
}

// An absent column or a stage beyond its end gives an empty text instead of reading out of range.
std::string Column(const DataMission::Column& column, int stage) {
    return column && static_cast<size_t>(stage) < column->size() ? (*column)[stage] : std::string();
}

// The weapon's stat of a requirement kind (2 attack .. 7 reload) and the row's requirement of it.
std::string* Stat(DataWeapon& w, int kind) {
    // The pointer leads into the caller's weapon, which lets PlanUpgrades write simulated gains
    // through it. Kinds 0 and 1 give null and must be handled before the result is dereferenced.
    switch (kind) {
        case 2: return &w.normal_attack;
        case 3: return &w.normal_range;
        case 4: return &w.normal_stability;
        case 5: return &w.normal_maxZoom;
        case 6: return &w.normal_clipSize;
        case 7: return &w.normal_reloadTime;
        default: return nullptr;
    }
}
// What one part level adds to a stat, with the same kind numbers as Stat and likewise null for
// tier and gun type.
const std::string* Gain(const DataParts_Spec& r, int kind) {
    switch (kind) {
        case 2: return &r.attack;
        case 3: return &r.range;
        case 4: return &r.stability;
        case 5: return &r.maxZoom;
        case 6: return &r.clipSize;
        case 7: return &r.reloadTime;
        default: return nullptr;
    }
}
std::string Need(const DataMission& row, int kind, int stage) {
    switch (kind) {
        case 0: return Column(row.Ability_MaxTier, stage);
        case 1: return Column(row.Ability_WeaponType, stage);
        case 2: return Column(row.Ability_Attack, stage);
        case 3: return Column(row.Ability_Range, stage);
        case 4: return Column(row.Ability_Stability, stage);
        case 5: return Column(row.Ability_MaxZoom, stage);
        case 6: return Column(row.Ability_ClipSize, stage);
        default: return Column(row.Ability_ReloadTime, stage);
    }
}
// Indexed by requirement kind, so the order must match the case numbers in Stat, Gain and Need.
const char* const kKindNames[] = {"tier", "gun type", "attack", "range", "stability", "zoom", "clip", "reload"};

// Types other than 1 to 4, and texts that are not numbers, lead to the special weapons' list.
const char* GunButton(const std::string& weaponType) {
    switch (std::atoi(weaponType.c_str())) {
        case 1: return "Button_SniperRifle";
        case 2: return "Button_AssaultRifle";
        case 3: return "Button_Shotgun";
        case 4: return "Button_Pistol";
        default: return "Button_Special";
    }
}

nlohmann::json Tap(const std::string& button, const std::string& screen) { return {{"tap", button}, {"screen", screen}}; }
nlohmann::json Expect(const std::string& screen) { return {{"expect_screen", screen}, {"timeout", 10}}; }
nlohmann::json Wait(double seconds) { return {{"wait", seconds}}; }

// From the play hub to the weapon's cell on its list screen (dragging the list until the cell shows), a tap
// of `button` there, and back to the play hub.
std::vector<nlohmann::json> WeaponListSteps(const std::string& key, const std::string& weaponType,
                                            const std::string& button) {
    // The cell is named after the weapon key, so the same key finds both the balance row and the
    // object to tap.
    const std::string cell = "BottomScroll/ScrollView/Content/" + key + "/Tab_Weapon_Off";
    return {Tap("Button_Armory", "UI_PlayMenu"), Expect("UI_ArmoryMenu_1"), Tap(GunButton(weaponType), "UI_ArmoryMenu_1"),
            Expect("UI_ArmoryMenu_2"),
            {{"show", cell}, {"screen", "UI_ArmoryMenu_2"}, {"list", "BottomScroll/ScrollView"}},
            Tap(cell, "UI_ArmoryMenu_2"), Wait(1), Tap(button, "UI_ArmoryMenu_2"), Wait(0.5),
            Tap("UI_TopMenu/Button_Back", "UI_ArmoryMenu_2"), Expect("UI_ArmoryMenu_1"),
            Tap("UI_TopMenu/Button_Back", "UI_ArmoryMenu_1"), Expect("UI_PlayMenu")};
}
}  // namespace

bool RunnerWeaponMeets(GameDefine::MissionType type, int stage, std::string* shortfall) {
    Context c = Open(type);
    const std::string key = c.progress ? c.progress->GetSelectedWeapon() : "";
    auto weapon = c.progress ? GameUtils::CalcWeaponData(key) : std::nullopt;
    // Without a requirement row or weapon stats there is nothing to compare, so the weapon passes
    // and no shortfall is written.
    if (!c.row || !weapon) return true;
    bool met = true;
    for (NeedAbilityType v : Verdicts(c, stage, *weapon, c.progress->GetSelectedWeaponTier())) {
        if (!UI_MissionMenu_SideMenu::IsNo(v)) continue;
        met = false;
        if (!shortfall) continue;
        // Two neighbouring verdict values share one kind: 4 and 5 both halve to 2, attack.
        const int kind = static_cast<int>(v) / 2;
        // Tier and gun type are worded separately because Stat has no field for them and would
        // return null.
        std::string have = kind == 0   ? "is tier " + std::to_string(c.progress->GetSelectedWeaponTier())
                           : kind == 1 ? "is gun type " + weapon->weaponType
                                       : "has " + StatText(*Stat(*weapon, kind));
        *shortfall += (shortfall->empty() ? "" : ", ") + std::string(kKindNames[kind]) + " " + Need(*c.row, kind, stage) +
                      " (" + key + " " + have + ")";
    }
    return met;
}

namespace {
// The equipped weapon's parts, the cheapest next level that adds to a failing stat first, while the coins
// last. Tier and gun type are not a part's to mend.
std::optional<RunnerArmoryPlan> PlanUpgrades(Context& c, int stage, const std::string& scene) {
    const std::string equipped = c.progress->GetSelectedWeapon();
    auto weapon = GameUtils::CalcWeaponData(equipped);
    const auto parts = c.balance->GetWeaponPartsData(equipped + "_Parts");
    const auto maxLv = c.balance->GetDataPartsMaxLV();
    if (!weapon || !parts || !maxLv) return std::nullopt;
    const int tier = c.progress->GetSelectedWeaponTier();
    // The level caps differ between PvP and the other modes, so the list follows the player's
    // current mode.
    const auto& maxList = c.progress->GetUserMode() == GameDefine::UserMode::PvP ? maxLv->PVP_PartsMaxLV
                                                                                 : maxLv->Normal_PartsMaxLV;
    long long coins = 0;
    {
        // The amount is held in groups of a thousand, lowest first: groups 500, 20 and 1 make 500
        // + 20000 + 1000000 = 1020500. Six groups still fit in a long long.
        const CurrencyAmount have = c.progress->GetCoin();
        long long weight = 1;
        for (size_t g = 0; g < 6; ++g, weight *= 1000) coins += have[g] * weight;
    }
    // Indexed by part type, 1 to 7; slot 0 is unused.
    int levels[8];
    for (int t = 1; t <= 7; ++t) levels[t] = c.progress->GetSelectedWeaponParts(equipped, static_cast<GameDefine::PartsType>(t));
    RunnerArmoryPlan plan;
    plan.steps = {Tap("Button_Upgrade", "UI_PlayMenu"), Expect("UI_UpgradeMenu")};
    std::string bought;
    // Each round buys one level and judges the simulated weapon again, so later picks see the
    // stats, coins and levels left by earlier ones. The guard limits a plan to 64 purchases.
    for (int guard = 0; guard < 64; ++guard) {
        const auto verdicts = Verdicts(c, stage, *weapon, tier);
        if (AllMet(verdicts)) break;
        // The first two verdicts are tier and gun type. No part changes them, so spending coins on
        // this weapon would not open the stage.
        if (UI_MissionMenu_SideMenu::IsNo(verdicts[0]) || UI_MissionMenu_SideMenu::IsNo(verdicts[1])) return std::nullopt;
        int bestType = 0;
        long long bestCost = 0;
        for (int t = 1; t <= 7; ++t) {
            const auto* rows = parts->List(static_cast<GameDefine::PartsType>(t));
            const int next = levels[t] + 1;
            // The cap list starts at 0 while part types start at 1. A part without an entry gets
            // cap 0 and is skipped.
            const int max = t - 1 < static_cast<int>(maxList.size()) ? std::atoi(maxList[t - 1].c_str()) : 0;
            if (!rows || next > max || next >= static_cast<int>(rows->size())) continue;
            // The price stands in the current level's row and the gain in the next one's: going
            // from level 3 to 4 pays the cost in row 3 and adds the stats in row 4.
            const DataParts_Spec& cost = (*rows)[levels[t]];
            if (std::atoi(cost.upgradeCostType_1.c_str()) != 1) continue;  // coins only
            bool helps = false;
            // Any nonzero change to a failing stat counts, whatever its sign or size, so one stat
            // may take several rounds to mend. Gain is not null here, since a failing tier or gun
            // type has already ended the plan.
            for (NeedAbilityType v : verdicts)
                if (UI_MissionMenu_SideMenu::IsNo(v) && Number(*Gain((*rows)[next], static_cast<int>(v) / 2)) != 0) helps = true;
            const long long price = std::atoll(cost.upgradeCost_1.c_str());
            // The strict comparison keeps the lower part type when two prices are equal.
            if (helps && price <= coins && (!bestType || price < bestCost)) bestType = t, bestCost = price;
        }
        // The weapon still fails and no affordable level helps, so the whole plan is dropped,
        // including levels already picked. None of them has been bought yet.
        if (!bestType) return std::nullopt;
        const auto part = static_cast<GameDefine::PartsType>(bestType);
        const DataParts_Spec& cost = (*parts->List(part))[levels[bestType]];
        const DataParts_Spec& gain = (*parts->List(part))[levels[bestType] + 1];
        // A level may change several stats, so all six are updated, not just the failing one that
        // led to the pick.
        for (int kind = 2; kind <= 7; ++kind) {
            std::string* stat = Stat(*weapon, kind);
            *stat = std::to_string(Number(*stat) + Number(*Gain(gain, kind)));
        }
        coins -= bestCost;
        ++levels[bestType];
        const std::string name = GameDefine::ToString(part);
        plan.steps.push_back(Tap("Tabs/Tab_" + name, "UI_UpgradeMenu"));
        plan.steps.push_back(Wait(0.5));
        // Without a second cost type the tab has a single coin button; with one, the coin button
        // sits inside a coin and diamond pair.
        if (std::atoi(cost.upgradeCostType_2.c_str()) < 1) {
            plan.steps.push_back(Tap("BuyButtons/UpgradeButton_Coin", "UI_UpgradeMenu"));
            plan.steps.push_back(Wait(0.5));
        } else {
            // Paid in coins, the part comes after its delivery time; the open screen finishes it.
            const double seconds = UI_UpgradeMenu_BuyButtons::DeliverySeconds(cost);
            plan.steps.push_back(Tap("BuyButtons/UpgradeButton_Coin_Diamond/Button_Coin", "UI_UpgradeMenu"));
            // The extra second leaves room for the delivery to finish before the next tap: a 30
            // second delivery waits 31.
            plan.steps.push_back(Wait(seconds + 1.0));
        }
        bought += (bought.empty() ? "" : ", ") + name + " " + std::to_string(levels[bestType]);
    }
    // Nothing was bought because the weapon met the stage in the first round, so there is no
    // upgrade to plan.
    if (bought.empty()) return std::nullopt;
    plan.steps.push_back(Tap("UI_TopMenu/Button_Back", "UI_UpgradeMenu"));
    plan.steps.push_back(Expect("UI_PlayMenu"));
    plan.line = "upgrade " + equipped + " (" + bought + ") for " + scene;
    return plan;
}

// An affordable weapon of the armory lists that meets the stage as it comes, bought on its list screen
// (which equips it): the cheapest in coins first, else in diamonds, else in battle coins. Weapons past the
// player's tier limit (a confirmation, or no button), the sale weapon and premium ones are left to a player.
std::optional<RunnerArmoryPlan> PlanPurchase(Context& c, int stage, const std::string& scene) {
    const int limit = c.progress->GetMaxTierCanBuy();
    // If the value is absent the limit is 0, and every weapon of tier 1 or above is passed over.
    const int shown = c.balance->GetData("ChapterMax", 0);  // the lists show no tier above it
    const std::optional<std::string> sale = c.balance->GetArmoryMenuSaleGun();
    struct Pick {
        std::string key, weaponType, button, price;
        int currency = 0;  // 1 coins, 2 diamonds, 3 battle coins
    };
    std::optional<Pick> best;
    // Ordered by currency number, so currency 1 is found at index 0.
    const std::pair<CurrencyAmount, const char*> wallets[] = {
        {c.progress->GetCoin(), "coins"}, {c.progress->GetDiamond(), "diamonds"}, {c.progress->GetBattleCoin(), "battle coins"}};
    for (const char* list : {"Gun_SniperRifle_List", "Gun_AssaultRifle_List", "Gun_ShotGun_List", "Gun_Pistol_List",
                             "Gun_Special_List"}) {
        for (const std::string& key : armory::BalanceList(list)) {
            const auto row = c.balance->GetWeaponData(key);
            if (!row || c.progress->IsBuyWeapon(key) || key == c.progress->GetSelectedWeapon() || (sale && *sale == key) ||
                row->isPremium == "1")
                continue;
            const int tier = std::atoi(row->tier.c_str());
            if (tier > limit || tier > shown) continue;
            const auto weapon = GameUtils::CalcWeaponData(key);
            if (!weapon || !AllMet(Verdicts(c, stage, *weapon, tier))) continue;
            std::vector<Pick> ways;
            // A second cost type means the weapon sells for coins or diamonds: the first cost is
            // the coin price and the second the diamond price. Both ways are weighed separately,
            // as the player may afford only one.
            if (std::atoi(row->normalBuyType_2.c_str()) > 0) {
                ways.push_back({key, row->weaponType, "BuyButtons/BuyButton_CoinDiamond/Button_Coin", row->normalBuyCost_1, 1});
                ways.push_back({key, row->weaponType, "BuyButtons/BuyButton_CoinDiamond/Button_Diamond", row->normalBuyCost_2, 2});
            } else {
                const int currency = std::atoi(row->normalBuyType_1.c_str());
                // The empty first entry lets the currency number serve directly as the index.
                const char* const buttons[] = {"", "BuyButtons/BuyButton_Coin", "BuyButtons/BuyButton_Diamond",
                                               "BuyButtons/BuyButton_BattleCoin"};
                if (currency >= 1 && currency <= 3) ways.push_back({key, row->weaponType, buttons[currency], row->normalBuyCost_1, currency});
            }
            for (const Pick& way : ways) {
                if (!CurrencyUtils::IsMore(wallets[way.currency - 1].first, way.price)) continue;
                // Currency outranks price: 50000 coins beat 10 diamonds, while 40000 coins beat
                // 50000 coins. On a full tie the weapon found first stays.
                if (!best || way.currency < best->currency ||
                    (way.currency == best->currency && std::atoll(way.price.c_str()) < std::atoll(best->price.c_str())))
                    best = way;
            }
        }
    }
    if (!best) return std::nullopt;
    RunnerArmoryPlan plan;
    plan.line = "buy " + best->key + " for " + best->price + " " + wallets[best->currency - 1].second + " for " + scene;
    plan.steps = WeaponListSteps(best->key, best->weaponType, best->button);
    return plan;
}
}  // namespace

// Tries the remedies from cheapest to dearest: equip an owned weapon, upgrade the equipped one,
// then buy. It does not ask whether the equipped weapon already meets the stage, in which case it
// may still plan a swap or a purchase; RunnerWeaponMeets answers that.
std::optional<RunnerArmoryPlan> RunnerPlanArmory(GameDefine::MissionType type, int stage) {
    Context c = Open(type);
    if (!c.progress || !c.balance || !c.row) return std::nullopt;
    const std::string scene = MissionLoadManager::SceneName(kChapter, type, stage);
    const std::string equipped = c.progress->GetSelectedWeapon();

    // An owned weapon that meets the stage as it is: the armory's equip button.
    for (const std::string& key : c.progress->GetBuyWeaponList()) {
        if (key == equipped) continue;
        const auto weapon = GameUtils::CalcWeaponData(key);
        // The tier comes from the weapon's balance row, since the progress store's selected tier
        // belongs to the equipped weapon. The first owned weapon that passes is taken, not the
        // strongest.
        if (!weapon || !AllMet(Verdicts(c, stage, *weapon, TierOf(c, key)))) continue;
        RunnerArmoryPlan plan;
        plan.line = "equip " + key + " for " + scene;
        plan.steps = WeaponListSteps(key, weapon->weaponType, "BuyButtons/BuyButton_Equipment");
        return plan;
    }

    // Buying is considered only when upgrades cannot bring the equipped weapon up to the stage.
    if (auto plan = PlanUpgrades(c, stage, scene)) return plan;
    return PlanPurchase(c, stage, scene);
}

