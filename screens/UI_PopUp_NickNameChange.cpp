/*
 * Lets the player change their nickname, subject to a waiting period and to the server's approval.
 * ShowCallback compares the game time with a stored unlock time and presents either the editable
 * or the locked layout. Click_YesButton checks the length, remembers the name in sentName_ and
 * sends it; nothing is saved until Protocol_RegistNickName_Complete gets a success code. That
 * handler then stores the new lock and name, closes the dialog and refreshes the profile and the
 * top menu.
 */
#include "screens/UI_PopUp_NickNameChange.h"

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "core/ui/UIPopUpVisible.h"
#include "engine/data/Format.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "lobby/UI_TopMenu.h"
#include "lobby/UI_UserInfoMenu.h"
#include "net/InstantDeviceID.h"
#include "net/Protocols.h"
#include "net/TitlePanel.h"
#include "screens/ScreenHelpers.h"

ENGINE_REGISTER_COMPONENT(UI_PopUp_NickNameChange)

void UI_PopUp_NickNameChange::Describe(engine::FieldSet<UI_PopUp_NickNameChange>& f) {
    f.Field("inputField", &UI_PopUp_NickNameChange::inputField)
        .Field("Text_NickName", &UI_PopUp_NickNameChange::Text_NickName)
        .Field("yesButton_On", &UI_PopUp_NickNameChange::yesButton_On)
        .Field("yesButton_Off", &UI_PopUp_NickNameChange::yesButton_Off)
        .Field("changeableDays", &UI_PopUp_NickNameChange::changeableDays)
        .Field("nextChangeableDays", &UI_PopUp_NickNameChange::nextChangeableDays)
        .Field("nextChangeableDaysLocal", &UI_PopUp_NickNameChange::nextChangeableDaysLocal)
        .Field("alreadyName", &UI_PopUp_NickNameChange::alreadyName)
        .Field("shortNickname", &UI_PopUp_NickNameChange::shortNickname);
}

namespace {
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* o = go.Get()) o->SetActive(shown);
}
// Falls back to an empty name while the core or its device component is absent.
std::string CurrentNickName() {
    MainCore* core = MainCore::Instance();
    return core && core->instantDeviceID ? core->instantDeviceID->GetNickName() : std::string();
}
}  // namespace

// Counts UTF-16 units, not bytes, so the limits treat a two-byte letter as one. "aé" plus one
// four-byte emoji is 7 bytes and gives 1 + 1 + 2 = 4.
size_t UI_PopUp_NickNameChange::Utf16Length(const std::string& utf8) {
    size_t units = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        units += c >= 0xF0 ? 2 : 1;        // four-byte sequences are surrogate pairs
    }
    return units;
}

void UI_PopUp_NickNameChange::Awake() {
    if (auto* visible = GetComponent<UIPopUpVisible>()) visible->ShowCallback.AddListener([this] { ShowCallback(); });
    titleui::BindClick(GetTransform(), "Panel/Button_Yes_On", [this] { Click_YesButton(); });
    titleui::BindClick(GetTransform(), "Panel/Button_No", [this] { Click_NoButton(); });
}

void UI_PopUp_NickNameChange::ShowCallback() {
    if (engine::InputField* input = inputField.Get()) input->SetText(CurrentNickName());
    SetShown(alreadyName, false);
    SetShown(shortNickname, false);
    MainCore* core = MainCore::Instance();
    // Holds the end of the lock, not the moment of the change; 0 means no lock was stored.
    const int64_t t = core && core->userSecureDataManager ? core->userSecureDataManager->GetNicknameChangeTime() : 0;
    const engine::DateTime now = GameUtils::GetGameTime();
    // The lock is still in force at exactly t and ends one tick later.
    const bool changeable = t == 0 || now.Ticks() > t;
    if (engine::InputField* input = inputField.Get()) {
        input->SetInteractable(changeable);
        input->DeactivateInputField();
    }
    SetShown(yesButton_On, changeable);
    SetShown(changeableDays, changeable);
    SetShown(yesButton_Off, !changeable);
    SetShown(nextChangeableDays, !changeable);
    if (changeable) {
        GameUtils::Log("Changeable");
        return;
    }
    GameUtils::Log("Can't Change");
    const auto [days, hours] = GameUtils::GetCompareTime(engine::DateTime::FromTicks(t));
    if (engine::Text* text = nextChangeableDaysLocal.Get())
        text->SetText(engine::Format(screenhelpers::Localized("UI_PopUp_NickNameChange_NextChangeable"), days, hours));
}

void UI_PopUp_NickNameChange::Click_YesButton() {
    SetShown(alreadyName, false);
    SetShown(shortNickname, false);
    // The label is preferred, then the input field; with neither the name is empty.
    const std::string name = Text_NickName ? Text_NickName->GetText()
                             : inputField  ? inputField->GetText()
                                           : std::string();
    const size_t length = Utf16Length(name);
    // Both limits share one notice, so a name that is too long also shows shortNickname.
    if (length < kMinLength || length > kMaxLength) {
        GameUtils::Log("Too Short");
        SetShown(shortNickname, true);
        return;
    }
    GameUtils::Log("Nickname Changed");
    // Kept because the completion handler ignores the reply text and needs the name that was sent.
    sentName_ = name;
    // The answer may come after the dialog is destroyed; the captured reference turns that case
    // into a no-op.
    Protocol_RegistNickName::Request(
        [self = engine::Ref<UI_PopUp_NickNameChange>(this)](DefineType::ResponseCode code, const std::string& reply) {
            if (self) self->Protocol_RegistNickName_Complete(code, reply);
        },
        name);
}

void UI_PopUp_NickNameChange::Click_NoButton() {
    MainCore* core = MainCore::Instance();
    if (core && core->uiPopUpManager) core->uiPopUpManager->Hide();
}

void UI_PopUp_NickNameChange::Protocol_RegistNickName_Complete(DefineType::ResponseCode code, const std::string&) {
    using RC = DefineType::ResponseCode;
    // A refused name leaves the dialog open and puts the current name back into the field.
    if (code == RC::AlreadyUser) {
        SetShown(alreadyName, true);
        SetShown(shortNickname, false);
        if (engine::InputField* input = inputField.Get()) input->SetText(CurrentNickName());
        return;
    }
    // Any other failure stores nothing and leaves the dialog as it is.
    if (code != RC::Success) return;
    MainCore* core = MainCore::Instance();
    // The lock runs from the game time at which the reply is handled, not from the click.
    time = GameUtils::GetGameTime().AddTicks(kLockDays * engine::DateTime::TicksPerDay);
    if (core && core->userSecureDataManager) core->userSecureDataManager->SetNicknameChangeTime(time.Ticks());
    if (core && core->instantDeviceID) core->instantDeviceID->SetNickName(sentName_);
    SetShown(shortNickname, false);
    // Closed by name, since another screen may have opened on top while the request was under way.
    screenhelpers::Hide("UI_PopUp_NickNameChange");
    UIPopUpManager* ui = core ? core->uiPopUpManager : nullptr;
    if (UI_UserInfoMenu* profile = ui ? ui->Get<UI_UserInfoMenu>("UI_UserInfoMenu") : nullptr)
        if (engine::Text* t = profile->Text_NickName.Get()) t->SetText(sentName_);
    UI_TopMenu::RefreshAll();
}
