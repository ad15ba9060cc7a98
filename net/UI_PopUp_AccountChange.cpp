/*
 * Lets the player choose between the server's progress and the device's, and reports the choice to
 * the sign-in panel. The first popup collects the choice; the device copy is applied at once,
 * while the server copy passes through a confirmation and a closing notice. The sign-in panel is
 * looked up through the title root at each step, so a click does nothing to it once that scene is
 * gone. The duplicate-login screen stands apart from this chain: it wipes the progress when shown
 * and quits when closed.
 */
#include "net/UI_PopUp_AccountChange.h"

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "core/ui/UIPopUpVisible.h"
#include "engine/core/Application.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/time/Timers.h"
#include "engine/ui/Text.h"
#include "net/StartMenu.h"
#include "net/TitlePanel.h"
#include "net/UI_SocialLogin.h"

ENGINE_REGISTER_COMPONENT(UI_PopUp_AccountChange_0)
ENGINE_REGISTER_COMPONENT(UI_PopUp_AccountChange_1)
ENGINE_REGISTER_COMPONENT(UI_PopUp_AccountChange_2)
ENGINE_REGISTER_COMPONENT(UI_PopUp_OverlapLogin)

namespace {
UIPopUpManager* Screens() {
    MainCore* core = MainCore::Instance();
    return core ? core->uiPopUpManager : nullptr;
}
// Null when there is no title root or it has no sign-in panel; callers test for it.
UI_SocialLogin* SignIn() {
    StartMenu* m = StartMenu::Instance();
    return m ? m->uiSocialLogin.Get() : nullptr;
}
void Put(const engine::Ref<engine::Text>& t, const std::string& v) {
    if (engine::Text* text = t.Get()) text->SetText(v);
}
void Active(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* o = go.Get()) o->SetActive(on);
}
}  // namespace

void UI_PopUp_AccountChange_0::Describe(engine::FieldSet<UI_PopUp_AccountChange_0>& f) {
    f.Field("a_Level", &UI_PopUp_AccountChange_0::a_Level)
        .Field("a_Coin", &UI_PopUp_AccountChange_0::a_Coin)
        .Field("a_Diamond", &UI_PopUp_AccountChange_0::a_Diamond)
        .Field("a_Select", &UI_PopUp_AccountChange_0::a_Select)
        .Field("a_Inactive", &UI_PopUp_AccountChange_0::a_Inactive)
        .Field("b_Level", &UI_PopUp_AccountChange_0::b_Level)
        .Field("b_Coin", &UI_PopUp_AccountChange_0::b_Coin)
        .Field("b_Diamond", &UI_PopUp_AccountChange_0::b_Diamond)
        .Field("b_Select", &UI_PopUp_AccountChange_0::b_Select)
        .Field("b_Inactive", &UI_PopUp_AccountChange_0::b_Inactive);
}

void UI_PopUp_AccountChange_0::Awake() {
    // Hooked to the showing, not to Awake(), so a popup that is shown again does not keep the
    // earlier selection.
    if (auto* visible = GetComponent<UIPopUpVisible>()) visible->ShowCallback.AddListener([this] { ShowCallback(); });
    titleui::BindClick(GetTransform(), "Panel/Button_Select_A", [this] { Click_Select_A(); });
    titleui::BindClick(GetTransform(), "Panel/Button_Select_B", [this] { Click_Select_B(); });
    titleui::BindClick(GetTransform(), "Panel/Button_OK", [this] { Click_OK(); });
    titleui::BindClick(GetTransform(), "Panel/Button_Cancel", [this] { Click_Cancel(); });
}

// Stops a cancel still waiting for its five frames, which would otherwise call Select_Cancel()
// after this popup is gone.
void UI_PopUp_AccountChange_0::OnDestroy() { cancelTimer_.Dispose(); }

// Preselects the server copy, so pressing OK without choosing leads to the confirmation and not
// straight to a result.
void UI_PopUp_AccountChange_0::ShowCallback() { Click_Select_A(); }

// The a values belong to the server copy and the b values to the device copy. They arrive as
// finished text and are shown unchanged.
void UI_PopUp_AccountChange_0::SetData(const std::string& aLevel, const std::string& aCoin, const std::string& aDiamond,
                                       const std::string& bLevel, const std::string& bCoin,
                                       const std::string& bDiamond) {
    Put(a_Level, aLevel);
    Put(a_Coin, aCoin);
    Put(a_Diamond, aDiamond);
    Put(b_Level, bLevel);
    Put(b_Coin, bCoin);
    Put(b_Diamond, bDiamond);
}

// Each side has a selected and an inactive mark; all four are set on every click so that the two
// sides stay opposite.
void UI_PopUp_AccountChange_0::Click_Select_A() {
    currentSelectType = SelectType::Server;
    Active(a_Select, true);
    Active(a_Inactive, false);
    Active(b_Select, false);
    Active(b_Inactive, true);
}

void UI_PopUp_AccountChange_0::Click_Select_B() {
    currentSelectType = SelectType::Client;
    Active(a_Select, false);
    Active(a_Inactive, true);
    Active(b_Select, true);
    Active(b_Inactive, false);
}

void UI_PopUp_AccountChange_0::Click_OK() {
    GameUtils::Log("UI_PopUp_AccountChange_0 / Click_OK()");
    UIPopUpManager* ui = Screens();
    if (!ui) return;
    // The server copy replaces the device's progress, so it needs a confirmation. This popup is
    // not hidden, which lets the confirmation's Cancel return to it.
    if (currentSelectType == SelectType::Server) {
        ui->Show("UI_PopUp_AccountChange_1");
        return;
    }
    ui->Hide();
    // Select_ClientData() goes on to the server check by itself, so this path needs neither
    // confirmation nor notice.
    if (UI_SocialLogin* s = SignIn()) s->Select_ClientData();
}

void UI_PopUp_AccountChange_0::Click_Cancel() {
    GameUtils::Log("UI_PopUp_AccountChange_0 / Click_Cancel()");
    if (UIPopUpManager* ui = Screens()) ui->Hide("UI_PopUp_AccountChange_0");
    // A second click replaces the waiting timer, so Select_Cancel() runs once, five frames after
    // the last click.
    cancelTimer_.Dispose();
    cancelTimer_ = engine::Timers::AfterFrames(5, [] {
        if (UI_SocialLogin* s = SignIn()) s->Select_Cancel();
    });
}

void UI_PopUp_AccountChange_1::Awake() {
    titleui::BindClick(GetTransform(), "Panel/Button_OK", [this] { Click_OK(); });
    titleui::BindClick(GetTransform(), "Panel/Button_Cancel", [this] { Click_Cancel(); });
}

void UI_PopUp_AccountChange_1::Click_OK() {
    GameUtils::Log("UI_PopUp_AccountChange_1 / Click_OK()");
    UIPopUpManager* ui = Screens();
    if (!ui) return;
    ui->Hide("UI_PopUp_AccountChange_0");
    ui->Hide("UI_PopUp_AccountChange_1");
    // Applies the server copy but does not move the title on; that waits for OK on the notice
    // shown next.
    if (UI_SocialLogin* s = SignIn()) s->Select_ServerData();
    ui->Show("UI_PopUp_AccountChange_2");
}

void UI_PopUp_AccountChange_1::Click_Cancel() {
    // Nothing has been applied yet, so closing this popup alone leaves the choice open.
    if (UIPopUpManager* ui = Screens()) ui->Hide("UI_PopUp_AccountChange_1");
}

void UI_PopUp_AccountChange_2::Awake() {
    titleui::BindClick(GetTransform(), "Panel/Button_OK", [this] { Click_OK(); });
}

void UI_PopUp_AccountChange_2::Click_OK() {
    GameUtils::Log("UI_PopUp_AccountChange_2 / Click_OK()");
    if (UIPopUpManager* ui = Screens()) ui->Hide("UI_PopUp_AccountChange_2");
    // Completes the server path: the server check is sent only now.
    if (UI_SocialLogin* s = SignIn()) s->NextStep();
}

void UI_PopUp_OverlapLogin::Awake() {
    if (auto* visible = GetComponent<UIPopUpVisible>()) visible->ShowCallback.AddListener([this] { ShowCallback(); });
    titleui::BindClick(GetTransform(), "Panel/Button_Close", [this] { Hide(); });
}

void UI_PopUp_OverlapLogin::ShowCallback() {
    MainCore* core = MainCore::Instance();
    // Runs as the screen appears, so the progress is already reset however the player then leaves.
    if (core && core->userSecureDataManager) core->userSecureDataManager->ResetAllData();
}

void UI_PopUp_OverlapLogin::Hide() { engine::Application::Quit(); }
