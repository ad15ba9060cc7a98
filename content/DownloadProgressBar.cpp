/*
 * Shows start-up download progress as a line of text, a growing fill and a light at its end.
 * SetProgressText turns a file number and that file's fraction into one overall fill length, and
 * SetWhatDownloadText puts a name into a localized sentence. Each widget reference may be unset;
 * its part is then skipped.
 */
#include "content/DownloadProgressBar.h"

#include <cstdio>

#include "core/MainCore.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#if __has_include("core/data/LocalizationDataManager_v2.h")
#include "core/data/LocalizationDataManager_v2.h"
#define HAVE_LocalizationDataManager_v2 1
#endif

ENGINE_REGISTER_COMPONENT(DownloadProgressBar)

void DownloadProgressBar::Describe(engine::FieldSet<DownloadProgressBar>& f) {
    f.Field("perText", &DownloadProgressBar::perText)
        .Field("whatDownloadText", &DownloadProgressBar::whatDownloadText)
        .Field("loadingGauge", &DownloadProgressBar::loadingGauge)
        .Field("gaugePos", &DownloadProgressBar::gaugePos)
        .Field("loadingGaueLight", &DownloadProgressBar::loadingGaueLight);
}

void DownloadProgressBar::SetProgressText(int32_t currentNum, int32_t maxNum, float per) {
    if (engine::Text* t = perText.Get()) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%d/%d (%.2f%%)", currentNum, maxNum,
                      static_cast<double>(per) * 100.0);
        t->SetText(buf);
    }
    // An empty start list gives no slots; the fill stays empty rather than dividing by zero.
    const float slot = maxNum > 0 ? kFullWidth / static_cast<float>(maxNum) : 0.0f;
    // Files before the current one fill whole slots and the current one its fraction: with maxNum
    // 6 a slot is 141 units, so currentNum 2 at 0.5 gives 141 + 70.5 = 211.5.
    if (engine::RectTransform* gauge = loadingGauge.Get()) {
        gauge->sizeDelta = glm::vec2(static_cast<float>(currentNum - 1) * slot + slot * per, kHeight);
    }
    if (engine::RectTransform* light = loadingGaueLight.Get()) {
        // Comes after the resize, so a gaugePos that moves with the fill is read at its new place.
        if (engine::Transform* end = gaugePos.Get()) light->GetTransform().SetPosition(end->Position());
    }
}

void DownloadProgressBar::SetWhatDownloadText(const std::string& t) {
    engine::Text* text = whatDownloadText.Get();
    if (!text) return;
    std::string format = "{0}";
#ifdef HAVE_LocalizationDataManager_v2
    if (MainCore* core = MainCore::Instance(); core && core->localizationDataManager_v2) {
        LocalizationDataManager_v2& texts = *core->localizationDataManager_v2;
        if (auto localized = texts.GetData(texts.language, "LoadingDataCheck_0"))
            format = localized->Localization_Data;
    }
#endif
    // Only the first {0} is filled in; a sentence without one is shown unchanged.
    const size_t at = format.find("{0}");
    if (at != std::string::npos) format.replace(at, 3, t);
    text->SetText(format);
}
