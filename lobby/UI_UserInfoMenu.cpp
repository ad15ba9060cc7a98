#include "lobby/UI_UserInfoMenu.h"

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/ui/UIPopUpVisible.h"
#include "engine/object/ComponentRegistry.h"
#include "net/InstantDeviceID.h"
#include "net/TitlePanel.h"
#include "screens/ScreenHelpers.h"

ENGINE_REGISTER_COMPONENT(UI_UserInfoMenu)

void UI_UserInfoMenu::Describe(engine::FieldSet<UI_UserInfoMenu>& f) {
    f.Field("Text_NickName", &UI_UserInfoMenu::Text_NickName);
}

void UI_UserInfoMenu::Awake() {
    if (auto* visible = GetComponent<UIPopUpVisible>()) visible->ShowCallback.AddListener([this] { ShowCallback(); });
    titleui::BindClick(GetTransform(), "Panel/Button_SetNickName", [this] { Click_Button_SetNickName(); });
    titleui::BindClick(GetTransform(), "Panel/Button_Setting", [this] { Click_Button_Setting(); });
    titleui::BindClick(GetTransform(), "Panel/Button_Close", [this] { Click_Hide(); });
}

void UI_UserInfoMenu::ShowCallback() {
    MainCore* core = MainCore::Instance();
    if (engine::Text* t = Text_NickName.Get())
        t->SetText(core && core->instantDeviceID ? core->instantDeviceID->GetNickName() : std::string());
}

void UI_UserInfoMenu::Click_Button_SetNickName() {
    GameUtils::Log("UI_UserInfoMenu / Click_Button_SetNickName ()");
    screenhelpers::Show("UI_PopUp_NickNameChange");
}

void UI_UserInfoMenu::Click_Button_Setting() { screenhelpers::Show("UI_SettingMenu"); }

void UI_UserInfoMenu::Click_Hide() { screenhelpers::Hide("UI_UserInfoMenu"); }
