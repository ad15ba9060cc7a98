// Effective weapon stats: the balance row plus the increments of every installed part level, summed in
// exact decimals so the texts carry exactly the digits of the sum ("2.5" + "-0.25" is "2.25").
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/DataParts.h"
#include "core/data/DataWeapon.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/data/Decimal.h"
#include "engine/log/Log.h"

namespace {

void WarnPastTable(const std::string& weaponKey, GameDefine::PartsType type, int32_t level) {
    // The upgrade flow never selects past the last level; what the table has is counted.
    engine::Log::Warn("CalcWeaponData: " + weaponKey + " " + GameDefine::ToString(type) + " level " +
                      std::to_string(level) + " is past the table");
}

void WarnNotANumber(const std::string& weaponKey, GameDefine::PartsType type, int32_t level) {
    engine::Log::Warn("CalcWeaponData: a stat of " + weaponKey + " " + GameDefine::ToString(type) +
                      " level " + std::to_string(level) + " is not a number");
}

}  // namespace

std::optional<DataWeapon> GameUtils::CalcWeaponData(const std::string& weaponKey) {
    MainCore* core = MainCore::Instance();
    BalanceDataManager_v2* balance = core ? core->balanceDataManager_v2 : nullptr;
    UserSecureDataManager* progress = core ? core->userSecureDataManager : nullptr;
    if (!balance) {
        engine::Log::Error("CalcWeaponData: no balance table");
        return std::nullopt;
    }
    // The table's rows come parsed (once per text of the row): a lobby list computes every weapon it shows.
    const BalanceDataManager_v2::WeaponRow* row = balance->FindWeaponRow(weaponKey);
    if (!row) {
        engine::Log::Warn("CalcWeaponData: no weapon row " + weaponKey);
        return std::nullopt;
    }
    std::optional<DataWeapon> weapon = row->weapon;

    // Selected level of every part type (None is asked too, and not used).
    std::array<int32_t, 8> levels{};
    for (int t = 0; t <= 7; ++t)
        levels[t] =
            progress ? progress->GetSelectedWeaponParts(weaponKey, static_cast<GameDefine::PartsType>(t)) : 0;

    DataParts_Spec_ sum;
    engine::Decimal* into[6] = {&sum.attack,  &sum.range,    &sum.stability,
                                &sum.maxZoom, &sum.clipSize, &sum.reloadTime};
    const BalanceDataManager_v2::PartStats* parts = balance->FindPartStats(weaponKey + "_Parts");
    if (!parts) engine::Log::Warn("CalcWeaponData: no part table for " + weaponKey + "; base stats only");
    for (int t = 1; parts && t <= 7; ++t) {
        const auto type = static_cast<GameDefine::PartsType>(t);
        const auto& rows = parts->levels[static_cast<size_t>(t)];
        if (levels[t] < 0) continue;
        const size_t wanted = static_cast<size_t>(levels[t]) + 1;
        const size_t summed = std::min(wanted, rows.size());
        for (size_t i = 0; i < summed; ++i)
            if (!rows[i]) WarnNotANumber(weaponKey, type, static_cast<int32_t>(i));
        if (summed > 0) {
            if (parts->exact) {
                // The levels' running sum: the same decimal as adding them one by one (see PartStats).
                const auto& upTo = parts->upTo[static_cast<size_t>(t)][summed - 1];
                for (size_t k = 0; k < 6; ++k) *into[k] += upTo[k];
            } else {
                for (size_t i = 0; i < summed; ++i)
                    if (rows[i])
                        for (size_t k = 0; k < 6; ++k) *into[k] += (*rows[i])[k];
            }
        }
        if (wanted > rows.size()) WarnPastTable(weaponKey, type, levels[t]);
    }

    std::string* fields[6] = {&weapon->normal_attack,  &weapon->normal_range,    &weapon->normal_stability,
                              &weapon->normal_maxZoom, &weapon->normal_clipSize, &weapon->normal_reloadTime};
    for (size_t k = 0; k < 6; ++k) {
        const auto& base = row->base[k];
        const auto total = base ? engine::Decimal::TryAdd(*base, *into[k]) : std::nullopt;
        if (!total) {
            engine::Log::Warn("CalcWeaponData: base stat \"" + *fields[k] + "\" of " + weaponKey +
                              " is not a number");
            continue;
        }
        *fields[k] = total->ToString();
    }
    return weapon;
}
