/*
 * Turns the JSON part tables into records in two steps: DataParts_Low takes the lists as rows of
 * text, then DataParts maps each row to a DataParts_Spec by column position. One table of member
 * pointers describes the columns of a row, another the seven part lists. The stats stay texts in
 * the records and become decimals only when AddSpec adds them to a sum. Each reader fails as a
 * whole on malformed input.
 */
#include "core/data/DataParts.h"

#include <array>

#include "core/data/RecordJson.h"

namespace {

// The position in this array is the column in a row: column 4 is attack and column 9 reloadTime.
// Swapping entries would put data into the wrong field without an error, since all of them are
// texts.
constexpr std::array<std::string DataParts_Spec::*, DataParts_Spec::kRowLength> kSpecFields = {
    &DataParts_Spec::level,          &DataParts_Spec::partsType,         &DataParts_Spec::weaponKey,
    &DataParts_Spec::weaponID,       &DataParts_Spec::attack,            &DataParts_Spec::range,
    &DataParts_Spec::stability,      &DataParts_Spec::maxZoom,           &DataParts_Spec::clipSize,
    &DataParts_Spec::reloadTime,     &DataParts_Spec::upgradeCostType_1, &DataParts_Spec::upgradeCost_1,
    &DataParts_Spec::upgradeGetTime, &DataParts_Spec::upgradeDiaCost,    &DataParts_Spec::upgradeCostType_2,
    &DataParts_Spec::upgradeCost_2,  &DataParts_Spec::prefab_InGame,     &DataParts_Spec::prefab_UI,
};

// Ties one JSON name to the same list in both forms, raw rows and parsed records.
struct PartList {
    const char* name;
    std::vector<std::vector<std::string>> DataParts_Low::*low;
    std::vector<DataParts_Spec> DataParts::*list;
};

// Declaration order, which is also PartsType 1..7.
const std::array<PartList, 7> kLists = {{
    {"Silencer", &DataParts_Low::Silencer, &DataParts::Silencer},
    {"Muzzle", &DataParts_Low::Muzzle, &DataParts::Muzzle},
    {"Ammo", &DataParts_Low::Ammo, &DataParts::Ammo},
    {"Body", &DataParts_Low::Body, &DataParts::Body},
    {"Grip", &DataParts_Low::Grip, &DataParts::Grip},
    {"Scope", &DataParts_Low::Scope, &DataParts::Scope},
    {"Magazine", &DataParts_Low::Magazine, &DataParts::Magazine},
}};

std::optional<engine::Decimal> Stat(const std::string& text) { return engine::Decimal::Parse(text); }

}  // namespace

bool DataParts_Spec::Deserialize(const std::vector<std::string>& parseData, DataParts_Spec& dataPartsSpec) {
    // Longer rows pass and their extra columns are ignored; a shorter one is refused before any
    // field is written.
    if (parseData.size() < static_cast<size_t>(kRowLength)) return false;
    for (int i = 0; i < kRowLength; ++i) dataPartsSpec.*(kSpecFields[i]) = parseData[i];
    return true;
}

bool DataParts_Low::Deserialize(std::string_view json, DataParts_Low& dataPartsLow) {
    auto o = recordjson::Parse(json);
    if (!o.is_object()) return false;
    DataParts_Low read;
    for (const auto& l : kLists) {
        auto it = o.find(l.name);
        // A part type that is missing or null is skipped and is not a failure.
        if (it == o.end() || it->is_null()) continue;
        auto rows = recordjson::TextRows(*it);
        if (!rows) return false;
        read.*(l.low) = std::move(*rows);
    }
    dataPartsLow = std::move(read);
    return true;
}

bool DataParts::Deserialize(std::string_view json, DataParts& dataParts) {
    DataParts_Low low;
    if (!DataParts_Low::Deserialize(json, low)) return false;
    DataParts read;
    for (const auto& l : kLists) {
        auto& list = read.*(l.list);
        for (const auto& row : low.*(l.low)) {
            DataParts_Spec spec;
            // One short row rejects the whole table, so no list is handed out with a level missing
            // from its middle.
            if (!DataParts_Spec::Deserialize(row, spec)) return false;
            list.push_back(std::move(spec));
        }
    }
    dataParts = std::move(read);
    return true;
}

const std::vector<DataParts_Spec>* DataParts::List(GameDefine::PartsType type) const {
    const int n = GameDefine::ToInt(type);
    // Type 1 maps to kLists[0] and type 7 to kLists[6]; other numbers have no list.
    if (n < 1 || n > 7) return nullptr;
    return &(this->*(kLists[n - 1].list));
}

std::vector<DataParts_Spec>* DataParts::List(GameDefine::PartsType type) {
    // Dropping const is legal because this overload runs on a non-const object.
    return const_cast<std::vector<DataParts_Spec>*>(static_cast<const DataParts*>(this)->List(type));
}

bool DataParts_Spec_::AddSpec(const DataParts_Spec& spec) {
    auto a = Stat(spec.attack), r = Stat(spec.range), s = Stat(spec.stability), z = Stat(spec.maxZoom),
         c = Stat(spec.clipSize), t = Stat(spec.reloadTime);
    // All six texts are parsed before the first addition, so one bad stat leaves the sums
    // unchanged.
    if (!a || !r || !s || !z || !c || !t) return false;
    attack += *a;
    range += *r;
    stability += *s;
    maxZoom += *z;
    clipSize += *c;
    reloadTime += *t;
    return true;
}

std::optional<DataPartsMaxLV> DataPartsMaxLV::Deserialize(std::string_view json) {
    auto o = recordjson::Parse(json);
    if (!o.is_object()) return std::nullopt;
    DataPartsMaxLV out;
    if (auto it = o.find("Normal_PartsMaxLV"); it != o.end() && !it->is_null()) {
        // A wrong shape in either list discards both, while an absent or null one keeps its
        // default.
        auto l = recordjson::TextList(*it);
        if (!l) return std::nullopt;
        out.Normal_PartsMaxLV = std::move(*l);
    }
    if (auto it = o.find("PVP_PartsMaxLV"); it != o.end() && !it->is_null()) {
        auto l = recordjson::TextList(*it);
        if (!l) return std::nullopt;
        out.PVP_PartsMaxLV = std::move(*l);
    }
    return out;
}
