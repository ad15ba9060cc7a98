/*
 * Signs the player in, or lets a known device pass, and settles which progress is kept when an
 * account is re-linked or the local store is damaged. A first sign-in stores the account from the
 * reply and moves on. A re-link or a damaged store instead downloads the server copy, opens the
 * choice popup and waits for one of the Select methods. Until then the pending account, session
 * and server list sit in members, and nothing on the device changes. NextStep() ends the paths by
 * starting the server check.
 */
#include "net/UI_SocialLogin.h"

#include <nlohmann/json.hpp>

#include "core/GameSceneManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/core/Application.h"
#include "engine/log/EventLog.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "mission/CurrencyUtils.h"
#include "net/InstantDeviceID.h"
#include "net/PlatformServices.h"
#include "net/Protocols.h"
#include "net/SessionManager.h"
#include "net/StartMenu.h"
#include "net/TitlePanel.h"
#include "net/UI_PopUp_AccountChange.h"
#include "net/VelkErrorManager.h"

ENGINE_REGISTER_COMPONENT(UI_SocialLogin)
ENGINE_REGISTER_COMPONENT(UI_PopUp_GuestLogin)

namespace {
InstantDeviceID* Identity() {
    MainCore* core = MainCore::Instance();
    return core ? core->instantDeviceID : nullptr;
}
// -1 means that no re-link is under way, and it is also the answer when there is no identity
// object.
int32_t TemporaryUniqueID() {
    InstantDeviceID* id = Identity();
    return id ? id->temporaryUniqueID : -1;
}
void Place(const engine::Ref<engine::GameObject>& button, float x, bool shown) {
    engine::GameObject* go = button.Get();
    if (!go) return;
    go->SetActive(shown);
    if (auto* rect = go->GetComponent<engine::RectTransform>()) rect->anchoredPosition = {x, 0.0f};
}
// A progress value kept as a JSON list of base-1000 groups, in the short form; "0" when absent or unreadable.
std::string ShortCurrency(const std::optional<std::string>& stored) {
    if (!stored) return "0";
    // Parsing with exceptions off yields a value that is not an array on bad text, so the default
    // amount stays. For [500, 2], group 0 becomes 500 and group 1 becomes 2; groups beyond the
    // size of the amount are dropped, and an entry that is not an integer keeps its default.
    nlohmann::json j = nlohmann::json::parse(*stored, nullptr, false);
    CurrencyAmount amount = CurrencyUtils::GetDefaultCurrency();
    if (j.is_array()) {
        for (size_t i = 0; i < j.size() && i < amount.size(); ++i)
            if (j[i].is_number_integer()) amount[i] = j[i].get<int64_t>();
    }
    return CurrencyUtils::GetCountToString(amount);
}
}  // namespace

void UI_SocialLogin::Describe(engine::FieldSet<UI_SocialLogin>& f) {
    f.Field("Button_Google", &UI_SocialLogin::Button_Google)
        .Field("Button_GameCenter", &UI_SocialLogin::Button_GameCenter)
        .Field("Button_Facebook", &UI_SocialLogin::Button_Facebook)
        .Field("Button_Guest", &UI_SocialLogin::Button_Guest)
        .Field("Button_Back", &UI_SocialLogin::Button_Back);
}

void UI_SocialLogin::Awake() {
    // Takes the method as a pointer so that one lambda shape serves all the buttons. The empty
    // path binds the referenced object itself, and an unset reference is skipped.
    auto bind = [this](const engine::Ref<engine::GameObject>& button, void (UI_SocialLogin::*fn)()) {
        if (engine::GameObject* go = button.Get())
            titleui::BindClick(go->GetTransform(), "", [this, fn] { (this->*fn)(); });
    };
    bind(Button_Google, &UI_SocialLogin::Click_Login_Google);
    bind(Button_GameCenter, &UI_SocialLogin::Click_Login_GameCenter);
    bind(Button_Facebook, &UI_SocialLogin::Click_Login_Facebook);
    bind(Button_Guest, &UI_SocialLogin::Click_Login_Guest);
    bind(Button_Back, &UI_SocialLogin::Click_ButtonBack);
    const bool iPhone = engine::Application::Platform() == "IPhonePlayer";
    // Exactly one platform button is left active. Show() makes the same choice and places only
    // that one, so the other stays hidden.
    if (auto* go = Button_GameCenter.Get()) go->SetActive(iPhone);
    if (auto* go = Button_Google.Get()) go->SetActive(!iPhone);
    GetGameObject()->SetActive(false);
}

// A value left at 0 or more would make the next title scene lay out the re-link buttons for a
// player who is not re-linking.
void UI_SocialLogin::OnDestroy() {
    // A re-link sign-in ends with the title scene, however it ends.
    if (InstantDeviceID* id = Identity()) id->temporaryUniqueID = -1;
}

void UI_SocialLogin::Show() {
    GameUtils::Log("UI_SocialLogin / Show()");
    if (auto* go = Button_Back.Get()) go->SetActive(false);
    // A click from an earlier showing must not let a later reply pass the re-link test in
    // Protocol_CreateOrLogin_Complete().
    isClick_SocialLogin = false;
    InstantDeviceID* id = Identity();
    const int32_t temporary = TemporaryUniqueID();
    // A device with an account and no re-link needs no buttons. With id 7 and temporary -1 it goes
    // on from here; with id 7 and temporary 0, or with id 0, the panel is shown.
    if (id && id->GetUniqueID() >= 1 && temporary == -1) {
        MainCore* core = MainCore::Instance();
        UserSecureDataManager* progress = core ? core->userSecureDataManager : nullptr;
        // Progress that could not be read whole is worth replacing, so the server copy is offered
        // before the server check. The panel itself stays hidden on this path.
        if (progress && progress->Store().FoundDamaged()) {
            OfferServerCopy();
            return;
        }
        if (StartMenu* m = StartMenu::Instance()) m->Call_CheckVersion();
        return;
    }
    titleui::ShowPanel(*this);
    const bool iPhone = engine::Application::Platform() == "IPhonePlayer";
    const engine::Ref<engine::GameObject>& platformButton = iPhone ? Button_GameCenter : Button_Google;
    // A first sign-in shows three buttons in a row: the platform's at -250, Facebook at 0 and
    // guest at 250. Back is hidden, as there is no game to return to.
    if (temporary == -1) {
        Place(Button_Back, 0, false);
        Place(Button_Guest, 250, true);
        Place(platformButton, -250, true);
        Place(Button_Facebook, 0, true);
    } else {
        // A re-link shows two sign-in buttons at -128 and 128, with Back in its place. Guest is
        // left out, since the player is linking a social account.
        Place(Button_Back, 0, true);
        Place(Button_Guest, 0, false);
        Place(platformButton, -128, true);
        Place(Button_Facebook, 128, true);
    }
}

void UI_SocialLogin::Hide() { titleui::HidePanel(*this); }

void UI_SocialLogin::OfferServerCopy() {
    GameUtils::Log("UI_SocialLogin / OfferServerCopy()");
    MainCore* core = MainCore::Instance();
    InstantDeviceID* id = Identity();
    if (!core || !id || !core->userSecureDataManager) return;
    // Offered once a launch: a later title (a log-out, a re-link) signs in as ever.
    core->userSecureDataManager->Store().ForgetDamage();
    // Tells the download handler that this is not a re-link, which matters when the server has no
    // data.
    offeringServerCopy_ = true;
    // Fills in what a login reply supplies on a re-link, so SaveKeptAccount() writes the device's
    // own id and name back.
    userInfoForSocialLogin.UniqueID = id->GetUniqueID();
    userInfoForSocialLogin.NickName = id->GetNickName();
    // Either choice keeps the session the device has.
    sessionTypeForSocialLogin = core->sessionManager ? core->sessionManager->GetSessionType() : "";
    sessionIDForSocialLogin = core->sessionManager ? core->sessionManager->GetSessionID() : "";
    DownloadUserDataList_ForSelect();
}

void UI_SocialLogin::Click_Login_Guest() {
    GameUtils::Log("UI_SocialLogin / Click_Login_Guest()");
    // A guest sign-in must not count as a social click, or its reply could be taken for a re-link.
    // The popup, not this method, sends the request.
    isClick_SocialLogin = false;
    StartMenu* m = StartMenu::Instance();
    if (UI_PopUp_GuestLogin* guest = m ? m->uiPopUpGuestLogin.Get() : nullptr) guest->Show();
}

void UI_SocialLogin::Click_Login_Google() {
    GameUtils::Log("UI_SocialLogin / Click_Login_Google()");
    // Has to be set before the sign-in reply arrives: a re-link reply is acted on only while this
    // flag is true.
    isClick_SocialLogin = true;
    MainCore* core = MainCore::Instance();
    if (core && core->googlePlayManager) core->googlePlayManager->LogIn();
}

void UI_SocialLogin::Click_Login_Facebook() {
    GameUtils::Log("UI_SocialLogin / Click_Login_Facebook()");
    isClick_SocialLogin = true;
    MainCore* core = MainCore::Instance();
    if (core && core->facebookManager) core->facebookManager->LogIn();
}

void UI_SocialLogin::Click_Login_GameCenter() {
    GameUtils::Log("UI_SocialLogin / Click_Login_GameCenter()");
    isClick_SocialLogin = true;
    MainCore* core = MainCore::Instance();
    if (core && core->gameCenterManager) core->gameCenterManager->LogIn();
}

void UI_SocialLogin::Click_ButtonBack() {
    GameUtils::Log("UI_SocialLogin / Click_ButtonBack()");
    // Gives up the re-link; the account and session on the device have not been touched.
    if (InstantDeviceID* id = Identity()) id->temporaryUniqueID = -1;
    MainCore* core = MainCore::Instance();
    if (core && core->gameSceneManager) core->gameSceneManager->LoadScene("04_MainMenu");
}

// Signs in with the account now in the session, so the session must be stored before this call, as
// Click_GuestLogin() does. It is also what the retry dialog runs.
void UI_SocialLogin::CheckRegister() {
    GameUtils::Log("UI_SocialLogin / CheckRegister()");
    engine::Ref<UI_SocialLogin> self(this);
    Protocol_CreateOrLogin::Request([self](DefineType::ResponseCode rCode, const std::string& rDataStr) {
        if (UI_SocialLogin* s = self.Get()) s->Protocol_CreateOrLogin_Complete(rCode, rDataStr);
    });
}

void UI_SocialLogin::Protocol_CreateOrLogin_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr) {
    using RC = DefineType::ResponseCode;
    GameUtils::Log("UI_SocialLogin / Protocol_CreateOrLogin_Complete()");
    // Handled apart from the other failures because asking again would not help: it is logged, and
    // no retry is offered.
    if (rCode == RC::BanMember) {
        VelkErrorManager::SendLog(VelkErrorManager::ErrorTitle::LoginManager,
                                  "LoginManager / Protocol_CreateOrLogin_Complete / DefineType.ResponseCode.BanMember");
        return;
    }
    RES_CreateOrLogin res;
    if (rCode != RC::Success || !engine::json::Read(rDataStr, res)) {
        // The player would be left on the panel with nothing to do: offer the sign-in again.
        engine::EventLog::Emit("title_unexpected_reply", {{"protocol", "Protocol_CreateOrLogin"}, {"rCode", int(rCode)}},
                               "sign-in answered " + std::to_string(int(rCode)) + ": offered again");
        engine::Ref<UI_SocialLogin> self(this);
        titleui::OfferRetry([self] {
            if (UI_SocialLogin* s = self.Get()) s->CheckRegister();
        });
        return;
    }
    InstantDeviceID* id = Identity();
    if (!id) return;
    const int32_t userID = id->GetUniqueID();
    const int32_t temporary = id->temporaryUniqueID;
    // First sign-in: the device has no account yet, so the one in the reply is stored at once and
    // there is no progress to choose between.
    if (userID == 0 && temporary == -1) {
        id->SetUniqueID(res.UserInfoData.UniqueID);
        id->SetNickName(res.UserInfoData.NickName);
        engine::EventLog::Emit("signed_in",
                               {{"userID", res.UserInfoData.UniqueID}, {"nickName", res.UserInfoData.NickName}},
                               "signed in as " + res.UserInfoData.NickName);
        NextStep();
        return;
    }
    // A re-link needs an existing account, a temporary id of 0 or more and a social click. With id
    // 7 and temporary -1 the reply changes nothing.
    if (userID >= 1 && temporary >= 0 && isClick_SocialLogin) {
        // Cleared at once so that a repeated reply does not start a second download.
        isClick_SocialLogin = false;
        // Only held for now: the device keeps its old account until the player chooses, which is
        // what lets Cancel leave it alone.
        userInfoForSocialLogin = res.UserInfoData;
        DownloadUserDataList_ForSelect();
    }
}

void UI_SocialLogin::DownloadUserDataList_ForSelect() {
    GameUtils::Log("UI_SocialLogin / DownloadUserDataList_ForSelect()");
    InstantDeviceID* id = Identity();
    engine::Ref<UI_SocialLogin> self(this);
    Protocol_DownloadUserData::Request(
        [self](DefineType::ResponseCode rCode, const std::string& rDataStr) {
            if (UI_SocialLogin* s = self.Get()) s->Protocol_DownloadUserData_Complete(rCode, rDataStr);
        },
        id ? id->GetUniqueID() : 0);
}

void UI_SocialLogin::Protocol_DownloadUserData_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr) {
    RES_DownloadUserData res;
    // A failure returns before offeringServerCopy_ is cleared, so the retried download still knows
    // why it was asked for.
    if (rCode != DefineType::ResponseCode::Success || !engine::json::Read(rDataStr, res)) {
        engine::EventLog::Emit("title_unexpected_reply",
                               {{"protocol", "Protocol_DownloadUserData"}, {"rCode", int(rCode)}},
                               "download answered " + std::to_string(int(rCode)) + ": offered again");
        engine::Ref<UI_SocialLogin> self(this);
        titleui::OfferRetry([self] {
            if (UI_SocialLogin* s = self.Get()) s->DownloadUserDataList_ForSelect();
        });
        return;
    }
    // Kept in a member because Select_ServerData() needs the list later, after the popups have
    // been answered.
    serverData = res.userDataList;
    // Only the offer after damage skips the choice on an empty list. A re-link with an empty list
    // still shows it, with level 1 and both currencies 0 on the server side.
    if (offeringServerCopy_ && serverData.empty()) {
        // Nothing was ever uploaded: there is nothing to choose.
        offeringServerCopy_ = false;
        NextStep();
        return;
    }
    offeringServerCopy_ = false;
    // A key that is missing gives nullopt, while a key listed without data gives an empty string.
    // The level default of 1 therefore applies to a missing key only.
    auto find = [this](const std::string& key) -> std::optional<std::string> {
        for (const auto& e : serverData)
            if (e.key == key) return e.data.value_or("");
        return std::nullopt;
    };
    const std::string aLevel = find("UserLevel").value_or("1");
    const std::string aCoin = ShortCurrency(find("UserCoin"));
    const std::string aDiamond = ShortCurrency(find("UserDiamond"));
    MainCore* core = MainCore::Instance();
    UserSecureDataManager* progress = core ? core->userSecureDataManager : nullptr;
    const std::string bLevel = progress ? std::to_string(progress->GetUserLevel()) : "1";
    const std::string bCoin = progress ? CurrencyUtils::GetCountToString(progress->GetCoin()) : "0";
    const std::string bDiamond = progress ? CurrencyUtils::GetCountToString(progress->GetDiamond()) : "0";
    UIPopUpManager* ui = core ? core->uiPopUpManager : nullptr;
    if (auto* choice = ui ? ui->ShowAndGet<UI_PopUp_AccountChange_0>("UI_PopUp_AccountChange_0") : nullptr)
        choice->SetData(aLevel, aCoin, aDiamond, bLevel, bCoin, bDiamond);
}

// Makes the pending account the device's own, id and name first and then the session. The four
// pending values must be filled in beforehand, as they are written without a check.
// Select_Cancel() leaves this call out, and so keeps the old account.
void UI_SocialLogin::SaveKeptAccount() {
    MainCore* core = MainCore::Instance();
    if (InstantDeviceID* id = Identity()) {
        id->SetUniqueID(userInfoForSocialLogin.UniqueID);
        id->SetNickName(userInfoForSocialLogin.NickName);
    }
    if (core && core->sessionManager) {
        core->sessionManager->SetSessionType(sessionTypeForSocialLogin);
        core->sessionManager->SetSessionID(sessionIDForSocialLogin);
    }
}

// Replaces the device's progress with the downloaded list. Unlike the other two Select methods it
// does not call NextStep(), because the notice popup does so on OK.
void UI_SocialLogin::Select_ServerData() {
    GameUtils::Log("Select_ServerData()");
    SaveKeptAccount();
    MainCore* core = MainCore::Instance();
    UserSecureDataManager* progress = core ? core->userSecureDataManager : nullptr;
    if (!progress) return;
    // Comes before the copy so that a key absent from the server's list does not keep its device
    // value.
    progress->ResetAllData();
    // Every key written is marked changed, so the next upload carries the restored copy.
    for (const auto& e : serverData) progress->SetData(e.key, e.data.value_or(""));
}

// Leaves the progress as it is and changes the account alone, so the device's progress carries on
// under the pending account.
void UI_SocialLogin::Select_ClientData() {
    GameUtils::Log("Select_ClientData()");
    SaveKeptAccount();
    serverData.clear();
    NextStep();
}

// Drops the download without saving the pending account; the title goes on with the id, session
// and progress the device already had.
void UI_SocialLogin::Select_Cancel() {
    GameUtils::Log("Select_Cancel()");
    serverData.clear();
    NextStep();
}

void UI_SocialLogin::NextStep() {
    GameUtils::Log("UI_SocialLogin / NextStep()");
    if (StartMenu* m = StartMenu::Instance()) m->Call_CheckVersion();
    // Works even if the panel was not shown, as after a damaged store: HidePanel() closes a
    // registry entry only if it is this object's.
    Hide();
}

void UI_PopUp_GuestLogin::Awake() {
    titleui::BindClick(GetTransform(), "Panel/Button_GuestLogin", [this] { Click_GuestLogin(); });
    titleui::BindClick(GetTransform(), "Panel/Button_Close", [this] { Hide(); });
    GetGameObject()->SetActive(false);
}

void UI_PopUp_GuestLogin::Show() { titleui::ShowPanel(*this); }
void UI_PopUp_GuestLogin::Hide() { titleui::HidePanel(*this); }

void UI_PopUp_GuestLogin::Click_GuestLogin() {
    GameUtils::Log("UI_PopUp_GuestLogin / Click_GuestLogin()");
    MainCore* core = MainCore::Instance();
    if (core && core->sessionManager) {
        // Both values are stored before CheckRegister() below, so the request goes out as a guest
        // and not with the id of an earlier social session.
        core->sessionManager->SetSessionID("");
        core->sessionManager->SetSessionType("Guest");
    }
    Hide();
    StartMenu* m = StartMenu::Instance();
    // The reply is handled by the sign-in panel, so this popup can be hidden before the request is
    // sent.
    if (UI_SocialLogin* login = m ? m->uiSocialLogin.Get() : nullptr) login->CheckRegister();
}
