// Effective weapon stats: the balance row plus the increments of every installed part level, summed in
// exact decimals so the texts carry exactly the digits of the sum ("2.5" + "-0.25" is "2.25").
#include <array>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/DataParts.h"
#include "core/data/DataWeapon.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/data/Decimal.h"
#include "engine/log/Log.h"

std::optional<DataWeapon> GameUtils::CalcWeaponData(const std::string& weaponKey) {
    MainCore* core = MainCore::Instance();
    BalanceDataManager_v2* balance = core ? core->balanceDataManager_v2 : nullptr;
    UserSecureDataManager* progress = core ? core->userSecureDataManager : nullptr;
    if (!balance) {
        engine::Log::Error("CalcWeaponData: no balance table");
        return std::nullopt;
    }
    std::optional<DataWeapon> weapon = balance->GetWeaponData(weaponKey);
    if (!weapon) {
        engine::Log::Warn("CalcWeaponData: no weapon row " + weaponKey);
        return std::nullopt;
    }
    const std::optional<DataParts> parts = balance->GetWeaponPartsData(weaponKey + "_Parts");
    if (!parts) engine::Log::Warn("CalcWeaponData: no part table for " + weaponKey + "; base stats only");

    DataParts_Spec_ sum;
    for (int t = 0; t <= 7; ++t) {
        const auto type = static_cast<GameDefine::PartsType>(t);
        const int32_t level = progress ? progress->GetSelectedWeaponParts(weaponKey, type) : 0;
        const std::vector<DataParts_Spec>* rows = parts ? parts->List(type) : nullptr;
        if (!rows) continue;
        for (int32_t i = 0; i <= level; ++i) {
            if (static_cast<size_t>(i) >= rows->size()) {
                // The upgrade flow never selects past the last level; count what the table has.
                engine::Log::Warn("CalcWeaponData: " + weaponKey + " " + GameDefine::ToString(type) + " level " +
                                  std::to_string(level) + " is past the table");
                break;
            }
            if (!sum.AddSpec((*rows)[i]))
                engine::Log::Warn("CalcWeaponData: a stat of " + weaponKey + " " + GameDefine::ToString(type) +
                                  " level " + std::to_string(i) + " is not a number");
        }
    }

    const std::array<std::pair<std::string*, const engine::Decimal*>, 6> stats{{
        {&weapon->normal_attack, &sum.attack},
        {&weapon->normal_range, &sum.range},
        {&weapon->normal_stability, &sum.stability},
        {&weapon->normal_maxZoom, &sum.maxZoom},
        {&weapon->normal_clipSize, &sum.clipSize},
        {&weapon->normal_reloadTime, &sum.reloadTime},
    }};
    for (const auto& [field, add] : stats) {
        const auto base = engine::Decimal::Parse(*field);
        const auto total = base ? engine::Decimal::TryAdd(*base, *add) : std::nullopt;
        if (!total) {
            engine::Log::Warn("CalcWeaponData: base stat \"" + *field + "\" of " + weaponKey + " is not a number");
            continue;
        }
        *field = total->ToString();
    }
    return weapon;
}
