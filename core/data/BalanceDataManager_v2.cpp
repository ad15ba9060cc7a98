#include "core/data/BalanceDataManager_v2.h"

#include <map>

#include <nlohmann/json.hpp>

#include "core/GameUtils.h"
#include "core/data/CoreServices.h"
#include "core/data/RecordJson.h"
#include "core/data/ShippedTables.h"
#include "content/AssetBundleManager.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/Clock.h"

ENGINE_REGISTER_COMPONENT(BalanceDataManager_v2)

BalanceDataManager_v2::BalanceDataManager_v2() : store_(kSavePath, kKeyPrefix) {}

void BalanceDataManager_v2::Awake() { Init(); }

void BalanceDataManager_v2::OnApplicationPause(bool paused) {
    if (paused) Commit();
}

void BalanceDataManager_v2::OnApplicationQuit() { Commit(); }

void BalanceDataManager_v2::Init() {
    store_.ClearCache();
    if (!store_.IsOpen()) store_.Open();
}

std::optional<std::string> BalanceDataManager_v2::GetData(const std::string& key) { return store_.Get(key); }

std::string BalanceDataManager_v2::GetData(const std::string& key, const std::string& stringDefault) {
    auto v = store_.Get(key);
    return v ? *v : stringDefault;
}

int32_t BalanceDataManager_v2::GetData(const std::string& key, int32_t intDefault) {
    auto v = store_.Get(key);
    if (!v) return intDefault;
    auto n = ParseInteger(*v);
    if (!n || *n < INT32_MIN || *n > INT32_MAX) {
        engine::Log::Warn("balance value " + key + " is not a whole number: " + *v);
        return intDefault;
    }
    return static_cast<int32_t>(*n);
}

void BalanceDataManager_v2::SetData(const std::string& key, const std::string& data) { store_.Set(key, data); }

void BalanceDataManager_v2::LoadData() {
    Init();
    shippedtables::LoadTable(store_, coreservices::Preferences(this), coreservices::AppVersionCode(this),
                             balanceTXTKey_v2, kInitPreference, kMarkerKey);
}

void BalanceDataManager_v2::SetAssetBundleData() {
    GameUtils::Log("BalanceDataManager_v2 / SetAssetBundleData ()");
    auto asset = AssetBundleManager::GetAsset<TextAsset>(kBundleName, kBundleName);
    if (!asset) {
        engine::Log::Warn("BalanceDataManager_v2: the bundle table is not loaded; the table stays as it is");
        return;
    }
    store_.ReplaceWith(asset->text());
}

void BalanceDataManager_v2::Commit() {
    GameUtils::Log("BalanceDataManager_v2 / Commit ()");
    store_.Commit();
}

int32_t BalanceDataManager_v2::GetMaxEnergy() {
    auto v = store_.Get("Energy_PremiumMax");
    auto j = v ? recordjson::Parse(*v) : nlohmann::json();
    if (!j.is_number_integer()) {
        engine::Log::Warn("balance value Energy_PremiumMax is missing or not a whole number");
        return 0;
    }
    return static_cast<int32_t>(j.get<int64_t>());
}

std::optional<std::string> BalanceDataManager_v2::GetArmoryMenuSaleGun() { return store_.Get("ArmoryMenuSaleGun"); }
void BalanceDataManager_v2::SetArmoryMenuSaleGun(const std::string& data) { store_.Set("ArmoryMenuSaleGun", data); }
std::optional<std::string> BalanceDataManager_v2::GetArmoryMenuSalePercentage() {
    return store_.Get("ArmoryMenuSalePercentage");
}
void BalanceDataManager_v2::SetArmoryMenuSalePercentage(const std::string& data) {
    store_.Set("ArmoryMenuSalePercentage", data);
}

std::optional<DataWeapon> BalanceDataManager_v2::GetWeaponData(const std::string& key) {
    auto v = store_.Get(key);
    if (!v) return std::nullopt;
    std::optional<DataWeapon> weapon;
    if (!DataWeapon::Deserialize(*v, weapon)) engine::Log::Warn("balance weapon row " + key + " is malformed");
    return weapon;
}

std::optional<DataParts> BalanceDataManager_v2::GetWeaponPartsData(const std::string& key) {
    auto v = store_.Get(key);
    if (!v) return std::nullopt;
    DataParts parts;
    if (!DataParts::Deserialize(*v, parts)) {
        engine::Log::Warn("balance part table " + key + " is malformed");
        return std::nullopt;
    }
    return parts;
}

int32_t BalanceDataManager_v2::GetWeaponTier(const std::string& weaponKey) {
    auto weapon = GetWeaponData(weaponKey);
    auto tier = weapon ? ParseInteger(weapon->tier) : std::nullopt;
    if (!tier) {
        engine::Log::Warn("no weapon tier for " + weaponKey);
        return 0;
    }
    return static_cast<int32_t>(*tier);
}

bool BalanceDataManager_v2::GetWeaponPremium(const std::string& weaponKey) {
    auto weapon = GetWeaponData(weaponKey);
    return weapon && weapon->isPremium == "1";
}

std::optional<DataPartsMaxLV> BalanceDataManager_v2::GetDataPartsMaxLV() {
    auto v = store_.Get("PartsMaxLV");
    if (!v) return std::nullopt;
    return DataPartsMaxLV::Deserialize(*v);
}

bool BalanceDataManager_v2::SetDatas_Fast(const std::vector<PData_BalanceItem_v2>* data) {
    if (!data) return false;
    nlohmann::ordered_json versions = nlohmann::ordered_json::object();
    for (const auto& item : *data) {
        if (versions.contains(item.KeyData)) {
            engine::Log::Error("balance table write failed: key " + item.KeyData + " appears twice");
            return false;
        }
        versions[item.KeyData] = std::to_string(item.Version);
    }
    SetData(kVersionKey, versions.dump());

    // One writer for the whole table. It also carries the version map, and the store's image is read back
    // afterwards, so a later commit of the image cannot undo the write.
    engine::SaveFile writer = engine::SaveFile::Open(store_.Folder(), store_.savePath);
    writer.Save(std::string(kKeyPrefix) + kVersionKey, versions.dump());
    for (const auto& item : *data) writer.Save(std::string(kKeyPrefix) + item.KeyData, item.ValueData);
    std::string error;
    const bool ok = writer.Sync(&error);
    if (!ok) StoreFile::ReportFailure(store_.savePath + ": " + error);
    store_.Open();
    return ok;
}

void BalanceDataManager_v2::SetDatas_Low(const std::vector<PData_BalanceItem_v2>* data) {
    if (!data) return;
    if (auto text = GetData(kVersionKey)) {
        auto versions = nlohmann::ordered_json::parse(*text, nullptr, false);
        if (versions.is_object()) {
            for (const auto& item : *data) versions[item.KeyData] = std::to_string(item.Version);
            SetData(kVersionKey, versions.dump());
        }
    }
    for (const auto& item : *data) SetData(item.KeyData, item.ValueData);
}

std::optional<PData_BalanceData_v2_Version> BalanceDataManager_v2::GetVersionForProtocolLogin() {
    auto text = GetData(kVersionKey);
    GameUtils::Log("GetVersionForProtocolLogin () / " + text.value_or(""));
    if (!text) return std::nullopt;
    auto versions = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (!versions.is_object()) return std::nullopt;
    PData_BalanceData_v2_Version out;
    for (auto it = versions.begin(); it != versions.end(); ++it) {
        auto t = recordjson::EntryText(it.value());
        auto n = t ? ParseInteger(*t) : std::nullopt;
        out.KeyVersionList.push_back({it.key(), n ? static_cast<int32_t>(*n) : 0});
    }
    return out;
}

bool BalanceDataManager_v2::CheckDaily(const std::string& type) {
    const int today = engine::Clock::UtcNow().Day();
    engine::PreferenceStore& prefs = coreservices::Preferences(this);
    const std::string key = "CheckDaily_" + type + coreservices::AppVersion(this);
    const int stored = prefs.GetInt(key, 0);
    if (stored != 0 && stored == today) return false;
    prefs.SetInt(key, today);
    return true;
}
