#include "core/data/LocalizationDataManager.h"

#include "content/GameAssetBundleManager.h"
#include "core/MainCore.h"
#include "core/data/LocalizationDataManager_v2.h"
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

void LocalizationDataManager::CheckLocalizationDownload() {
    if (language != "Korean") return;
    MainCore* core = MainCore::Instance();
    GameAssetBundleManager* bundles = core ? core->gameAssetBundleManager : GetComponent<GameAssetBundleManager>();
    if (!bundles) return;
    for (const auto& entry : bundles->startAssetBundles)
        if (entry && entry->AssetBundleName == "font_kr") return;
    bundles->startAssetBundles.push_back(std::make_shared<GameAssetBundleData>("font_kr", 1, 1));
    bundles->downloadCompleteList.push_back(false);
}

std::string LocalizationDataManager::NumberToCommaNumber(const std::string& num) {
    return LocalizationDataManager_v2::NumberToCommaNumber(num);
}
