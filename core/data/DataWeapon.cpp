/*
 * Converts a weapon record between two text forms through one table of names and member pointers.
 * Deserialize takes a JSON array by position, while Serialize writes an object with named members
 * that FromObjectJson reads back. The order of the table is the contract: its first 38 entries
 * follow the row, and the two refund fields come last so the row loop never reaches them.
 */
#include "core/data/DataWeapon.h"

#include <array>

#include "core/data/RecordJson.h"

namespace {

struct Field {
    const char* name;
    std::string DataWeapon::*member;
};

// The member's identifier doubles as its JSON name, so renaming a member also changes the object
// form, and text written under the old name leaves the field empty.
#define DW_FIELD(f) Field{#f, &DataWeapon::f}

// Row positions 0..37, then the two fields that are not in the row.
constexpr std::array<Field, 40> kFields = {
    DW_FIELD(id), DW_FIELD(weaponType), DW_FIELD(tier), DW_FIELD(uiOrder), DW_FIELD(isPremium),
    DW_FIELD(premiumBuyType_1), DW_FIELD(premiumBuyCost_1), DW_FIELD(premiumBuyType_2),
    DW_FIELD(premiumBuyCost_2), DW_FIELD(normalBuyType_1), DW_FIELD(normalBuyCost_1),
    DW_FIELD(normalBuyType_2), DW_FIELD(normalBuyCost_2), DW_FIELD(prefab_Ingame), DW_FIELD(prefab_UI),
    DW_FIELD(image2D), DW_FIELD(normal_attack), DW_FIELD(normal_range), DW_FIELD(normal_stability),
    DW_FIELD(normal_maxZoom), DW_FIELD(normal_clipSize), DW_FIELD(normal_reloadTime), DW_FIELD(max_attack),
    DW_FIELD(max_range), DW_FIELD(max_stability), DW_FIELD(max_maxZoom), DW_FIELD(max_clipSize),
    DW_FIELD(max_reloadTime), DW_FIELD(shoot_delay), DW_FIELD(bullet_spreadAngle), DW_FIELD(one_shotQuantity),
    DW_FIELD(shoot_shakeTime), DW_FIELD(shoot_shakeStrength), DW_FIELD(aim_shakeStrength),
    DW_FIELD(impactDetectionRange_Normal), DW_FIELD(impactDetectionRange_Silencer), DW_FIELD(popupIconName),
    DW_FIELD(builtInScope), DW_FIELD(RefundType), DW_FIELD(RefundCost),
};

#undef DW_FIELD

}  // namespace

bool DataWeapon::Deserialize(std::string_view json, std::optional<DataWeapon>& weaponData) {
    auto row = recordjson::TextList(recordjson::Parse(json));
    // Checked before the record is made, so a bad row leaves an empty optional empty. Extra
    // entries are ignored: of 40 texts, positions 38 and 39 are not read.
    if (!row || row->size() < static_cast<size_t>(kRowLength)) return false;
    if (!weaponData) weaponData.emplace();
    for (int i = 0; i < kRowLength; ++i) (*weaponData).*(kFields[i].member) = std::move((*row)[i]);
    // Whole strings, not literals: gcc 12 warns falsely on a literal assigned here.
    weaponData->RefundType = std::string("2");
    weaponData->RefundCost = std::string("300");
    return true;
}

std::string DataWeapon::Serialize(const DataWeapon& weapon) {
    nlohmann::ordered_json o = nlohmann::ordered_json::object();
    // The ordered JSON type keeps insertion order; the default one would sort the names.
    for (const auto& f : kFields) o[f.name] = weapon.*(f.member);
    return o.dump();
}

std::optional<DataWeapon> DataWeapon::FromObjectJson(std::string_view json) {
    auto o = recordjson::Parse(json);
    if (!o.is_object()) return std::nullopt;
    DataWeapon w;
    for (const auto& f : kFields) {
        auto it = o.find(f.name);
        if (it == o.end() || it->is_null()) continue;
        // A missing or null member is skipped, but one that yields no text rejects the whole
        // record.
        auto t = recordjson::EntryText(*it);
        if (!t) return std::nullopt;
        w.*(f.member) = std::move(*t);
    }
    return w;
}
