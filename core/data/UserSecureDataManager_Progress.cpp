// The progress store's typed operations on energy, level and experience, the three currencies, stage
// progress, weapons, parts, costumes and a few dated counters.
#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>
#include <nlohmann/json.hpp>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/RecordJson.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "net/AppEventManager.h"

using GameDefine::MissionType;
using GameDefine::UserMode;

namespace {

// This key does double duty: GetSelectedWeapon falls back to it when no choice is stored, and
// GetBuyWeaponList adds it to the owned list when it is not there yet.
constexpr const char* kStarterWeapon = "Key_SniperRifle_T0-1";

// The core's service, or one on the store's own object when the store runs without a core (tools, tests).
template <class T>
T* Sibling(UserSecureDataManager* self, T* MainCore::*member) {
    // The member pointer names which service to take. A core whose pointer for that service is
    // still null does not end the search: the lookup goes on to the store's own object. The result
    // can be null, so callers test it before use.
    if (MainCore* core = MainCore::Instance(); core && core->*member) return core->*member;
    engine::GameObject* go = self->GetGameObject();
    return go ? go->GetComponent<T>() : nullptr;
}

BalanceDataManager_v2* Balance(UserSecureDataManager* self) {
    return Sibling(self, &MainCore::balanceDataManager_v2);
}
AppEventManager* Analytics(UserSecureDataManager* self) { return Sibling(self, &MainCore::appEventManager); }

// Pins to the nearest 32-bit limit instead of wrapping: 3000000000 becomes 2147483647, where a
// bare cast would give a negative number.
int32_t ToInt32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Values are stored with 64 bits and narrowed here on the way out. The fallback is widened to
// int64_t so that the call picks the numeric GetData and not a text one.
int32_t ReadInt(UserSecureDataManager& s, const std::string& key, int32_t fallback) {
    return ToInt32(s.GetData(key, int64_t{fallback}));
}

// A missing key and a malformed value both come back as an empty list, so a caller cannot tell
// them apart; the log can, since only the malformed one leaves a warning.
std::vector<std::string> ReadTextList(UserSecureDataManager& s, const std::string& key) {
    auto text = s.GetData(key);
    if (!text) return {};
    auto list = recordjson::TextList(recordjson::Parse(*text));
    if (!list) {
        engine::Log::Warn("progress value " + key + " is not a list of texts: " + *text);
        return {};
    }
    // The vector sits inside an optional, so returning *list alone would copy it; the move hands
    // its buffer to the caller.
    return std::move(*list);
}

// Replaces the whole list with a JSON array of strings, the form ReadTextList expects. Adding an
// entry therefore takes a read, a push and a write of everything.
void WriteTextList(UserSecureDataManager& s, const std::string& key, const std::vector<std::string>& list) {
    s.SetData(key, nlohmann::json(list).dump());
}

// Energy changes go to analytics as spending or earning of a virtual currency.
void ReportEnergy(UserSecureDataManager* self, const char* name, int32_t before, int32_t after) {
    AppEventManager* events = Analytics(self);
    // A write that leaves the value as it was is neither spending nor earning, so it sends
    // nothing.
    if (!events || before == after) return;
    // One side is turned into a double before the subtraction, so two far apart 32-bit values
    // cannot overflow. Going from 10 to 7 reports 3 spent, from 7 to 10 reports 3 earned.
    if (before > after)
        events->LogEvent_SPEND_VIRTUAL_CURRENCY("", name, static_cast<double>(before) - after);
    else
        events->LogEvent_EARN_VIRTUAL_CURRENCY(name, static_cast<double>(after) - before);
}

// `before` has to be read by the caller ahead of this call, because the write below replaces it.
// The value is stored even when unchanged, while the event is emitted only on a real change.
void SetEnergyValue(UserSecureDataManager* self, const char* key, const char* pool, int32_t before,
                    int32_t energy) {
    ReportEnergy(self, pool, before, energy);
    self->SetData(key, static_cast<int64_t>(energy));
    // The string_view makes this a comparison of characters; comparing the two char pointers would
    // test addresses instead. Only the battle pool gets a reworded label, the other is printed
    // under its own name.
    if (before != energy)
        engine::EventLog::Emit("energy", {{"pool", pool}, {"value", energy}},
                               std::string(std::string_view(pool) == "BattleEnergy" ? "Battle energy" : pool) +
                                   ": " + std::to_string(energy));
}

// An amount's short text read as a number; nullopt once it carries a unit letter (a million and up).
std::optional<int64_t> ShortTextNumber(const CurrencyAmount& amount) {
    const std::string text = CurrencyUtils::GetCountToString(amount);
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character that is no digit and still reports success, so the
    // end pointer must be checked too: a text of 12 and a letter would otherwise pass as 12.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// `unreadable` (when given) is set to the stored text when there is one that is not an amount.
CurrencyAmount ReadAmount(UserSecureDataManager& s, const std::string& key,
                          std::optional<std::string>* unreadable = nullptr) {
    // Nothing stored counts as the default amount and leaves `unreadable` untouched, which is how
    // WriteAmount tells a new player from a damaged value.
    CurrencyAmount amount = CurrencyUtils::GetDefaultCurrency();
    auto text = s.GetData(key);
    if (!text) return amount;
    const nlohmann::json doc = recordjson::Parse(*text);
    // The size test comes before the loop and keeps amount[i] within its groups. A shorter array
    // is accepted, and the groups it does not mention keep their default.
    bool ok = doc.is_array() && doc.size() <= CurrencyUtils::kGroups;
    for (size_t i = 0; ok && i < doc.size(); ++i) {
        // A fraction, a text or a null in any group turns the whole value down, and `ok` in the
        // loop condition ends the loop there.
        if (!doc[i].is_number_integer())
            ok = false;
        else
            amount[i] = doc[i].get<int64_t>();
    }
    // Groups before the bad one may already be filled in, so a new default is returned rather than
    // the half-read amount.
    if (!ok) {
        engine::Log::Warn("progress value " + key + " is not a currency amount: " + *text);
        if (unreadable) *unreadable = *text;
        return CurrencyUtils::GetDefaultCurrency();
    }
    return amount;
}

// False when the write did not reach the disk (reported); true when it did, or when a CommitGroup holds it.
bool WriteAmount(UserSecureDataManager* self, const std::string& key, const char* name, const char* label,
                 const CurrencyAmount& amount) {
    std::optional<std::string> unreadable;
    // The old amount must be read before SetData below: the analytics difference and the test for
    // a change both depend on it.
    const CurrencyAmount before = ReadAmount(*self, key, &unreadable);
    if (unreadable) {
        // It read as zero, so every change since was reckoned from zero: the new amount replaces it, and the
        // report keeps the old text for whoever can mend it.
        StoreFile::ReportFailure(std::string(UserSecureDataManager::kSavePath) + ": " + key + " held \"" +
                                 *unreadable + "\", not an amount; it read as 0 and is replaced by " +
                                 CurrencyUtils::GetCountToFullString(amount));
    }
    // Only amounts below a million read as numbers; above that the change goes unreported.
    const auto oldNumber = ShortTextNumber(before), newNumber = ShortTextNumber(amount);
    if (AppEventManager* events = Analytics(self); events && oldNumber && newNumber) {
        // Equal amounts match neither branch and send nothing. A change from 500 to 350 is logged
        // as 150 spent, one from 350 to 500 as 150 earned.
        if (*oldNumber > *newNumber)
            events->LogEvent_SPEND_VIRTUAL_CURRENCY("", name, static_cast<double>(*oldNumber - *newNumber));
        else if (*oldNumber < *newNumber)
            events->LogEvent_EARN_VIRTUAL_CURRENCY(name, static_cast<double>(*newNumber - *oldNumber));
    }
    // Groups are written in the order of the array, and ReadAmount puts them back by position, so
    // the order is part of the stored format.
    nlohmann::json groups = nlohmann::json::array();
    for (int64_t g : amount) groups.push_back(g);
    self->SetData(key, groups.dump());
    // The currency event follows the commit, so a failed write returns before announcing an amount
    // that was not saved.
    if (!self->Commit()) return false;
    // A damaged value read as the default, so writing that same default would look like no change;
    // testing `unreadable` as well still gets the replacement announced.
    if (before != amount || unreadable) {
        std::string digits = CurrencyUtils::GetCountToFullString(amount);
        // The copy is taken before the commas are erased: the readable line keeps 1,234,567 while
        // the event's amount field carries 1234567.
        const std::string full = digits;
        std::erase(digits, ',');
        engine::EventLog::Emit("currency", {{"kind", name}, {"amount", digits}},
                               std::string(label) + ": " + full);
    }
    return true;
}

// Yields head, weapon key, an underscore and the part's name. Getter and setter must pass the same
// head, and changing this layout would leave values already stored under the old keys unfound.
std::string PartsKey(const char* head, const std::string& weaponKey, GameDefine::PartsType type) {
    return head + weaponKey + "_" + GameDefine::ToString(type);
}

}  // namespace

// Energy

int32_t UserSecureDataManager::GetUserEnergy() { return ReadInt(*this, "UserEnergy", 10); }

void UserSecureDataManager::SetUserEnergy(int32_t energy) {
    // The old energy is read while the arguments are evaluated, hence before anything is written.
    // On a new store that is the fallback of 10, so a first write of 15 counts as 5 earned.
    SetEnergyValue(this, "UserEnergy", "Energy", GetUserEnergy(), energy);
}

int32_t UserSecureDataManager::GetUserBattleEnergy() { return ReadInt(*this, "UserBattleEnergy", 5); }

void UserSecureDataManager::SetUserBattleEnergy(int32_t energy) {
    SetEnergyValue(this, "UserBattleEnergy", "BattleEnergy", GetUserBattleEnergy(), energy);
}

// Zero stands for a time that was never set. Ticks are read with 64 bits directly, since ReadInt
// would pin them to the 32-bit range.
int64_t UserSecureDataManager::GetUserEnergyChageTimeTicks() {
    return GetData("UserEnergyChageTimeTicks", int64_t{0});
}
void UserSecureDataManager::SetUserEnergyChageTimeTicks(int64_t energySec) {
    SetData("UserEnergyChageTimeTicks", energySec);
}
int64_t UserSecureDataManager::GetUserBattleEnergyChageTimeTicks() {
    return GetData("UserBattleEnergyChageTimeTicks", int64_t{0});
}
void UserSecureDataManager::SetUserBattleEnergyChageTimeTicks(int64_t energySec) {
    SetData("UserBattleEnergyChageTimeTicks", energySec);
}

// Goes through the ordinary setter, so the refill is reported like any other gain: from 10 energy
// it logs 990 earned.
void UserSecureDataManager::FullEnergy() { SetUserEnergy(1000); }

// Level and experience

int32_t UserSecureDataManager::GetUserLevel() { return ReadInt(*this, "UserLevel", 1); }
// Writes the level alone and leaves the experience as it is. SetUserXp works out the level from
// the total, so a level set here lasts until the next SetUserXp that finds a usable table.
void UserSecureDataManager::SetUserLevel(int32_t level) { SetData("UserLevel", static_cast<int64_t>(level)); }
int32_t UserSecureDataManager::GetUserXp() { return ReadInt(*this, "UserXp", 0); }

// Takes the new total, not an amount to add. Entry i of the table is the experience needed to get
// from level i+1 to the next. With 100, 200, 300 the cap is 600; a total of 250 pays the first
// 100, and the remaining 150 is under 200, so the level is 2.
void UserSecureDataManager::SetUserXp(int32_t xp) {
    BalanceDataManager_v2* balance = Balance(this);
    auto text = balance ? balance->GetData("UserLV_EXP") : std::nullopt;
    auto entries = text ? recordjson::TextList(recordjson::Parse(*text)) : std::nullopt;
    std::vector<int64_t> needs;
    for (size_t i = 0; entries && i < entries->size(); ++i) {
        auto n = ParseInteger((*entries)[i]);
        // One entry that is no integer discards the whole table, because a gap would shift every
        // later level. Resetting `entries` also ends the loop, whose condition tests it.
        if (!n)
            entries.reset();
        else
            needs.push_back(*n);
    }
    if (!entries) {
        // Without a level table the experience is kept as earned rather than capped to nothing.
        engine::Log::Warn("balance value UserLV_EXP is missing or malformed; the level stays as it is");
        SetData("UserXp", static_cast<int64_t>(xp));
        return;
    }
    int64_t cap = 0;
    for (int64_t n : needs) cap += n;
    // The cap is summed with 64 bits and experience above it is dropped: 700 against a cap of 600
    // is stored as 600. Since the result never exceeds xp, it still fits the 32-bit read in
    // GetUserXp.
    const int64_t stored = std::min<int64_t>(xp, cap);
    // This value stays when the loop pays for every entry, that is when the total has reached the
    // cap: three entries give level 3.
    int32_t level = static_cast<int32_t>(needs.size());
    int64_t rest = stored;
    for (size_t i = 0; i < needs.size(); ++i) {
        // The comparison is strict, so a total that exactly meets a need moves on: with a first
        // need of 100, 99 is level 1 and 100 is level 2.
        if (rest < needs[i]) {
            level = static_cast<int32_t>(i + 1);
            break;
        }
        rest -= needs[i];
    }
    // The total is what gets stored, not `rest`; the next call walks the table from its start
    // again.
    SetData("UserXp", stored);
    SetUserLevel(level);
}

// Currencies

CurrencyAmount UserSecureDataManager::GetCoin() { return ReadAmount(*this, "UserCoin"); }
// The three texts are the storage key, the name used for analytics and the event, and the label in
// the readable line. Only the first decides where the amount is kept.
bool UserSecureDataManager::SetCoin(const CurrencyAmount& coins) {
    return WriteAmount(this, "UserCoin", "Coin", "Coins", coins);
}
CurrencyAmount UserSecureDataManager::GetDiamond() { return ReadAmount(*this, "UserDiamond"); }
bool UserSecureDataManager::SetDiamond(const CurrencyAmount& dia) {
    return WriteAmount(this, "UserDiamond", "Diamond", "Diamonds", dia);
}
CurrencyAmount UserSecureDataManager::GetBattleCoin() { return ReadAmount(*this, "UserBattleCoin"); }
bool UserSecureDataManager::SetBattleCoin(const CurrencyAmount& bCoin) {
    return WriteAmount(this, "UserBattleCoin", "BattleCoin", "Battle coins", bCoin);
}

// Stage and chapter progress

void UserSecureDataManager::SetUserMaxStage(MissionType type, int chapter, int32_t stage) {
    // Each pair of mission type and chapter has its own key. The stage is written as given,
    // without comparing it to the stored one, so a lower stage replaces a higher one.
    SetData("UserMaxStage_" + GameDefine::ToString(type) + "_" + std::to_string(chapter),
            static_cast<int64_t>(stage));
    // Stage 2 of chapter 0 opens PvP, whatever the mission type. The test for Normal keeps a later
    // write from putting a player in another mode back to PvP.
    if (chapter == 0 && stage > 1 && GetUserMode() == UserMode::Normal) SetUserMode(UserMode::PvP);
}

void UserSecureDataManager::SetMaxClearChapter(MissionType type, int chapter) {
    // The mark only rises. Repeating a cleared chapter or an earlier one returns here, so the tier
    // and the mode below are left alone as well.
    if (GetMaxClearChapter(type) >= chapter) return;
    SetData("MaxClearChapter_" + std::to_string(GameDefine::ToInt(type)), static_cast<int64_t>(chapter));
    if (type != MissionType::Special) return;
    // Clearing Special chapter 0 allows tier 1, chapter 3 allows tier 4. Other mission types have
    // returned above and do not affect what can be bought.
    SetMaxTierCanBuy(chapter + 1);
    if (chapter >= 0 && GetUserMode() == UserMode::Normal) SetUserMode(UserMode::PvP);
}

int32_t UserSecureDataManager::GetMaxTierCanBuy() { return ReadInt(*this, "MaxTierCanBuy", 0); }
void UserSecureDataManager::SetMaxTierCanBuy(int32_t tier) {
    SetData("MaxTierCanBuy", static_cast<int64_t>(tier));
}

UserMode UserSecureDataManager::GetUserMode() {
    // With nothing stored this gives the mode numbered 0. The number is what is saved, so
    // renumbering UserMode would change the meaning of existing saves.
    return static_cast<UserMode>(ReadInt(*this, "OpenUserMode", 0));
}
void UserSecureDataManager::SetUserMode(UserMode mode) {
    SetData("OpenUserMode", static_cast<int64_t>(GameDefine::ToInt(mode)));
}

// Weapons, parts and delivery times

std::vector<std::string> UserSecureDataManager::GetBuyWeaponList() {
    // This getter may write: the starter weapon is added first, so the list read afterwards
    // includes it.
    if (!IsBuyWeapon(kStarterWeapon)) AddBuyWeaponList(kStarterWeapon);
    return ReadTextList(*this, "BuyWeaponList");
}

void UserSecureDataManager::AddBuyWeaponList(const std::string& weaponKey) {
    if (!GetData("BuyWeaponList")) {
        WriteTextList(*this, "BuyWeaponList", {weaponKey});
        return;
    }
    std::vector<std::string> list = ReadTextList(*this, "BuyWeaponList");
    // A weapon already owned returns without a write. New ones go to the end, which keeps the list
    // in the order of purchase.
    if (std::find(list.begin(), list.end(), weaponKey) != list.end()) return;
    list.push_back(weaponKey);
    WriteTextList(*this, "BuyWeaponList", list);
}

bool UserSecureDataManager::IsBuyWeapon(const std::string& weaponKey) {
    // Asking does not add anything. On a new store even the starter weapon counts as not bought
    // until GetBuyWeaponList has run.
    if (!GetData("BuyWeaponList")) return false;
    const std::vector<std::string> list = ReadTextList(*this, "BuyWeaponList");
    return std::find(list.begin(), list.end(), weaponKey) != list.end();
}

std::string UserSecureDataManager::GetSelectedWeapon() {
    return GetData("SelectedWeapon").value_or(kStarterWeapon);
}
void UserSecureDataManager::SetSelectedWeapon(const std::string& key) { SetData("SelectedWeapon", key); }

int32_t UserSecureDataManager::GetSelectedWeaponTier() {
    BalanceDataManager_v2* balance = Balance(this);
    // Tier 0 is the answer when no balance service can be found, not only when the table says so.
    return balance ? balance->GetWeaponTier(GetSelectedWeapon()) : 0;
}

int32_t UserSecureDataManager::GetSelectedWeaponParts(const std::string& weaponKey,
                                                      GameDefine::PartsType partsType) {
    return ReadInt(*this, PartsKey("SelectedWeaponParts_", weaponKey, partsType), 0);
}
void UserSecureDataManager::SetSelectedWeaponParts(const std::string& weaponKey,
                                                   GameDefine::PartsType partsType, int32_t level) {
    SetData(PartsKey("SelectedWeaponParts_", weaponKey, partsType), static_cast<int64_t>(level));
}
int64_t UserSecureDataManager::GetWeaponPartsDeliveryTime(const std::string& weaponKey,
                                                          GameDefine::PartsType partsType) {
    // Kept with 64 bits, unlike the part level above, because tick values far exceed the 32-bit
    // range. Zero means no time is stored.
    return GetData(PartsKey("WeaponPartsDeliveryTime_", weaponKey, partsType), int64_t{0});
}
void UserSecureDataManager::SetWeaponPartsDeliveryTime(const std::string& weaponKey,
                                                       GameDefine::PartsType partsType, int64_t ticks) {
    SetData(PartsKey("WeaponPartsDeliveryTime_", weaponKey, partsType), ticks);
}

std::optional<DataWeapon> UserSecureDataManager::GetWeaponStatus(const std::string& weaponKey) {
    auto text = GetData("WeaponStatus_" + weaponKey);
    // No stored status gives nullopt, leaving the caller to choose what a weapon without one
    // starts with.
    if (!text) return std::nullopt;
    return DataWeapon::FromObjectJson(*text);
}
void UserSecureDataManager::SetWeaponStatus(const std::string& weaponKey, const DataWeapon& dataWeapon) {
    SetData("WeaponStatus_" + weaponKey, DataWeapon::Serialize(dataWeapon));
}

// Costumes

std::vector<std::string> UserSecureDataManager::GetCostumList() {
    return ReadTextList(*this, "BuyCostumList");
}

void UserSecureDataManager::AddCostumItem(const std::string& itemKey) {
    std::vector<std::string> list = GetCostumList();
    // The check only prevents a duplicate entry; unlike AddBuyWeaponList, the list is written back
    // even when the item was already in it.
    if (std::find(list.begin(), list.end(), itemKey) == list.end()) list.push_back(itemKey);
    WriteTextList(*this, "BuyCostumList", list);
}

bool UserSecureDataManager::IsBuyCostumItem(const std::string& itemKey) {
    const std::vector<std::string> list = GetCostumList();
    return std::find(list.begin(), list.end(), itemKey) != list.end();
}

std::optional<std::string> UserSecureDataManager::GetSelectedCostumParts(GameDefine::CostumType costumType) {
    // A stored choice wins. The defaults below are returned without being saved, so a slot that
    // was never changed follows this table.
    if (auto v = GetData("SelectedCostumParts_" + GameDefine::ToString(costumType))) return v;
    static constexpr const char* kWorn[] = {
        "Key_Costume_Skin_0",    "Key_Costume_Top_0",       "Key_Costume_Pants_0",
        "Key_Costume_Shoes_0",   "Key_Costume_Hat_None",    "Key_Costume_Glasses_None",
        "Key_Costume_Vest_None", "Key_Costume_Gloves_None", "Key_Costume_Belt_None",
    };
    const int slot = GameDefine::ToInt(costumType);
    // The table is indexed by the number of the costume type, so its order must follow that enum.
    // 8 is the last of its nine entries; a new slot needs both an entry there and a higher limit
    // here.
    if (slot < 0 || slot > 8) return std::nullopt;
    return std::string(kWorn[slot]);
}

void UserSecureDataManager::SetSelectedCostumParts(const std::string& costumKey,
                                                   GameDefine::CostumType costumType) {
    SetData("SelectedCostumParts_" + GameDefine::ToString(costumType), costumKey);
}

// Dated counters and times

namespace {
// The day as "MM/dd/yyyy" with '/' whatever the device's locale, so a count is found again on every device.
std::string DailyAdsKey(engine::DateTime day) { return "DailyAds_" + day.ToString("MM'/'dd'/'yyyy"); }
}  // namespace

int32_t UserSecureDataManager::GetDailyAds(engine::DateTime day) {
    // Every day has its own key, so a new day starts at 0 with no reset step.
    return ReadInt(*this, DailyAdsKey(day), 0);
}
void UserSecureDataManager::PlusDailyAds(engine::DateTime day) {
    // The count is widened before adding 1, so the addition cannot overflow 32 bits.
    SetData(DailyAdsKey(day), static_cast<int64_t>(GetDailyAds(day)) + 1);
}

int64_t UserSecureDataManager::GetNicknameChangeTime() { return GetData("NicknameChangeTime", int64_t{0}); }
void UserSecureDataManager::SetNicknameChangeTime(int64_t ticks) { SetData("NicknameChangeTime", ticks); }

int64_t UserSecureDataManager::GetRankingRefreshTime(MissionType missionType) {
    return GetData(GameDefine::ToString(missionType) + "_RankingRefreshTime", int64_t{0});
}
void UserSecureDataManager::SetRankingRefreshTime(MissionType missionType, int64_t ticks) {
    SetData(GameDefine::ToString(missionType) + "_RankingRefreshTime", ticks);
}

// With no value stored the fallback of 1 makes this true, so a new store counts as a first play
// until SetFirstPlay writes 0.
bool UserSecureDataManager::GetFirstPlay() { return GetData("FirstPlay", int64_t{1}) != 0; }
void UserSecureDataManager::SetFirstPlay() { SetData("FirstPlay", std::string("0")); }
