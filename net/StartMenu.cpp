/*
 * Drives the title scene from consent through sign-in to the server check, and from its reply to
 * the ban popup, an update panel or the main menu. The steps are not run in one loop: each panel
 * finds the root through Instance() and calls the next step when it is done or has nothing to ask.
 * The server reply and the retry come back later, so both hold an engine::Ref and look the menu up
 * again before using it.
 */
#include "net/StartMenu.h"

#include "core/GameSceneManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/log/EventLog.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "net/AppEventManager.h"
#include "net/ProtocolRecords.h"
#include "net/Protocols.h"
#include "net/TitlePanel.h"
#include "net/UI_Agreement.h"
#include "net/UI_SocialLogin.h"
#include "net/UI_VersionCheck.h"

ENGINE_REGISTER_COMPONENT(StartMenu)

namespace {
engine::Ref<StartMenu> g_title;
}

void StartMenu::Describe(engine::FieldSet<StartMenu>& f) {
    f.Field("uiAgreement", &StartMenu::uiAgreement)
        .Field("uiSocialLogin", &StartMenu::uiSocialLogin)
        .Field("uiVersionCheck_Force", &StartMenu::uiVersionCheck_Force)
        .Field("uiVersionCheck_Recommend", &StartMenu::uiVersionCheck_Recommend)
        .Field("uiPopUpGuestLogin", &StartMenu::uiPopUpGuestLogin);
}

StartMenu* StartMenu::Instance() { return g_title.Get(); }

void StartMenu::Awake() {
    // A live root keeps its place; one that is already being destroyed may be replaced.
    if (g_title && !g_title->IsDestroying()) return;
    // The lookup goes by object name, so the StartMenu registered is the one on the object found,
    // which need not be this one if names repeat.
    engine::GameObject* go = engine::GameObject::Find(GetGameObject()->Name());
    StartMenu* root = go ? go->GetComponent<StartMenu>() : nullptr;
    if (!root) {
        GameUtils::Log("StartMenu Instance Null");
        return;
    }
    g_title = root;
}

void StartMenu::OnDestroy() {
    // Another root may have registered by now, and clearing without this test would erase it.
    if (g_title.Get() == this) g_title.Reset();
}

void StartMenu::ManagedStart() {
    GameUtils::Log("StartMenu / ManagedStart ()");
    engine::EventLog::Emit("managed_start", {{"root", "StartMenu"}}, "title scene started");
    // When neither panel needs the player, this call runs on through sign-in and sends the server
    // check before the event below is logged.
    Call_Agreement();
    MainCore* core = MainCore::Instance();
    if (core && core->appEventManager)
        core->appEventManager->LogEvent_FIRST_TIME_FLOW(AppEventManager::FirstTimeFlowType::StartMenu);
}

void StartMenu::Call_Agreement() {
    if (UI_Agreement* a = uiAgreement.Get()) a->Show();
    else Call_SocialLogin();
}

void StartMenu::Call_SocialLogin() {
    if (UI_SocialLogin* s = uiSocialLogin.Get()) s->Show();
}

void StartMenu::Call_CheckVersion() {
    GameUtils::Log("Call_CheckVersion ()");
    engine::Ref<StartMenu> self(this);
    Protocol_ServerCheck::Request([self](DefineType::ResponseCode rCode, const std::string& rDataStr) {
        if (StartMenu* m = self.Get()) m->Protocol_ServerCheck_Complete(rCode, rDataStr);
    });
}

void StartMenu::Protocol_ServerCheck_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr) {
    using RC = DefineType::ResponseCode;
    RES_ServerCheck res;
    // Read before the code is tested because the ban branch uses the record too: a ban with an
    // unreadable body still shows its popup, with empty comments.
    const bool readable = engine::json::Read(rDataStr, res);
    // Must precede the general test below, where a ban would count as a failed reply and be
    // offered again.
    if (rCode == RC::BanMember) {
        GameUtils::Log("BanMember");
        MainCore* core = MainCore::Instance();
        UIPopUpManager* ui = core ? core->uiPopUpManager : nullptr;
        UI_PopUp_AccountHalt* halt = ui ? ui->ShowAndGet<UI_PopUp_AccountHalt>("UI_PopUp_AccountHalt") : nullptr;
        if (halt) halt->SetComments(readable ? res.banComments : "");
        return;
    }
    if (rCode != RC::Success || !readable) {
        // A reply the title cannot use would leave the player stuck here: offer the check again.
        engine::EventLog::Emit("title_unexpected_reply", {{"protocol", "Protocol_ServerCheck"}, {"rCode", int(rCode)}},
                               "server check answered " + std::to_string(int(rCode)) + ": offered again");
        engine::Ref<StartMenu> self(this);
        titleui::OfferRetry([self] {
            if (StartMenu* m = self.Get()) m->Call_CheckVersion();
        });
        return;
    }
    // IsUpdate outranks UpdateType: with IsUpdate false, even UpdateType 2 goes to the main menu.
    if (!res.IsUpdate) {
        Call_MainMenu();
        return;
    }
    // For 2 and 1 the flow rests with the panel shown, as neither branch loads the menu. Other
    // values, such as 0 or 3, enter the menu although IsUpdate is set.
    if (res.UpdateType == 2) {
        GameUtils::Log("Force Update");
        if (UI_VersionCheck* v = uiVersionCheck_Force.Get()) v->Show();
    } else if (res.UpdateType == 1) {
        GameUtils::Log("Recommended Update");
        if (UI_VersionCheck* v = uiVersionCheck_Recommend.Get()) v->Show();
    } else {
        GameUtils::Log("Need Not Update");
        Call_MainMenu();
    }
}

void StartMenu::Call_MainMenu() {
    MainCore* core = MainCore::Instance();
    if (core && core->gameSceneManager) core->gameSceneManager->LoadScene("04_MainMenu");
}
