#pragma once
// The part tables of one weapon: per part type, one row of 18 texts per part level (level 0 first).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameDefine.h"
#include "engine/data/Decimal.h"

// One part level, read by position from a row of 18 strings.
class DataParts_Spec {
public:
    std::string level;
    std::string partsType;
    std::string weaponKey;
    std::string weaponID;
    std::string attack;
    std::string range;
    std::string stability;
    std::string maxZoom;
    std::string clipSize;
    std::string reloadTime;
    std::string upgradeCostType_1;
    std::string upgradeCost_1;
    std::string upgradeGetTime;
    std::string upgradeDiaCost;
    std::string upgradeCostType_2;
    std::string upgradeCost_2;
    std::string prefab_InGame;
    std::string prefab_UI;

    static constexpr int kRowLength = 18;

    // Positions 0 to 17 of the row into the fields; false (record unchanged) for a shorter row.
    static bool Deserialize(const std::vector<std::string>& parseData, DataParts_Spec& dataPartsSpec);
};

// The raw JSON form: the seven part types, each an array of rows of strings.
class DataParts_Low {
public:
    std::vector<std::vector<std::string>> Silencer;
    std::vector<std::vector<std::string>> Muzzle;
    std::vector<std::vector<std::string>> Ammo;
    std::vector<std::vector<std::string>> Body;
    std::vector<std::vector<std::string>> Grip;
    std::vector<std::vector<std::string>> Scope;
    std::vector<std::vector<std::string>> Magazine;

    // False when the text is not an object of arrays of string rows; a missing part type stays empty.
    static bool Deserialize(std::string_view json, DataParts_Low& dataPartsLow);
};

class DataParts {
public:
    std::vector<DataParts_Spec> Silencer;
    std::vector<DataParts_Spec> Muzzle;
    std::vector<DataParts_Spec> Ammo;
    std::vector<DataParts_Spec> Body;
    std::vector<DataParts_Spec> Grip;
    std::vector<DataParts_Spec> Scope;
    std::vector<DataParts_Spec> Magazine;

    // Fills the seven lists afresh from the JSON object. A malformed table (bad JSON, a row shorter than
    // 18) gives false: a table with one row dropped would shift every later level.
    static bool Deserialize(std::string_view json, DataParts& dataParts);

    // The list of a part type; nullptr for None and values outside the enumeration.
    const std::vector<DataParts_Spec>* List(GameDefine::PartsType type) const;
    std::vector<DataParts_Spec>* List(GameDefine::PartsType type);
};

// A running sum of part stats, all 0 when made.
class DataParts_Spec_ {
public:
    engine::Decimal attack;
    engine::Decimal range;
    engine::Decimal stability;
    engine::Decimal maxZoom;
    engine::Decimal clipSize;
    engine::Decimal reloadTime;

    // Adds the six stats of one level. False, with nothing added, when one of them is not a number.
    bool AddSpec(const DataParts_Spec& spec);
};

// The highest level of each part type (Silencer at 0 to Magazine at 6), one list per user mode.
class DataPartsMaxLV {
public:
    std::vector<std::string> Normal_PartsMaxLV;
    std::vector<std::string> PVP_PartsMaxLV;

    static std::optional<DataPartsMaxLV> Deserialize(std::string_view json);
};
