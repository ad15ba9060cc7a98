/*
 * Looks up localized texts, builds stage keys, reads mission columns and finds the lobby's mission
 * loader for the selection screens. The text helpers go through Texts, which asks the core afresh
 * on each call, and look up entries in the language set at that moment. Nothing is cached here, so
 * the helpers need no order of calls.
 */
#include "lobby/SelectionTexts.h"

#include "core/MainCore.h"
#include "core/MainMenu.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "engine/ui/Text.h"
#include "mission/MissionLoadManager.h"

namespace selection {

namespace {
LocalizationDataManager_v2* Texts() {
    MainCore* core = MainCore::Instance();
    return core ? core->localizationDataManager_v2 : nullptr;
}
}  // namespace

std::optional<std::string> Localized(const std::string& key) {
    LocalizationDataManager_v2* texts = Texts();
    auto item = texts ? texts->GetData(texts->language, key) : std::nullopt;
    if (!item) return std::nullopt;
    return item->Localization_Data;
}

// The value is written even without the text manager; just the font step is left out then.
void SetText(engine::Text* text, const std::string& value) {
    if (!text) return;
    text->SetText(value);
    if (LocalizationDataManager_v2* texts = Texts()) texts->SetFont_UIText(text, 0);
}

void SetLocalized(engine::Text* text, const std::string& key, bool withSize) {
    LocalizationDataManager_v2* texts = Texts();
    if (!text || !texts) return;
    if (auto item = texts->GetData(texts->language, key)) {
        text->SetText(item->Localization_Data);
        // An entry size of 0 or less keeps the size the text already has.
        if (withSize && item->Localization_Size > 0) text->SetFontSize(item->Localization_Size);
    }
    texts->SetFont_UIText(text, 0);
}

// StageKey(0, 1, 3, "Name") gives "C0_M1_S3_Name".
std::string StageKey(int chapter, int missionType, int level, const std::string& suffix) {
    return "C" + std::to_string(chapter) + "_M" + std::to_string(missionType) + "_S" + std::to_string(level) + "_" +
           suffix;
}

std::string At(const DataMission::Column& column, int level) {
    // A negative level is stopped before the cast, which would turn -1 into a huge index.
    const std::string* v = level >= 0 ? DataMission::At(column, static_cast<size_t>(level)) : nullptr;
    return v ? *v : std::string();
}

MissionLoadManager* Selection() {
    MainMenu* lobby = MainMenu::Instance();
    return lobby ? lobby->missionLoadManager.Get() : nullptr;
}

}  // namespace selection
