/*
 * Serves localized entries from a StoreFile, keyed by language name plus text key, and keeps their
 * parsed form in items_. The table is filled by LoadData from the shipped asset, by
 * SetAssetBundleData from a loaded bundle, or by the SetDatas methods from a list of records. Next
 * to the entries lies a version list, a JSON array of records, from which
 * GetVersionForProtocolLogin builds its answer. Store changes made through SetData are committed
 * on pause and quit.
 */
#include "core/data/LocalizationDataManager_v2.h"

#include <nlohmann/json.hpp>

#include "core/GameUtils.h"
#include "core/data/CoreServices.h"
#include "core/data/ShippedTables.h"
#include "content/AssetBundleManager.h"
#include "engine/core/Application.h"
#include "engine/data/Format.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(LocalizationDataManager_v2)

std::string LocalizationLanguageOf(const std::string& systemLanguage) {
    // The comparison is exact, so "Korean" is kept and "Japanese" gives "English".
    return systemLanguage == "Korean" ? "Korean" : "English";
}

LocalizationDataManager_v2::LocalizationDataManager_v2() : store_(kSavePath, kKeyPrefix) {}

void LocalizationDataManager_v2::Describe(engine::FieldSet<LocalizationDataManager_v2>& f) {
    f.Field("fonts", &LocalizationDataManager_v2::fonts).Field("sdfFonts", &LocalizationDataManager_v2::sdfFonts);
}

void LocalizationDataManager_v2::Awake() {
    language = LocalizationLanguageOf(engine::Application::SystemLanguage());
    Init();
}

void LocalizationDataManager_v2::OnApplicationPause(bool paused) {
    if (paused) Commit();
}

void LocalizationDataManager_v2::OnApplicationQuit() { Commit(); }

// Drops the parsed entries together with the texts they came from. The store is opened only when
// it is not open yet.
void LocalizationDataManager_v2::Init() {
    store_.ClearCache();
    items_.Clear();
    if (!store_.IsOpen()) store_.Open();
}

// Unlike SetData, reading does not open the store: before Init the answer is none.
std::optional<std::string> LocalizationDataManager_v2::GetData(const std::string& key) {
    if (!store_.IsOpen()) return std::nullopt;
    return store_.Get(key);
}

std::optional<PData_LocalizationItem_v2> LocalizationDataManager_v2::GetData(const std::string& lang,
                                                                             const std::string& key) {
    if (!store_.IsOpen()) return std::nullopt;
    const std::string full = lang + key;
    const std::string* text = ParsedRows<ParsedItem>::Text(store_, full);
    if (!text) return std::nullopt;
    // The parse error is kept with the result, so a malformed entry can be reported on each lookup
    // without being parsed again.
    const ParsedItem& parsed = items_.Get(full, *text, [](const std::string& t) {
        ParsedItem p;
        PData_LocalizationItem_v2 item;
        if (engine::json::Read(t, item, &p.error)) p.item = std::move(item);
        return p;
    });
    if (!parsed.item) engine::Log::Warn("localization entry " + full + " is malformed: " + parsed.error);
    return parsed.item;
}

std::string LocalizationDataManager_v2::GetWeaponName(const std::string& weaponKey) {
    // For Korean and the weapon key "W1" this looks up "KoreanW1_Name".
    auto item = GetData(language, weaponKey + "_Name");
    if (!item) {
        engine::Log::Warn("no localized name for " + weaponKey);
        return "";
    }
    return item->Localization_Data;
}

void LocalizationDataManager_v2::SetData(const std::string& key, const std::string& data) {
    if (!store_.IsOpen()) store_.Open();
    store_.Set(key, data);
}

void LocalizationDataManager_v2::SetData(const PData_LocalizationItem_v2& data) {
    SetData(data.Language + data.Localization_Key, engine::json::WriteFields(data));
}

// Init runs first so that LoadTable works on an open store with no stale cache. The preference
// name and the marker key passed along belong to this table alone and must stay distinct from
// those of other tables.
void LocalizationDataManager_v2::LoadData() {
    Init();
    shippedtables::LoadTable(store_, coreservices::Preferences(this), coreservices::AppVersionCode(this),
                             localizationTXTKey_v2, kInitPreference, kMarkerKey);
}

void LocalizationDataManager_v2::SetAssetBundleData() {
    GameUtils::Log("LocalizationDataManager_v2 / SetAssetBundleData ()");
    auto asset = AssetBundleManager::GetAsset<TextAsset>(kBundleName, kBundleName);
    if (!asset) {
        engine::Log::Warn("LocalizationDataManager_v2: the bundle table is not loaded; the table stays as it is");
        return;
    }
    const std::vector<uint8_t>& bytes = asset->bytes();
    // The view carries the byte count, so the asset needs no terminating zero. It points into the
    // asset's own memory, which the local handle keeps alive during the call.
    store_.ReplaceWith(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void LocalizationDataManager_v2::Commit() {
    GameUtils::Log("LocalizationDataManager_v2 / Commit ()");
    if (store_.IsOpen()) store_.Commit();
}

void LocalizationDataManager_v2::SetFont_UIText(engine::Text* t, int index) {
    if (!t || index < 0 || static_cast<size_t>(index) >= fonts.size()) return;
    t->SetFont(engine::Font{fonts[static_cast<size_t>(index)]});
}

void LocalizationDataManager_v2::SetFonts() {
    if (language != "Korean") return;
    auto font = AssetBundleManager::GetAsset<engine::Font>("font_kr", "font_kr");
    // Makes sure slot 0 exists before it is assigned. When the package is not loaded, the slot
    // receives an empty name.
    if (fonts.empty()) fonts.emplace_back();
    fonts[0] = font ? font->name : std::string();
}

// Groups the digits in threes without decimals: 1234567 becomes "1,234,567".
std::string LocalizationDataManager_v2::NumberToCommaNumber(double num) { return engine::Format("{0:n0}", num); }

// Text that is not a number is logged and handed back unchanged, so the caller still has something
// to show.
std::string LocalizationDataManager_v2::NumberToCommaNumber(const std::string& num) {
    auto v = engine::Decimal::Parse(num);
    if (!v) {
        engine::Log::Warn("NumberToCommaNumber: not a number: " + num);
        return num;
    }
    return engine::Format("{0:n0}", *v);
}

// Writes a complete table with one sync instead of going through the store entry by entry. A null
// list gives false. The version list holds the full records, texts included, not just their
// versions.
bool LocalizationDataManager_v2::SetDatas_Fast(const std::vector<PData_LocalizationItem_v2>* data) {
    if (!data) return false;
    const std::string versions = engine::json::Write(*data);
    SetData(kVersionKey, versions);

    // One writer for the whole table; it carries the version list too, and the store's image is read back
    // so that a later commit of the image cannot undo the write.
    engine::SaveFile writer = engine::SaveFile::Open(store_.Folder(), store_.savePath);
    writer.Save(std::string(kKeyPrefix) + kVersionKey, versions);
    // The writer bypasses the store, so the prefix that the store was constructed with has to be
    // put on by hand; without it the entries would not be found under their keys.
    for (const auto& item : *data)
        writer.Save(std::string(kKeyPrefix) + item.Language + item.Localization_Key, engine::json::WriteFields(item));
    std::string error;
    const bool ok = writer.Sync(&error);
    if (!ok) StoreFile::ReportFailure(store_.savePath + ": " + error);
    // Runs after a failed sync as well, so the store again reflects the file.
    store_.Open();
    return ok;
}

// Merges changed entries into the table through the store, so they reach the file with a later
// Commit. In the version list only Version is replaced: a stored Korean entry at 1 becomes 2 when
// the data holds the same language and key at 2. A missing or unreadable list is left alone, and
// the entries are still written.
void LocalizationDataManager_v2::SetDatas_Low(const std::vector<PData_LocalizationItem_v2>* data) {
    if (!data) return;
    if (auto text = GetData(kVersionKey)) {
        std::vector<PData_LocalizationItem_v2> stored;
        if (engine::json::Read(*text, stored)) {
            for (auto& s : stored)
                for (const auto& n : *data)
                    if (s.Language == n.Language && s.Localization_Key == n.Localization_Key) s.Version = n.Version;
            SetData(kVersionKey, engine::json::Write(stored));
        }
    }
    for (const auto& item : *data) SetData(item);
}

// Reduces each stored record to language, key and version, leaving the texts out. No list or an
// unreadable one gives nullopt, whereas an empty list gives a value with no entries.
std::optional<PData_Localization_v2_Version> LocalizationDataManager_v2::GetVersionForProtocolLogin() {
    auto text = GetData(kVersionKey);
    GameUtils::Log("GetVersionForProtocolLogin () / " + text.value_or(""));
    if (!text) return std::nullopt;
    std::vector<PData_LocalizationItem_v2> stored;
    if (!engine::json::Read(*text, stored)) return std::nullopt;
    PData_Localization_v2_Version out;
    for (const auto& s : stored) out.KeyVersionList.push_back({s.Language, s.Localization_Key, s.Version});
    return out;
}
