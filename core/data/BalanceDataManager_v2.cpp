/*
 * Serves balance values as text from a keyed store and keeps weapon and part rows in parsed form.
 * LoadData resets the caches and loads the shipped table, SetAssetBundleData swaps in a bundle's
 * table, and SetDatas_Fast and SetDatas_Low take item lists and maintain the version map that
 * GetVersionForProtocolLogin returns. Values set through SetData are committed on pause, on quit
 * or by calling Commit, while SetDatas_Fast writes the save file itself. GameUtils::CalcWeaponData
 * builds on the parsed rows and on the running sums prepared here.
 */
#include "core/data/BalanceDataManager_v2.h"

#include <algorithm>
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
    // A mobile system may end a paused app without a quit call, so pending changes are committed
    // here too.
    if (paused) Commit();
}

void BalanceDataManager_v2::OnApplicationQuit() { Commit(); }

void BalanceDataManager_v2::Init() {
    store_.ClearCache();
    weaponRows_.Clear();
    partRows_.Clear();
    // Init runs from Awake and again from LoadData; a store that is already open is not opened
    // twice.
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
    // A text such as 3000000000 exceeds the 32-bit maximum of 2147483647 and gives the default
    // with a warning, as a non-number does. A missing key gives the default silently.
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
    const std::vector<uint8_t>& bytes = asset->bytes();
    // The view carries an explicit length, so the bundle's bytes need no terminating zero.
    store_.ReplaceWith(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void BalanceDataManager_v2::Commit() {
    GameUtils::Log("BalanceDataManager_v2 / Commit ()");
    store_.Commit();
}

int32_t BalanceDataManager_v2::GetMaxEnergy() {
    auto v = store_.Get("Energy_PremiumMax");
    // A missing key becomes a JSON null, which fails the integer test below just as 100.5 or a
    // quoted "100" would.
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

namespace {

// Whether no sum of any of the table's stats can round: per stat, the magnitudes brought to the largest
// scale of that stat must add up below 2^96 (kept to magnitudes below 2^64 and scales at most 9 apart, so
// each term fits). Then every partial sum is exact, whatever the order.
bool SumsAreExact(const BalanceDataManager_v2::PartStats& p) {
    using u128 = unsigned __int128;
    // A magnitude below 2^64 times at most 10^9, which is under 2^30, stays below 2^94. As the
    // total is checked after each addition, the 128-bit arithmetic cannot overflow.
    const u128 limit = static_cast<u128>(1) << 96, small = static_cast<u128>(1) << 64;
    for (size_t k = 0; k < 6; ++k) {
        // With no readable rows, top stays below bottom, the total stays 0 and the table counts as
        // exact.
        int top = 0, bottom = engine::Decimal::kMaxScale;
        for (const auto& rows : p.levels)
            for (const auto& six : rows)
                if (six) top = std::max(top, (*six)[k].Scale()), bottom = std::min(bottom, (*six)[k].Scale());
        if (top - bottom > 9) return false;
        u128 total = 0;
        for (const auto& rows : p.levels)
            for (const auto& six : rows) {
                if (!six) continue;
                const engine::Decimal& d = (*six)[k];
                if (d.Magnitude() >= small) return false;
                u128 term = d.Magnitude();
                // Brings the term to the common scale: beside 0.25 (magnitude 25, scale 2), a 3
                // becomes 300 and the total 325. Signs are ignored, so the total bounds the sum of
                // any selection of rows.
                for (int i = d.Scale(); i < top; ++i) term *= 10;
                total += term;
                if (total >= limit) return false;
            }
    }
    return true;
}

// Prepares the running sums per part type, so that CalcWeaponData adds one entry instead of every
// level. When the sums might round, upTo stays empty and CalcWeaponData adds the rows one by one.
void FillUpTo(BalanceDataManager_v2::PartStats& p) {
    p.exact = SumsAreExact(p);
    if (!p.exact) return;
    for (size_t t = 1; t < p.levels.size(); ++t) {
        std::array<engine::Decimal, 6> running{};
        for (const auto& six : p.levels[t]) {
            if (six)
                for (size_t k = 0; k < 6; ++k) running[k] += (*six)[k];
            // An unreadable row repeats the previous sum, which keeps upTo as long as levels and
            // the level index valid: rows of 1, unreadable and 2 give 1, 1 and 3.
            p.upTo[t].push_back(running);
        }
    }
}

}  // namespace

const BalanceDataManager_v2::WeaponRow* BalanceDataManager_v2::FindWeaponRow(const std::string& key) {
    const std::string* text = ParsedRows<WeaponRow>::Text(store_, key);
    if (!text) return nullptr;
    // The current text is passed along with the key, so a row whose text has changed is parsed
    // anew and an unchanged one is reused.
    const WeaponRow& row = weaponRows_.Get(key, *text, [](const std::string& t) {
        WeaponRow r;
        if (!DataWeapon::Deserialize(t, r.weapon)) return r;
        // This order of the six stats must match the one in FindPartStats and in CalcWeaponData,
        // which pair them by index alone.
        const std::string* stats[6] = {&r.weapon->normal_attack,  &r.weapon->normal_range,
                                       &r.weapon->normal_stability, &r.weapon->normal_maxZoom,
                                       &r.weapon->normal_clipSize, &r.weapon->normal_reloadTime};
        // A stat that does not parse stays empty; CalcWeaponData then warns and leaves that
        // field's text as it is.
        for (size_t k = 0; k < 6; ++k) r.base[k] = engine::Decimal::Parse(*stats[k]);
        return r;
    });
    // A missing key returned null silently above; a row that is present but malformed is reported
    // on each lookup.
    if (!row.weapon) {
        engine::Log::Warn("balance weapon row " + key + " is malformed");
        return nullptr;
    }
    return &row;
}

const BalanceDataManager_v2::PartStats* BalanceDataManager_v2::FindPartStats(const std::string& key) {
    const std::string* text = ParsedRows<PartStats>::Text(store_, key);
    if (!text) return nullptr;
    const PartStats& table = partRows_.Get(key, *text, [](const std::string& t) {
        PartStats p;
        DataParts parts;
        if (!DataParts::Deserialize(t, parts)) return p;
        // Index 0 is the None type and has no rows, so levels is filled from 1 to 7.
        for (int type = 1; type <= 7; ++type) {
            for (const DataParts_Spec& spec : *parts.List(static_cast<GameDefine::PartsType>(type))) {
                const std::string* texts[6] = {&spec.attack,  &spec.range,    &spec.stability,
                                               &spec.maxZoom, &spec.clipSize, &spec.reloadTime};
                std::array<engine::Decimal, 6> six;
                bool numbers = true;
                for (size_t k = 0; k < 6 && numbers; ++k) {
                    auto v = engine::Decimal::Parse(*texts[k]);
                    numbers = v.has_value();
                    if (v) six[k] = *v;
                }
                // One unreadable stat empties the whole row, but its place is kept, because the
                // position in the list is the level.
                p.levels[type].push_back(numbers ? std::optional(six) : std::nullopt);
            }
        }
        // Moved only after the loop, which reads the specs out of parts. A filled p.parts is also
        // what marks the table as well formed for the check below.
        p.parts = std::move(parts);
        FillUpTo(p);
        return p;
    });
    if (!table.parts) {
        engine::Log::Warn("balance part table " + key + " is malformed");
        return nullptr;
    }
    return &table;
}

// Returns a copy, so the caller may change it or keep it without touching the cached row.
std::optional<DataWeapon> BalanceDataManager_v2::GetWeaponData(const std::string& key) {
    const WeaponRow* row = FindWeaponRow(key);
    return row ? row->weapon : std::nullopt;
}

std::optional<DataParts> BalanceDataManager_v2::GetWeaponPartsData(const std::string& key) {
    const PartStats* table = FindPartStats(key);
    return table ? table->parts : std::nullopt;
}

int32_t BalanceDataManager_v2::GetWeaponTier(const std::string& weaponKey) {
    auto weapon = GetWeaponData(weaponKey);
    auto tier = weapon ? ParseInteger(weapon->tier) : std::nullopt;
    // An unknown weapon and a tier that is not a number both end here with 0.
    if (!tier) {
        engine::Log::Warn("no weapon tier for " + weaponKey);
        return 0;
    }
    return static_cast<int32_t>(*tier);
}

bool BalanceDataManager_v2::GetWeaponPremium(const std::string& weaponKey) {
    auto weapon = GetWeaponData(weaponKey);
    // Only the exact text "1" means premium; an unknown weapon is not premium.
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
        // Duplicates are rejected before anything is written, so a refused list leaves both the
        // store and the file unchanged.
        if (versions.contains(item.KeyData)) {
            engine::Log::Error("balance table write failed: key " + item.KeyData + " appears twice");
            return false;
        }
        versions[item.KeyData] = std::to_string(item.Version);
    }
    // The map is built from this list alone, so keys missing from the list lose their version
    // entry, whereas SetDatas_Low merges into the existing map.
    SetData(kVersionKey, versions.dump());

    // One writer for the whole table. It also carries the version map, and the store's image is read back
    // afterwards, so a later commit of the image cannot undo the write.
    engine::SaveFile writer = engine::SaveFile::Open(store_.Folder(), store_.savePath);
    writer.Save(std::string(kKeyPrefix) + kVersionKey, versions.dump());
    for (const auto& item : *data) writer.Save(std::string(kKeyPrefix) + item.KeyData, item.ValueData);
    std::string error;
    const bool ok = writer.Sync(&error);
    if (!ok) StoreFile::ReportFailure(store_.savePath + ": " + error);
    // Done whether or not the sync succeeded; the caller learns of a failure from the return
    // value.
    store_.Open();
    return ok;
}

void BalanceDataManager_v2::SetDatas_Low(const std::vector<PData_BalanceItem_v2>* data) {
    if (!data) return;
    if (auto text = GetData(kVersionKey)) {
        // Parsing without exceptions yields a discarded value for bad text. That is not an object,
        // so the stored map is left alone, while the item values below are set in either case.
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
        // A version that is not a number is listed as 0, so its key still appears in the result.
        auto n = t ? ParseInteger(*t) : std::nullopt;
        out.KeyVersionList.push_back({it.key(), n ? static_cast<int32_t>(*n) : 0});
    }
    return out;
}

bool BalanceDataManager_v2::CheckDaily(const std::string& type) {
    const int today = engine::Clock::UtcNow().Day();
    engine::PreferenceStore& prefs = coreservices::Preferences(this);
    // The app version is part of the key, so each version keeps its own record and an update
    // answers true again.
    const std::string key = "CheckDaily_" + type + coreservices::AppVersion(this);
    const int stored = prefs.GetInt(key, 0);
    // Days of the month start at 1, so the default 0 can only mean that nothing has been recorded
    // yet.
    if (stored != 0 && stored == today) return false;
    prefs.SetInt(key, today);
    return true;
}
