#include "devtools/RunnerGrants.h"

#include "core/MainCore.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/log/Log.h"
#include "lobby/UI_TopMenu.h"
#include "mission/CurrencyUtils.h"

bool TryGrantForChecks(const std::string& kind, const std::string& amount, std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    MainCore* core = MainCore::Instance();
    UserSecureDataManager* progress = core ? core->userSecureDataManager : nullptr;
    if (!progress) return fail("no progress store yet");
    CurrencyAmount add;
    std::string parseError;
    if (!CurrencyUtils::TryParse(amount, add, &parseError)) return fail("grant " + kind + ": " + parseError);

    CurrencyAmount (UserSecureDataManager::*get)() = nullptr;
    void (UserSecureDataManager::*set)(const CurrencyAmount&) = nullptr;
    if (kind == "coins")
        get = &UserSecureDataManager::GetCoin, set = &UserSecureDataManager::SetCoin;
    else if (kind == "diamonds")
        get = &UserSecureDataManager::GetDiamond, set = &UserSecureDataManager::SetDiamond;
    else if (kind == "battlecoins")
        get = &UserSecureDataManager::GetBattleCoin, set = &UserSecureDataManager::SetBattleCoin;
    else
        return fail("grant: unknown kind '" + kind + "' (coins, diamonds or battlecoins)");

    CurrencyAmount balance = (progress->*get)();
    CurrencyUtils::Merge(balance, add);
    (progress->*set)(balance);
    UI_TopMenu::RefreshAll();
    return true;
}

void GrantForChecks(const std::string& kind, const std::string& amount) {
    std::string error;
    if (!TryGrantForChecks(kind, amount, &error)) engine::Log::Error(error);
}
