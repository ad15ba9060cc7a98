/*
 * Adds to one of the player's currency balances, or gives and equips a weapon, for scripted
 * checks. A request is validated before the progress store is even looked up, so a refusal changes
 * nothing. The kind then picks the path: a weapon goes by its key, while a currency is read,
 * merged and written back through a table of getter and setter pointers.
 */
#include "devtools/RunnerGrants.h"

#include <vector>

#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/log/Log.h"
#include "lobby/UI_TopMenu.h"
#include "mission/CurrencyUtils.h"

namespace {
struct GrantKind {
    const char* name;
    CurrencyAmount (UserSecureDataManager::*get)();
    bool (UserSecureDataManager::*set)(const CurrencyAmount&);
};

const std::vector<GrantKind>& Kinds() {
    // A new currency needs only a row here: the lookup and the unknown-kind message both walk this
    // table.
    static const std::vector<GrantKind> kinds = {
        {"coins", &UserSecureDataManager::GetCoin, &UserSecureDataManager::SetCoin},
        {"diamonds", &UserSecureDataManager::GetDiamond, &UserSecureDataManager::SetDiamond},
        {"battlecoins", &UserSecureDataManager::GetBattleCoin, &UserSecureDataManager::SetBattleCoin},
    };
    return kinds;
}

// Null for "weapon" too, which has no row, so callers must handle that kind first.
const GrantKind* FindKind(const std::string& name) {
    for (const GrantKind& k : Kinds())
        if (name == k.name) return &k;
    return nullptr;
}

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

constexpr const char* kWeapon = "weapon";

bool GrantWeapon(UserSecureDataManager& progress, BalanceDataManager_v2* balance, const std::string& key,
                 std::string* error) {
    // The validity check only sees that the key is not empty; whether the weapon exists is settled
    // here, before the first write.
    if (!balance || !balance->GetWeaponData(key)) return Fail(error, "no weapon '" + key + "' in the balance table");
    progress.AddBuyWeaponList(key);
    progress.SetSelectedWeapon(key);
    return true;
}
}  // namespace

bool CheckGrantForChecks(const std::string& kind, const std::string& amount, std::string* error) {
    if (kind == kWeapon) return !amount.empty() || Fail(error, "a weapon grant needs a weapon key");
    if (!FindKind(kind)) {
        std::string names;
        for (const GrantKind& k : Kinds()) names += (names.empty() ? "" : ", ") + std::string(k.name);
        return Fail(error, "unknown kind '" + kind + "' (" + names + ", " + kWeapon + ")");
    }
    CurrencyAmount add;
    std::string parseError;
    if (!CurrencyUtils::TryParse(amount, add, &parseError)) return Fail(error, parseError);
    return true;
}

bool TryGrantForChecks(const std::string& kind, const std::string& amount, std::string* error) {
    if (!CheckGrantForChecks(kind, amount, error)) return false;
    MainCore* core = MainCore::Instance();
    UserSecureDataManager* progress = core ? core->userSecureDataManager : nullptr;
    if (!progress) return Fail(error, "no progress store yet");
    if (kind == kWeapon) return GrantWeapon(*progress, core->balanceDataManager_v2, amount, error);
    CurrencyAmount add;
    // The result can be ignored: the same text already parsed in the check above.
    CurrencyUtils::TryParse(amount, add, nullptr);
    // Cannot be null here, since unknown kinds were refused and the weapon kind has returned.
    const GrantKind* k = FindKind(kind);
    CurrencyAmount balance = (progress->*k->get)();
    // Merged into the balance just read, so 100 coins and a grant of 50 store 150.
    CurrencyUtils::Merge(balance, add);
    (progress->*k->set)(balance);
    UI_TopMenu::RefreshAll();
    return true;
}

void GrantForChecks(const std::string& kind, const std::string& amount) {
    std::string error;
    if (!TryGrantForChecks(kind, amount, &error)) engine::Log::Error(error);
}
