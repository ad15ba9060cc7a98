#include "screens/ScreenHelpers.h"

#include "core/MainCore.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "mission/MissionTexts.h"

namespace screenhelpers {

std::string Localized(const std::string& key) { return MissionTexts::Localized(key); }

bool OnClick(engine::Transform& root, const std::string& path, std::function<void()> handler) {
    engine::Transform* t = root.Find(path);
    auto* b = t ? t->GetGameObject()->GetComponent<engine::Button>() : nullptr;
    if (!b) return false;
    b->onClick.AddListener(std::move(handler));
    return true;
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
