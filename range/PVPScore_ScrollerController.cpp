/*
 * Keeps a short feed of score lines, newest first, and removes each once its time is up. AddItem
 * formats a line and stores it in CellData with the current time; Update drops the expired ones.
 * The list view pulls its rows back out through the forwarding source attached in Awake, so each
 * change to CellData has to be followed by ReloadData, or the view would go on showing the old
 * rows.
 */
#include "range/PVPScore_ScrollerController.h"
#include "range/ForwardingListSource.h"

#include "core/MainCore.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "engine/log/EventLog.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/time/Clock.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
// Replaces the first occurrence only; a text without the placeholder comes back unchanged.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

// Characters, not bytes: a nickname may hold Korean letters.
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The first byte of a UTF-8 sequence tells its length: a Hangul syllable starts between
        // 0xEA and 0xED and so takes 3 bytes. A sequence cut off at the end is no problem, as
        // substr stops at the end of the string.
        const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}
}  // namespace

PVPScore_ScrollerCellView::~PVPScore_ScrollerCellView() = default;

void PVPScore_ScrollerCellView::Describe(engine::FieldSet<PVPScore_ScrollerCellView>& f) {
    f.Base<engine::ListCellView>().Field("text", &PVPScore_ScrollerCellView::text);
}

PVPScore_ScrollerCellView* PVPScore_ScrollerCellView::SetData(const std::string& line) {
    if (text) text->SetText(line);
    return this;
}

PVPScore_ScrollerController::~PVPScore_ScrollerController() = default;

void PVPScore_ScrollerController::Describe(engine::FieldSet<PVPScore_ScrollerController>& f) {
    f.Field("ScrollView", &PVPScore_ScrollerController::ScrollView)
        .Field("Item", &PVPScore_ScrollerController::Item)
        .Field("colorCodeSelf", &PVPScore_ScrollerController::colorCodeSelf)
        .Field("colorCodeOther", &PVPScore_ScrollerController::colorCodeOther);
}

void PVPScore_ScrollerController::Awake() {
    if (ScrollView) {
        ForwardingListSource<PVPScore_ScrollerController>::Attach(*ScrollView, this);
        // The list stays hidden until AddItem has a first line to show.
        ScrollView->GetGameObject()->SetActive(false);
    }
    // The row height comes from the template item and is what GetCellViewSize reports for every
    // row.
    if (Item)
        if (auto* rect = Item->GetComponent<engine::RectTransform>()) itemHeight = rect->sizeDelta.y;
    // Fallback format, kept when there is no localization manager or no entry for the current
    // language.
    itemLocaleText = "{0} +{1}";
    MainCore* core = MainCore::Instance();
    if (LocalizationDataManager_v2* loc = core ? core->localizationDataManager_v2 : nullptr) {
        if (auto entry = loc->GetData(loc->LanguageName(), "InGame_UserGetScore")) itemLocaleText = entry->Localization_Data;
        if (Item && Item->text) loc->SetFont_UIText(Item->text.Get(), 0);
    }
}

std::string PVPScore_ScrollerController::ShortName(const std::string& nickname) {
    const auto chars = Characters(nickname);
    // A name of 13 characters stays whole; one of 14 becomes its first 12 and three dots.
    if (chars.size() <= 13) return nickname;
    std::string out;
    for (size_t i = 0; i < 12; ++i) out += chars[i];
    return out + "...";
}

void PVPScore_ScrollerController::AddItem(bool isSelf, const std::string& nickname, int addScore) {
    // Runs for the first line, and again if something has hidden the list since. The object is
    // switched on before the view is initialized.
    if (ScrollView && !ScrollView->GetGameObject()->ActiveSelf()) {
        ScrollView->GetGameObject()->SetActive(true);
        ScrollView->ForceInitialize();
    }
    const std::string name =
        "<color=#" + (isSelf ? colorCodeSelf : colorCodeOther) + ">" + ShortName(nickname) + "</color>";
    const std::string points = "<b>" + std::to_string(addScore) + "</b>";
    const std::string line = Replace(Replace(itemLocaleText, "{0}", name), "{1}", points);
    // Inserted at the front, so index 0, the top of the data, is the newest line.
    CellData.insert(CellData.begin(), {line, engine::Clock::UtcNow()});
    engine::EventLog::Emit("score_line", {{"self", isSelf}, {"nickname", nickname}, {"score", addScore}},
                           "Score: " + ShortName(nickname) + " +" + std::to_string(addScore));
    if (ScrollView) ScrollView->ReloadData(0);
}

void PVPScore_ScrollerController::Update() {
    const engine::DateTime now = engine::Clock::UtcNow();
    // The limit is in clock ticks, the unit TicksSince is compared in. The test below is strict,
    // so a line exactly at the limit stays for one more update.
    const auto limit = static_cast<int64_t>(kLineSeconds * engine::DateTime::TicksPerSecond);
    const size_t before = CellData.size();
    std::erase_if(CellData, [&](const auto& line) { return now.TicksSince(line.second) > limit; });
    // Reloads only when a line was removed, which spares the view a rebuild on every frame.
    if (CellData.size() != before && ScrollView) ScrollView->ReloadData(0);
}

int PVPScore_ScrollerController::GetNumberOfCells(engine::ListView&) { return static_cast<int>(CellData.size()); }

float PVPScore_ScrollerController::GetCellViewSize(engine::ListView&, int) { return itemHeight; }

engine::ListCellView* PVPScore_ScrollerController::GetCellView(engine::ListView& view, int dataIndex, int) {
    // A null here tells the view there is no cell for this index, such as one past the current end
    // of CellData.
    if (!Item || dataIndex < 0 || dataIndex >= static_cast<int>(CellData.size())) return nullptr;
    // The view supplies a cell for the template; the cast gives null if it is of another type, and
    // then no row is filled.
    auto* cell = dynamic_cast<PVPScore_ScrollerCellView*>(view.GetCellView(Item->GetGameObject()));
    if (!cell) return nullptr;
    cell->SetData(CellData[static_cast<size_t>(dataIndex)].first);
    cell->GetGameObject()->SetActive(true);
    return cell;
}

ENGINE_REGISTER_COMPONENT(PVPScore_ScrollerCellView)
ENGINE_REGISTER_COMPONENT(PVPScore_ScrollerController)
