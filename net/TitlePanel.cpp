/*
 * Gives the title panels common ways to bind buttons, to show and hide themselves, and to offer a
 * failed request again. Activation and the screen registry are changed together here, and a
 * missing MainCore skips the registry part only.
 */
#include "net/TitlePanel.h"

#include "core/MainCore.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "net/NetworkError.h"

namespace titleui {

bool BindClick(engine::Transform& root, const std::string& path, std::function<void()> fn) {
    // An empty path binds the button on `root` itself, as UI_SocialLogin does.
    engine::Transform* t = path.empty() ? &root : root.Find(path);
    engine::Button* b = t ? t->GetGameObject()->GetComponent<engine::Button>() : nullptr;
    if (!b) return false;
    b->onClick.AddListener(std::move(fn));
    return true;
}

void ShowPanel(engine::Component& panel) {
    engine::GameObject* go = panel.GetGameObject();
    go->SetActive(true);
    MainCore* core = MainCore::Instance();
    if (core && core->uiPopUpManager) core->uiPopUpManager->ShowInPlace(go->Name(), go);
}

void HidePanel(engine::Component& panel) {
    engine::GameObject* go = panel.GetGameObject();
    MainCore* core = MainCore::Instance();
    // The name may belong to another object's screen, which must stay open; this panel is
    // deactivated either way.
    if (core && core->uiPopUpManager && core->uiPopUpManager->OpenScreen(go->Name()) == go)
        core->uiPopUpManager->HideInPlace(go->Name());
    go->SetActive(false);
}

void OfferRetry(std::function<void()> retry) {
    MainCore* core = MainCore::Instance();
    if (!core || !core->networkError) return;
    core->networkError->SetRetryAction(std::move(retry));
    core->networkError->Show();
}

}  // namespace titleui
