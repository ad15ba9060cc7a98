/*
 * Runs two separate dialogs with the player. The first asks for a star score: User_Comment_Check
 * sends low scores to User_Comment_Report and high ones straight to User_Comment_GiftDiamond,
 * where the report leads as well. The gift screen credits diamonds as it appears, and its
 * userScore decides whether User_Comment_Share follows. The outcome is kept in the store under
 * kRateKey. The second is a button whose pop-up logs a request for the next chapter and then hides
 * that button through a stored flag.
 */
#include "lobby/User_Comment.h"

#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "core/ui/UIPopUpVisible.h"
#include "engine/data/Format.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/platform/SignIn.h"
#include "engine/ui/Button.h"
#include "lobby/UI_TopMenu.h"
#include "mission/CurrencyUtils.h"
#include "net/AppEventManager.h"
#include "net/TitlePanel.h"
#include "screens/ScreenHelpers.h"

ENGINE_REGISTER_COMPONENT(User_Comment_Check)
ENGINE_REGISTER_COMPONENT(User_Comment_Report)
ENGINE_REGISTER_COMPONENT(User_Comment_GiftDiamond)
ENGINE_REGISTER_COMPONENT(User_Comment_Share)
ENGINE_REGISTER_COMPONENT(UI_UserComment)
ENGINE_REGISTER_COMPONENT(UI_PopUp_UserComment)

namespace {
// Set to 5 when the flow ends by a low score, Yes or No; Click_Next raises it by one instead.
constexpr const char* kRateKey = "ShowRatePopUp";

UserSecureDataManager* Progress() {
    MainCore* core = MainCore::Instance();
    return core ? core->userSecureDataManager : nullptr;
}
AppEventManager* Events() {
    MainCore* core = MainCore::Instance();
    return core ? core->appEventManager : nullptr;
}
// The fallback covers a missing core or balance manager and is also handed to GetData as its
// default.
int BalanceInt(const char* key, int fallback) {
    MainCore* core = MainCore::Instance();
    return core && core->balanceDataManager_v2 ? core->balanceDataManager_v2->GetData(key, fallback) : fallback;
}
// "ChapterMax" holds an integer as text.
std::string ChapterMaxText() {
    MainCore* core = MainCore::Instance();
    return core && core->balanceDataManager_v2 ? core->balanceDataManager_v2->GetData("ChapterMax", std::string("0"))
                                               : std::string("0");
}
void SetRateState(int64_t value) {
    // Without a store the new state is dropped silently.
    if (UserSecureDataManager* p = Progress()) p->SetData(kRateKey, value);
}
void Shown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* o = go.Get()) o->SetActive(shown);
}
// Tests the object's own active flag, not that of its parents. The dialogs keep no separate
// selection, so these flags are the player's choice.
bool IsShown(const engine::Ref<engine::GameObject>& go) { return go && go->ActiveSelf(); }
void OnShown(engine::Component& c, std::function<void()> fn) {
    // Without a UIPopUpVisible beside the component, fn is not registered and the dialog's reset
    // on showing does not happen.
    if (auto* visible = c.GetComponent<UIPopUpVisible>()) visible->ShowCallback.AddListener(std::move(fn));
}
// Binds "Panel/<prefix><i>" to `fn(i)` for every mark.
template <class Fn>
void BindEach(engine::Component& c, const char* prefix, size_t count, Fn fn) {
    // With the prefix "Button_Star_", index 2 binds "Panel/Button_Star_2" to fn(2). Each listener
    // takes its own copy of fn and i, because it outlives this loop.
    for (size_t i = 0; i < count; ++i)
        titleui::BindClick(c.GetTransform(), std::string("Panel/") + prefix + std::to_string(i),
                           [fn, i] { fn(static_cast<int>(i)); });
}
}  // namespace

void User_Comment_Check::Describe(engine::FieldSet<User_Comment_Check>& f) {
    f.Field("checkBox_On", &User_Comment_Check::checkBox_On)
        .Field("checkBox_Off", &User_Comment_Check::checkBox_Off)
        .Field("toolTip", &User_Comment_Check::toolTip);
}

void User_Comment_Check::Awake() {
    OnShown(*this, [this] { ShowCallback(); });
    BindEach(*this, "Button_Star_", 5, [this](int i) { Click_CheckBox(i); });
    titleui::BindClick(GetTransform(), "Panel/Button_OK", [this] { Click_OK(); });
}

void User_Comment_Check::ShowCallback() {
    Shown(toolTip, false);
    for (auto& mark : checkBox_On) Shown(mark, false);
}

void User_Comment_Check::Click_CheckBox(int num) {
    // Clearing all marks first makes the stars exclusive, and it also takes the hint away.
    ShowCallback();
    // The five buttons are bound by number, while the list of marks is filled elsewhere and may be
    // shorter, hence the range test.
    if (num >= 0 && static_cast<size_t>(num) < checkBox_On.size()) Shown(checkBox_On[static_cast<size_t>(num)], true);
}

void User_Comment_Check::Click_OK() {
    int selected = -1;
    // Click_CheckBox leaves at most one mark on, so this finds the chosen star; -1 means that none
    // was picked.
    for (size_t i = 0; i < checkBox_On.size(); ++i)
        if (IsShown(checkBox_On[i])) selected = static_cast<int>(i);
    if (selected < 0) {
        Shown(toolTip, true);
        return;
    }
    // The index starts at 0 and the logged score at 1: the third star has index 2 and is logged as
    // 3.
    if (AppEventManager* events = Events()) events->LogEvent_USER_REVIEW_SCORE(selected + 1);
    screenhelpers::Hide("User_Comment_Check");
    MainCore* core = MainCore::Instance();
    // One to three stars lead to the report, four and five directly to the gift.
    if (selected <= 2) {
        screenhelpers::Show("User_Comment_Report");
        return;
    }
    // userScore is set after the gift screen has been shown. That order works because its
    // ShowCallback does not read the score; Click_OK does so later. The index 3 or 4 is passed,
    // not the logged score.
    if (auto* gift = core && core->uiPopUpManager
                         ? core->uiPopUpManager->ShowAndGet<User_Comment_GiftDiamond>("User_Comment_GiftDiamond")
                         : nullptr)
        gift->userScore = selected;
}

void User_Comment_Report::Describe(engine::FieldSet<User_Comment_Report>& f) {
    f.Field("checks", &User_Comment_Report::checks)
        .Field("inputText", &User_Comment_Report::inputText)
        .Field("diamondText", &User_Comment_Report::diamondText)
        .Field("toolTip", &User_Comment_Report::toolTip);
}

void User_Comment_Report::Awake() {
    OnShown(*this, [this] { ShowCallback(); });
    BindEach(*this, "Button_Check_", 5, [this](int i) { Click_CheckBox(i); });
    titleui::BindClick(GetTransform(), "Panel/Button_OK", [this] { Click_OK(); });
}

void User_Comment_Report::ShowCallback() {
    Shown(toolTip, false);
    for (auto& mark : checks) Shown(mark, false);
    // Uses the same key and fallback as the gift screen, so the amount promised here matches the
    // one credited there.
    if (engine::Text* t = diamondText.Get())
        t->SetText(engine::Format(screenhelpers::Localized("User_Comment_Report_Diamond"), BalanceInt("UserComment_Reward", 50)));
    if (engine::InputField* input = inputText.Get()) {
        // This runs at each showing; without the removal the listeners would pile up.
        input->onEndEdit.RemoveAllListeners();
        input->onEndEdit.AddListener([this](const std::string& text) { onEndEdit(text); });
    }
}

void User_Comment_Report::onEndEdit(const std::string& text) {
    // The sixth mark has no button, as Awake binds 0 to 4. It follows the text field, so a typed
    // comment alone is enough for Click_OK.
    if (checks.size() > 5) Shown(checks[5], !text.empty());
}

void User_Comment_Report::Click_CheckBox(int num) {
    Shown(toolTip, false);
    // Each mark toggles by itself, so several reasons can be chosen together, unlike the stars.
    if (num >= 0 && static_cast<size_t>(num) < checks.size())
        Shown(checks[static_cast<size_t>(num)], !IsShown(checks[static_cast<size_t>(num)]));
}

void User_Comment_Report::Click_OK() {
    bool any = false;
    for (auto& mark : checks) any = any || IsShown(mark);
    if (!any) {
        Shown(toolTip, true);
        return;
    }
    // A position beyond the list counts as not ticked. The sixth mark is not sent as a flag; the
    // text itself goes out in its place.
    auto mark = [this](size_t i) { return i < checks.size() && IsShown(checks[i]); };
    const std::string text = inputText ? inputText->GetText() : std::string();
    if (AppEventManager* events = Events()) events->LogEvent_USER_REVIEW(mark(0), mark(1), mark(2), mark(3), mark(4), text);
    screenhelpers::Hide("User_Comment_Report");
    MainCore* core = MainCore::Instance();
    // The score 0 makes the gift screen end the flow without offering User_Comment_Share.
    if (auto* gift = core && core->uiPopUpManager
                         ? core->uiPopUpManager->ShowAndGet<User_Comment_GiftDiamond>("User_Comment_GiftDiamond")
                         : nullptr)
        gift->userScore = 0;
}

void User_Comment_GiftDiamond::Describe(engine::FieldSet<User_Comment_GiftDiamond>& f) {
    f.Field("diamondText", &User_Comment_GiftDiamond::diamondText).Field("userScore", &User_Comment_GiftDiamond::userScore);
}

void User_Comment_GiftDiamond::Awake() {
    OnShown(*this, [this] { ShowCallback(); });
    titleui::BindClick(GetTransform(), "Panel/Button_OK", [this] { Click_OK(); });
}

void User_Comment_GiftDiamond::ShowCallback() {
    const int reward = BalanceInt("UserComment_Reward", 50);
    // The reward is paid on showing, not on OK, so each showing of this screen pays it once more.
    // The amount is changed in a local variable and has to be written back with SetDiamond.
    if (UserSecureDataManager* progress = Progress()) {
        CurrencyAmount diamonds = progress->GetDiamond();
        CurrencyUtils::Plus(diamonds, std::to_string(reward));
        progress->SetDiamond(diamonds);
    }
    // Comes after the store is updated, so the bars paint the new diamond amount at once and need
    // not wait for their watcher.
    UI_TopMenu::RefreshAll();
    SetDiamondCount(reward);
}

void User_Comment_GiftDiamond::SetDiamondCount(int count) {
    if (engine::Text* t = diamondText.Get())
        t->SetText(engine::Format(screenhelpers::Localized("User_Comment_GiftDiamond_Text"), count));
}

void User_Comment_GiftDiamond::Click_OK() {
    screenhelpers::Hide("User_Comment_GiftDiamond");
    // Scores are indexes here: 0 to 2 end the flow, 3 and 4 go on to User_Comment_Share, which
    // then writes the state itself.
    if (userScore < 3)
        SetRateState(5);
    else
        screenhelpers::Show("User_Comment_Share");
    // Reset after use, so that a later showing which sets no score does not inherit this one.
    userScore = 0;
}

void User_Comment_Share::Awake() {
    titleui::BindClick(GetTransform(), "Panel/Button_Yes", [this] { Click_Yes(); });
    titleui::BindClick(GetTransform(), "Panel/Button_No", [this] { Click_No(); });
    titleui::BindClick(GetTransform(), "Panel/Button_Next", [this] { Click_Next(); });
}

void User_Comment_Share::Click_Yes() {
    screenhelpers::Hide("User_Comment_Share");
    MainCore* core = MainCore::Instance();
    if (core && core->staticSet) engine::Links::Open(core->staticSet->OpenURLStore);
    // Written even when no store page could be opened for lack of a staticSet.
    SetRateState(5);
}

void User_Comment_Share::Click_No() {
    screenhelpers::Hide("User_Comment_Share");
    SetRateState(5);
}

void User_Comment_Share::Click_Next() {
    screenhelpers::Hide("User_Comment_Share");
    UserSecureDataManager* progress = Progress();
    // Counts the postponements: a missing entry reads 0 and becomes 1, and a state of 4 becomes 5,
    // the value that Yes and No write.
    SetRateState((progress ? progress->GetData(kRateKey, int64_t{0}) : 0) + 1);
}

void UI_UserComment::Awake() {
    if (auto* b = GetComponent<engine::Button>()) b->onClick.AddListener([this] { ButtonClicked(); });
}

void UI_UserComment::Start() {
    UserSecureDataManager* progress = Progress();
    // The flag's name includes ChapterMax. A flag stored for "10" hides the button while the value
    // stays "10"; at "11" the name is new, reads 0 and the button is visible again.
    if (progress && progress->GetData("UserCommentDisabled_" + ChapterMaxText(), int64_t{0}) == 1)
        GetGameObject()->SetActive(false);
}

void UI_UserComment::ButtonClicked() {
    MainCore* core = MainCore::Instance();
    if (auto* dialog = core && core->uiPopUpManager
                           ? core->uiPopUpManager->ShowAndGet<UI_PopUp_UserComment>("UI_PopUp_UserComment")
                           : nullptr)
        dialog->ui_UserComment = engine::Ref<engine::GameObject>(GetGameObject());
}

void UI_PopUp_UserComment::Awake() {
    titleui::BindClick(GetTransform(), "Panel/Button_OK", [this] { ButtonClicked(); });
    // Closing stores no flag, so the button remains and the pop-up can be opened again.
    titleui::BindClick(GetTransform(), "Panel/Button_Close", [] { screenhelpers::Hide("UI_PopUp_UserComment"); });
}

void UI_PopUp_UserComment::ButtonClicked() {
    const std::string chapterMax = ChapterMaxText();
    // A malformed value reads as 0: the request names chapter 1.
    const int chapter = std::atoi(chapterMax.c_str()) + 1;
    if (AppEventManager* events = Events()) events->LogEvent_UPDATE_REQUEST(chapter);
    // The suffix must be the same text that UI_UserComment::Start looks up, so the raw string is
    // used and not the parsed number.
    if (UserSecureDataManager* progress = Progress()) progress->SetData("UserCommentDisabled_" + chapterMax, int64_t{1});
    screenhelpers::Hide("UI_PopUp_UserComment");
    // The flag is read only in Start, so the button already on screen has to be hidden here. The
    // reference is empty if the pop-up was not opened through UI_UserComment.
    if (engine::GameObject* button = ui_UserComment.Get()) button->SetActive(false);
}
