#pragma once
// The balance table: the game's tuning as texts under balance keys (file key "DataBalance_" + key) in
// "B2GVHaBkxC.es", filled from the shipped text asset "B2GVHaBkxC" and replaced from the content bundle.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data/DataMission.h"
#include "core/data/DataParts.h"
#include "core/data/DataWeapon.h"
#include "core/data/StoreFile.h"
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

    // New records parsed from the table; nullopt when the key is absent or its value is malformed.
    std::optional<DataWeapon> GetWeaponData(const std::string& key);
    std::optional<DataParts> GetWeaponPartsData(const std::string& key);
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
};
