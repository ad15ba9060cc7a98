/*
 * Derives the game language from the system language on waking and, for Korean, queues the font
 * package for download. The rest reads and writes a localization table in a save file that is
 * opened anew for each operation, with bufferData in front of it as a memory of texts by
 * unprefixed key. Writers update the buffer along with the file, so later reads see the new text
 * without opening it.
 */
#include "core/data/LocalizationDataManager.h"

#include "content/GameAssetBundleManager.h"
#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "core/data/StoreFile.h"
#include "engine/object/Paths.h"
#include "engine/storage/SaveFile.h"
#include "engine/core/Application.h"
#include "engine/object/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(LocalizationDataManager)

void LocalizationDataManager::Describe(engine::FieldSet<LocalizationDataManager>& f) {
    f.Field("fonts", &LocalizationDataManager::fonts).Field("sdfFonts", &LocalizationDataManager::sdfFonts);
}

void LocalizationDataManager::Awake() {
    language = LocalizationLanguageOf(engine::Application::SystemLanguage());
    bufferData.clear();
}

// Relies on Awake having set the language; before that it is empty and nothing is added. The
// bundle manager comes from the core, or from this component's own object when there is no core.
void LocalizationDataManager::CheckLocalizationDownload() {
    if (language != "Korean") return;
    MainCore* core = MainCore::Instance();
    GameAssetBundleManager* bundles = core ? core->gameAssetBundleManager : GetComponent<GameAssetBundleManager>();
    if (!bundles) return;
    for (const auto& entry : bundles->startAssetBundles)
        if (entry && entry->AssetBundleName == "font_kr") return;
    bundles->startAssetBundles.push_back(std::make_shared<GameAssetBundleData>("font_kr", 1, 1));
    // One flag is appended for the one bundle added, so both lists grow together.
    bundles->downloadCompleteList.push_back(false);
}

std::string LocalizationDataManager::NumberToCommaNumber(const std::string& num) {
    return LocalizationDataManager_v2::NumberToCommaNumber(num);
}

namespace {
engine::SaveFile OpenOlderTable() {
    engine::SaveFile file = engine::SaveFile::Open(engine::Paths::PersistentDataPath(), LocalizationDataManager::kSavePath);
    if (!file.OpenError().empty()) StoreFile::ReportFailure(std::string(LocalizationDataManager::kSavePath) + ": " + file.OpenError());
    return file;
}

bool SyncOlderTable(engine::SaveFile& file) {
    std::string error;
    if (file.Sync(&error)) return true;
    StoreFile::ReportFailure(std::string(LocalizationDataManager::kSavePath) + ": " + error);
    return false;
}
}  // namespace

// The buffer answers first and uses the bare key; only the file key carries the prefix. The
// version key therefore appears in the file as "LocalizationData_LocalizationData_Version".
std::optional<std::string> LocalizationDataManager::GetData(const std::string& key) {
    if (auto it = bufferData.find(key); it != bufferData.end()) return it->second;
    std::optional<std::string> value = OpenOlderTable().Load(kKeyPrefix + key);
    bufferData[key] = value.value_or("");
    return value;
}

void LocalizationDataManager::SetData(const std::string& key, const std::string& data) {
    // Set before the file is written, so the new text is readable in this run even when the sync
    // fails.
    bufferData[key] = data;
    engine::SaveFile file = OpenOlderTable();
    file.Save(kKeyPrefix + key, data);
    SyncOlderTable(file);
}

void LocalizationDataManager::SetData(const PData_LocalizationItem& data) {
    SetData(data.Language.value_or("") + data.Localization_Key.value_or(""), engine::json::WriteFields(data));
}

std::optional<PData_LocalizationItem> LocalizationDataManager::GetData(const std::string& lang, const std::string& key) {
    std::optional<std::string> text = GetData(lang + key);
    PData_LocalizationItem item;
    if (!text || !engine::json::Read(*text, item)) return std::nullopt;
    return item;
}

// The version is stored first through its own open and sync, and the bulk writer is opened only
// afterwards. The result covers the bulk sync alone; a failed version write is just reported.
bool LocalizationDataManager::SetDatas(const PData_Localization& data) {
    SetData(kVersionKey, std::to_string(data.LocalizationDataVersion));
    engine::SaveFile writer = OpenOlderTable();
    for (const PData_LocalizationItem& item : data.LocalizationDataList) {
        const std::string key = item.Language.value_or("") + item.Localization_Key.value_or("");
        std::string json = engine::json::WriteFields(item);
        // Copied into the buffer before the next line moves the text away.
        bufferData[key] = json;
        writer.Save(kKeyPrefix + key, std::move(json));
    }
    return SyncOlderTable(writer);
}

void LocalizationDataManager::LoadLocalizationDataVersion() {
    MainCore* core = MainCore::Instance();
    if (!core || !core->staticSet) return;
    const std::optional<int64_t> version = ParseInteger(GetData(kVersionKey).value_or(""));
    // The range is tested before narrowing to 32 bits: "3000000000" gives 0 rather than a wrapped
    // number.
    core->staticSet->LocalizationDataVersion = version && *version >= INT32_MIN && *version <= INT32_MAX ? int32_t(*version) : 0;
}
