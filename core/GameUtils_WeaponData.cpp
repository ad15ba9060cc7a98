// Effective weapon stats: the balance row plus the increments of every installed part level, summed in
// exact decimals so the texts carry exactly the digits of the sum ("2.5" + "-0.25" is "2.25").
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/DataParts.h"
#include "core/data/DataWeapon.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/data/Decimal.h"
#include "engine/data/JsonScan.h"
#include "engine/log/Log.h"

namespace {

// A piece of the table text, left uninitialised until read (the scan runs for every weapon of a check).
struct Piece {
    const char* p;
    uint32_t n;
    std::string_view View() const { return {p, n}; }
};
using Six = std::array<Piece, 6>;  // attack, range, stability, maxZoom, clipSize, reloadTime
constexpr int kMaxRows = 16;

// The stage check computes every owned weapon afresh, so the part table is read straight from its text
// when it has the plain shape the table tool writes (an object of part types, each an array of rows of
// plain strings). Anything else (escapes, numbers, nulls, unknown members) is left to the full reader,
// which decides exactly as before.
class PlainPartTable {
  public:
    PlainPartTable(const std::string& text, const std::array<int32_t, 8>& levels)
        : scan_(text), levels_(levels) {}

    bool Read() {
        scan_.Ws();
        if (!scan_.Eat('{')) return false;
        scan_.Ws();
        if (scan_.Eat('}')) return scan_.End();
        for (;;) {
            std::string_view key;
            if (!scan_.ReadPlainString(key)) return false;
            scan_.Ws();
            if (!scan_.Eat(':')) return false;
            scan_.Ws();
            const int type = TypeOf(key);
            if (type == 0 || seen_[type]) return false;
            seen_[type] = true;
            if (!Rows(type)) return false;
            scan_.Ws();
            if (scan_.Eat('}')) return scan_.End();
            if (!scan_.Eat(',')) return false;
            scan_.Ws();
        }
    }

    std::array<int, 8> rowCount{};
    Six stats[8][kMaxRows];

  private:
    static int TypeOf(std::string_view key) {
        static constexpr std::string_view kNames[] = {"",     "Silencer", "Muzzle", "Ammo",
                                                      "Body", "Grip",     "Scope",  "Magazine"};
        for (int t = 1; t <= 7; ++t)
            if (key == kNames[t]) return t;
        return 0;
    }
    bool Rows(int type) {
        if (!scan_.Eat('[')) return false;
        scan_.Ws();
        if (scan_.Eat(']')) return true;
        for (int row = 0;; ++row) {
            scan_.Ws();
            if (!scan_.Eat('[')) return false;
            const bool wanted = row <= levels_[type];
            if (wanted && row >= kMaxRows) return false;
            int column = 0;
            scan_.Ws();
            if (!scan_.Eat(']')) {
                for (;;) {
                    scan_.Ws();
                    std::string_view v;
                    if (!scan_.ReadPlainString(v)) return false;
                    if (wanted && column >= 4 && column <= 9)
                        stats[type][row][column - 4] = Piece{v.data(), static_cast<uint32_t>(v.size())};
                    ++column;
                    scan_.Ws();
                    if (scan_.Eat(']')) break;
                    if (!scan_.Eat(',')) return false;
                }
            }
            if (column < DataParts_Spec::kRowLength) return false;  // the full reader refuses such a table
            rowCount[type] = row + 1;
            scan_.Ws();
            if (scan_.Eat(']')) return true;
            if (!scan_.Eat(',')) return false;
        }
    }

    engine::json::Scanner scan_;
    std::array<int32_t, 8> levels_;
    std::array<bool, 8> seen_{};
};

// Adds one part level's six stats, or none of them when one is not a number. A plain "0" adds nothing,
// not even decimal places, so most increments need no parsing.
bool AddSix(DataParts_Spec_& sum, const Six& stats) {
    std::array<std::optional<engine::Decimal>, 6> v;
    for (size_t k = 0; k < 6; ++k) {
        const std::string_view text = stats[k].View();
        if (text == "0") continue;
        v[k] = engine::Decimal::Parse(text);
        if (!v[k]) return false;
    }
    engine::Decimal* into[6] = {&sum.attack,  &sum.range,    &sum.stability,
                                &sum.maxZoom, &sum.clipSize, &sum.reloadTime};
    for (size_t k = 0; k < 6; ++k)
        if (v[k]) *into[k] += *v[k];
    return true;
}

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
    std::optional<DataWeapon> weapon = balance->GetWeaponData(weaponKey);
    if (!weapon) {
        engine::Log::Warn("CalcWeaponData: no weapon row " + weaponKey);
        return std::nullopt;
    }

    // Selected level of every part type (None is asked too, and not used).
    std::array<int32_t, 8> levels{};
    for (int t = 0; t <= 7; ++t)
        levels[t] =
            progress ? progress->GetSelectedWeaponParts(weaponKey, static_cast<GameDefine::PartsType>(t)) : 0;

    DataParts_Spec_ sum;
    const std::string partsKey = weaponKey + "_Parts";
    // Read in place from the table's cache of texts (a read fills it).
    const auto& cached = balance->Store().bufferData;
    auto it = cached.find(partsKey);
    if (it == cached.end() && balance->GetData(partsKey)) it = cached.find(partsKey);
    std::optional<PlainPartTable> plain;
    if (it != cached.end()) {
        plain.emplace(it->second, levels);
        if (!plain->Read()) plain.reset();
    }
    if (plain) {
        for (int t = 1; t <= 7; ++t) {
            const auto type = static_cast<GameDefine::PartsType>(t);
            for (int32_t i = 0; i <= levels[t]; ++i) {
                if (i >= plain->rowCount[t]) {
                    WarnPastTable(weaponKey, type, levels[t]);
                    break;
                }
                if (!AddSix(sum, plain->stats[t][i])) WarnNotANumber(weaponKey, type, i);
            }
        }
    } else {
        const std::optional<DataParts> parts = balance->GetWeaponPartsData(partsKey);
        if (!parts) engine::Log::Warn("CalcWeaponData: no part table for " + weaponKey + "; base stats only");
        for (int t = 1; parts && t <= 7; ++t) {
            const auto type = static_cast<GameDefine::PartsType>(t);
            const std::vector<DataParts_Spec>& rows = *parts->List(type);
            for (int32_t i = 0; i <= levels[t]; ++i) {
                if (static_cast<size_t>(i) >= rows.size()) {
                    WarnPastTable(weaponKey, type, levels[t]);
                    break;
                }
                if (!sum.AddSpec(rows[i])) WarnNotANumber(weaponKey, type, i);
            }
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
            engine::Log::Warn("CalcWeaponData: base stat \"" + *field + "\" of " + weaponKey +
                              " is not a number");
            continue;
        }
        *field = total->ToString();
    }
    return weapon;
}
