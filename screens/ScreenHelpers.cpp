/*
 * Forwards to MissionTexts and to the popup manager that MainCore holds, and lets show and hide
 * requests lapse silently while either the core or the manager is absent.
 */
#include "screens/ScreenHelpers.h"

#include "core/MainCore.h"
#include "core/ui/UIPopUpManager.h"
#include "mission/MissionTexts.h"

namespace screenhelpers {

std::string Localized(const std::string& key) { return MissionTexts::Localized(key); }

void Hide(const std::string& screen) {
    MainCore* core = MainCore::Instance();
    if (core && core->uiPopUpManager) core->uiPopUpManager->Hide(screen);
}

void Show(const std::string& screen) {
    MainCore* core = MainCore::Instance();
    if (core && core->uiPopUpManager) core->uiPopUpManager->Show(screen);
}

}  // namespace screenhelpers
