/*
 * Shows and hides the download panel by switching its whole object on and off, and writes one
 * progress value to both slider and text.
 */
#include "content/AssetBundleDownloadingUI.h"

#include <cstdio>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

ENGINE_REGISTER_COMPONENT(AssetBundleDownloadingUI)

void AssetBundleDownloadingUI::Describe(engine::FieldSet<AssetBundleDownloadingUI>& f) {
    f.Field("progressText", &AssetBundleDownloadingUI::progressText)
        .Field("slider", &AssetBundleDownloadingUI::slider);
}

void AssetBundleDownloadingUI::Awake() { Hide(); }

void AssetBundleDownloadingUI::Show() { GetGameObject()->SetActive(true); }

void AssetBundleDownloadingUI::Hide() { GetGameObject()->SetActive(false); }

void AssetBundleDownloadingUI::SetPercent(float per) {
    // Slider and text are each optional; a missing one is passed over.
    if (engine::Slider* s = slider.Get()) s->SetValue(per);
    if (engine::Text* t = progressText.Get()) {
        char buf[32];
        // Two decimals: 0.4567 reads "45.67 %".
        std::snprintf(buf, sizeof buf, "%.2f %%", static_cast<double>(per) * 100.0);
        t->SetText(buf);
    }
}
