/*
 * Switches the wait overlay between full, semi and hidden: each public call sets three flags and
 * Apply copies them onto the scene objects.
 */
#include "net/NetworkLoadingUI.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"

ENGINE_REGISTER_COMPONENT(NetworkLoadingUI)

void NetworkLoadingUI::Describe(engine::FieldSet<NetworkLoadingUI>& f) {
    f.Field("overlay", &NetworkLoadingUI::overlay)
        .Field("fullLoading", &NetworkLoadingUI::fullLoading)
        .Field("semiLoading", &NetworkLoadingUI::semiLoading);
}

// An unset reference is skipped, so the flags, which IsVisible and IsFullVisible report, hold even
// without the objects.
void NetworkLoadingUI::Apply() {
    if (auto* go = overlay.Get()) go->SetActive(visible_);
    if (auto* go = fullLoading.Get()) go->SetActive(full_);
    if (auto* go = semiLoading.Get()) go->SetActive(semi_);
}

void NetworkLoadingUI::Awake() { Hide(); }

void NetworkLoadingUI::Show_FullLoaindg() {
    visible_ = full_ = true;
    semi_ = false;
    Apply();
}

void NetworkLoadingUI::Show_SemiLoaindg() {
    visible_ = semi_ = true;
    full_ = false;
    Apply();
}

void NetworkLoadingUI::Hide() {
    visible_ = full_ = semi_ = false;
    Apply();
}
