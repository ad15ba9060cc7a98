#pragma once
// The balance table: the game's tuning as texts under balance keys (file key "DataBalance_" + key) in
// "B2GVHaBkxC.es", filled from the shipped text asset "B2GVHaBkxC" and replaced from the content bundle.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data/DataMission.h"
#include "core/data/DataParts.h"
#include "core/data/DataWeapon.h"
#include "core/data/ParsedRows.h"
#include "core/data/StoreFile.h"
#include "engine/data/Decimal.h"
#include "engine/data/Json.h"
#include "engine/object/Component.h"

// One entry as the table build tool receives it.
class PData_BalanceItem_v2 {
public:
    std::string KeyData;
    std::string ValueData;
    int32_t Version = 0;
};
ENGINE_JSON_FIELDS(PData_BalanceItem_v2, KeyData, ValueData, Version)

class PData_BalanceData_v2_Version_KeyVerion {
public:
    std::string KeyData;
    int32_t Version = 0;
};
ENGINE_JSON_FIELDS(PData_BalanceData_v2_Version_KeyVerion, KeyData, Version)

class PData_BalanceData_v2_Version {
public:
    std::vector<PData_BalanceData_v2_Version_KeyVerion> KeyVersionList;
};
ENGINE_JSON_FIELDS(PData_BalanceData_v2_Version, KeyVersionList)

class BalanceDataManager_v2 : public engine::Component {
public:
    static constexpr const char* kSavePath = "B2GVHaBkxC.es";
    static constexpr const char* kKeyPrefix = "DataBalance_";
    static constexpr const char* kMarkerKey = "DataBalance";
    static constexpr const char* kVersionKey = "BalanceData_v2_Version";
    static constexpr const char* kInitPreference = "InitDataBalance_v2";
    // Name of the table's text asset in the content bundle of the same (lower-case) name.
    static constexpr const char* kBundleName = "b2gvhabkxc";

    BalanceDataManager_v2();

    const std::string& savePath() const { return store_.savePath; }
    const std::string balanceTXTKey_v2 = "B2GVHaBkxC";

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    std::optional<std::string> GetData(const std::string& key);
    std::string GetData(const std::string& key, const std::string& stringDefault);
    int32_t GetData(const std::string& key, int32_t intDefault);
    void SetData(const std::string& key, const std::string& data);

    // Start-up: the table file holds the shipped table after a build change or when its marker is missing.
    void LoadData();
    // Replaces the table file with the table of the loaded content bundle; the cache is kept.
    void SetAssetBundleData();
    void Commit();
    // Empties the cache and opens the save file when none is open.
    void Init();

    int32_t GetMaxEnergy();
    std::optional<std::string> GetArmoryMenuSaleGun();
    void SetArmoryMenuSaleGun(const std::string& data);
    std::optional<std::string> GetArmoryMenuSalePercentage();
    void SetArmoryMenuSalePercentage(const std::string& data);

    // Copies of the table's records (parsed once per text of the row); nullopt when the key is absent or its
    // value is malformed.
    std::optional<DataWeapon> GetWeaponData(const std::string& key);
    std::optional<DataParts> GetWeaponPartsData(const std::string& key);

    // A weapon row as the stat sum reads it: the record and its six base stats (attack, range, stability,
    // maxZoom, clipSize, reloadTime) as numbers, each nullopt when its text is not one.
    struct WeaponRow {
        std::optional<DataWeapon> weapon;
        std::array<std::optional<engine::Decimal>, 6> base;
    };
    // A part table as the stat sum reads it: per part type (1..7), per level, the six stats, or nullopt for
    // a level with a stat that is not a number. `upTo[t][i]` sums the numeric levels 0..i; it is filled only
    // when `exact`, that is when no sum of the table's stats can round, so that adding it gives the same
    // decimal (value and places) as adding the levels one by one.
    struct PartStats {
        std::optional<DataParts> parts;
        std::array<std::vector<std::optional<std::array<engine::Decimal, 6>>>, 8> levels;
        std::array<std::vector<std::array<engine::Decimal, 6>>, 8> upTo;
        bool exact = false;
    };
    // The same records in place, valid until the table changes; nullptr when absent or malformed (warned as
    // GetWeaponData and GetWeaponPartsData do).
    const WeaponRow* FindWeaponRow(const std::string& key);
    const PartStats* FindPartStats(const std::string& key);
    // The weapon row's tier; 0 when the weapon is not in the table.
    int32_t GetWeaponTier(const std::string& weaponKey);
    bool GetWeaponPremium(const std::string& weaponKey);
    std::optional<DataPartsMaxLV> GetDataPartsMaxLV();

    // Whole-table writers of the table build tool. Fail (false, nothing written) on a repeated key.
    bool SetDatas_Fast(const std::vector<PData_BalanceItem_v2>* data);
    void SetDatas_Low(const std::vector<PData_BalanceItem_v2>* data);
    std::optional<PData_BalanceData_v2_Version> GetVersionForProtocolLogin();
    // True at most once per day of the month for each type.
    bool CheckDaily(const std::string& type);

    StoreFile& Store() { return store_; }

private:
    StoreFile store_;
    ParsedRows<WeaponRow> weaponRows_;
    ParsedRows<PartStats> partRows_;
};
