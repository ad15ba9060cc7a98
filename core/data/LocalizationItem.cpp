/*
 * Looks up the entry for key in the table's current language and writes its text, font and size to
 * a text component. SetText finds the component, keeps it in t, textMesh or sdfText, and skips
 * entries that hold the {0} marker. The SetText_UIText overloads that take values turn them into
 * strings and meet in ApplyFilled. All of these overloads write through t alone, so t must be set
 * first, which SetText does when it finds a Text.
 */
#include "core/data/LocalizationItem.h"

#include <algorithm>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "engine/data/Format.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"

ENGINE_REGISTER_COMPONENT(LocalizationItem)

void LocalizationItem::Describe(engine::FieldSet<LocalizationItem>& f) {
    f.Field("key", &LocalizationItem::key).Field("IsOnEnable", &LocalizationItem::IsOnEnable);
}

namespace {

LocalizationDataManager_v2* Table() {
    MainCore* core = MainCore::Instance();
    return core ? core->localizationDataManager_v2 : nullptr;
}

// The search resumes behind the inserted text, so a value that itself contains the marker is not
// expanded again and the loop ends. The marker must not be empty.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + with.size()))
        text.replace(pos, what.size(), with);
}

const std::string* FontAt(const std::vector<std::string>& list, int index) {
    // An index of -1, or of 3 in a list of three, gives null. The result points into the list, so
    // use it before the list changes.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<size_t>(index)];
}

}  // namespace

void LocalizationItem::OnEnable() {
    // SetText looks key up exactly as it stands, so the spaces go first: "shop title" becomes
    // "shoptitle".
    DeleteBlank();
    if (IsOnEnable) SetText();
}

void LocalizationItem::Init() {
    DeleteBlank();
    if (IsOnEnable) SetText();
}

void LocalizationItem::DeleteBlank() { key.erase(std::remove(key.begin(), key.end(), ' '), key.end()); }

void LocalizationItem::SetText() {
    if (!MainCore::Instance()) {
        GameUtils::Log("SetText() / MainCore.Instance = null");
        return;
    }
    if (!GetGameObject() || !GetGameObject()->ActiveInHierarchy()) return;
    // This runs before the table is asked, so t is set even when the entry is left for a later
    // SetText_UIText call.
    t = GetComponent<engine::Text>();
    if (!t) {
        textMesh = GetComponent<engine::TextMesh>();
        if (!textMesh) sdfText = GetComponent<engine::SdfText>();
    }
    LocalizationDataManager_v2* table = Table();
    if (!table) return;
    auto entry = table->GetData(table->language, key);
    // Text with {0} needs a value from the caller; until then the component keeps what it shows,
    // and fontSize and fontIndex stay as they were.
    if (!entry || entry->Localization_Data.find("{0}") != std::string::npos) return;
    fontSize = entry->Localization_Size;
    fontIndex = entry->Localization_FontIndex;
    // A font index the lists do not hold keeps the object's font; the text still shows.
    if (engine::Text* ui = t.Get()) {
        ui->SetFontSize(fontSize);
        if (auto* font = FontAt(table->fonts, fontIndex)) ui->SetFont(engine::Font{*font});
        ui->SetText(entry->Localization_Data);
    } else if (engine::TextMesh* mesh = textMesh.Get()) {
        mesh->characterSize = static_cast<float>(fontSize);
        mesh->fontSize = fontSize;
        if (auto* font = FontAt(table->fonts, fontIndex)) mesh->SetFont(engine::Font{*font});
        mesh->SetText(entry->Localization_Data);
    } else if (engine::SdfText* sdf = sdfText.Get()) {
        sdf->fontSize = static_cast<float>(fontSize);
        if (auto* font = FontAt(table->sdfFonts, fontIndex)) sdf->SetFont(engine::Font{*font});
        sdf->SetText(entry->Localization_Data);
    }
}

void LocalizationItem::SetText_UIText() {
    engine::Text* ui = t.Get();
    if (!ui) return;
    DeleteBlank();
    LocalizationDataManager_v2* table = Table();
    if (!table) return;
    auto entry = table->GetData(table->language, key);
    if (!entry) return;
    // The font is checked before the first write, so an index outside the list leaves text, font
    // and size unchanged.
    auto* font = FontAt(table->fonts, entry->Localization_FontIndex);
    if (!font) return;
    ui->SetFont(engine::Font{*font});
    ui->SetText(entry->Localization_Data);
    ui->SetFontSize(entry->Localization_Size);
}

// num1 must not be null; a null num2 or num3 leaves its marker in the text. Markers are filled in
// order: "{0}/{1}" with "3" and "10" becomes "3/{1}", then "3/10". A {1} inside the first value
// would therefore be filled by the second.
void LocalizationItem::ApplyFilled(const std::string* num1, const std::string* num2, const std::string* num3) {
    engine::Text* ui = t.Get();
    if (!ui) return;
    DeleteBlank();
    LocalizationDataManager_v2* table = Table();
    if (!table) return;
    auto entry = table->GetData(table->language, key);
    if (!entry) return;
    if (auto* font = FontAt(table->fonts, entry->Localization_FontIndex)) ui->SetFont(engine::Font{*font});
    std::string text = entry->Localization_Data;
    ReplaceAll(text, "{0}", *num1);
    if (num2) ReplaceAll(text, "{1}", *num2);
    if (num3) ReplaceAll(text, "{2}", *num3);
    ui->SetText(text);
    ui->SetFontSize(entry->Localization_Size);
}

void LocalizationItem::SetText_UIText(const std::string& num) { ApplyFilled(&num, nullptr, nullptr); }

void LocalizationItem::SetText_UIText(int32_t num) { SetText_UIText(std::to_string(num)); }

// The {0:0.00} pattern is for the formatter; the entry's own {0} then receives the finished
// string.
void LocalizationItem::SetText_UIText(float flo) { SetText_UIText(engine::Format("{0:0.00}", flo)); }

void LocalizationItem::SetText_UIText(const std::string& num1, const std::string& num2) {
    ApplyFilled(&num1, &num2, nullptr);
}

void LocalizationItem::SetText_UIText(int32_t num1, int32_t num2) {
    SetText_UIText(std::to_string(num1), std::to_string(num2));
}

void LocalizationItem::SetText_UIText(const std::string& num1, const std::string& num2, const std::string& num3) {
    ApplyFilled(&num1, &num2, &num3);
}

void LocalizationItem::SetText_UIText(int64_t num1, int64_t num2, int64_t num3) {
    SetText_UIText(std::to_string(num1), std::to_string(num2), std::to_string(num3));
}
