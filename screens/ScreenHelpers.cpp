#include "screens/ScreenHelpers.h"

#include "core/MainCore.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "core/ui/UIPopUpManager.h"

namespace screenhelpers {

std::string Localized(const std::string& key) {
    MainCore* core = MainCore::Instance();
    LocalizationDataManager_v2* loc = core ? core->localizationDataManager_v2 : nullptr;
    if (!loc) return std::string();
    auto item = loc->GetData(loc->LanguageName(), key);
    return item ? item->Localization_Data : std::string();
}

void Hide(const std::string& screen) {
    MainCore* core = MainCore::Instance();
    if (core && core->uiPopUpManager) core->uiPopUpManager->Hide(screen);
}

void Show(const std::string& screen) {
    MainCore* core = MainCore::Instance();
    if (core && core->uiPopUpManager) core->uiPopUpManager->Show(screen);
}

}  // namespace screenhelpers
