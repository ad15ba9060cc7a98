/*
 * Builds the texts that mission screens show. Lookups go through the localization manager of the
 * running core, and the stem functions make the key prefixes that callers complete before a
 * lookup. With no core or table up, lookups give an empty text and nothing fails.
 */
#include "mission/MissionTexts.h"

#include "core/MainCore.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/ui/Text.h"
#include "mission/Mission_X.h"

namespace MissionTexts {

std::string Localized(const std::string& key) {
    MainCore* core = MainCore::Instance();
    LocalizationDataManager_v2* loc = core ? core->localizationDataManager_v2 : nullptr;
    if (!loc) return std::string();
    auto item = loc->GetData(loc->LanguageName(), key);
    return item ? item->Localization_Data : std::string();
}

void SetText(engine::Text* text, const std::string& value) {
    if (!text) return;
    // The text is set even when no localization manager is up; only the font step is skipped then.
    text->SetText(value);
    MainCore* core = MainCore::Instance();
    if (core && core->localizationDataManager_v2) core->localizationDataManager_v2->SetFont_UIText(text, 0);
}

void SetLocalized(engine::Text* text, const std::string& key) { SetText(text, Localized(key)); }

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    // An empty search text is found at every position, so the loop would never end.
    if (what.empty()) return;
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again: "a" to "aa" turns "aba" into "aabaa" and stops.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// Built by appending: gcc 12 warns falsely about a literal added to a temporary string.
std::string ChapterTypeStem(const Mission_X& m) {
    std::string stem = "C";
    stem += std::to_string(m.chapter);
    stem += "_M";
    stem += std::to_string(GameDefine::ToInt(m.missionType));
    return stem;
}

std::string StageStem(const Mission_X& m) { return ChapterTypeStem(m) + "_S" + std::to_string(m.level); }

std::string RandomStem(const Mission_X& m) {
    MainCore* core = MainCore::Instance();
    UserSecureDataManager* progress = core ? core->userSecureDataManager : nullptr;
    // Without a progress store the index falls back to 0, so the key still has its full form.
    const int index = progress ? progress->GetModeProgressData(m.chapter, m.missionType).MissionInfoIndex : 0;
    return ChapterTypeStem(m) + "_Random" + std::to_string(index);
}

}  // namespace MissionTexts
