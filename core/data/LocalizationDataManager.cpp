#include "core/data/LocalizationDataManager.h"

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
}

std::string LocalizationDataManager::NumberToCommaNumber(const std::string& num) {
    return LocalizationDataManager_v2::NumberToCommaNumber(num);
}
