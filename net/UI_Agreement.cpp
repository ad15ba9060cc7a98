/*
 * Asks for consent to the terms and the privacy statement, or passes straight on to sign-in when
 * no consent is needed. Show() decides which, from the game language and a stored preference. Two
 * toggles feed the plain start button, while the other start button agrees to everything at once;
 * both end in Agree(), which stores the consent and calls the title root's next step.
 */
#include "net/UI_Agreement.h"

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/CoreServices.h"
#include "core/data/LocalizationDataManager.h"
#include "engine/config/Settings.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/platform/SignIn.h"
#include "engine/storage/PreferenceStore.h"
#include "net/StartMenu.h"
#include "net/TitlePanel.h"

ENGINE_REGISTER_COMPONENT(UI_Agreement)

void UI_Agreement::Describe(engine::FieldSet<UI_Agreement>& f) {
    f.Field("tosLink", &UI_Agreement::tosLink)
        .Field("ppLink", &UI_Agreement::ppLink)
        .Field("tosLink_kr", &UI_Agreement::tosLink_kr)
        .Field("ppLink_kr", &UI_Agreement::ppLink_kr)
        .Field("UserAgreement_CheckBox_Yes", &UI_Agreement::UserAgreement_CheckBox_Yes)
        .Field("PrivacyStatement_CheckBox_Yes", &UI_Agreement::PrivacyStatement_CheckBox_Yes);
}

void UI_Agreement::Awake() {
    engine::Transform& t = GetTransform();
    titleui::BindClick(t, "Panel/Button_UserAgreement", [this] { Click_UserAgreement(); });
    titleui::BindClick(t, "Panel/Button_PrivacyStatement", [this] { Click_PrivacyStatement(); });
    titleui::BindClick(t, "Panel/Button_Start", [this] { Click_Start(); });
    titleui::BindClick(t, "Panel/Button_All_Start", [this] { Click_All_Start(); });
    titleui::BindClick(t, "Panel/Button_ViewAll_TOS", [this] { Click_ViewAll_TOS(); });
    titleui::BindClick(t, "Panel/Button_ViewAll_PP", [this] { Click_ViewAll_PP(); });
    IsAgreeUserAgreement = false;
    IsAgreePrivacyStatement = false;
    if (auto* go = UserAgreement_CheckBox_Yes.Get()) go->SetActive(false);
    if (auto* go = PrivacyStatement_CheckBox_Yes.Get()) go->SetActive(false);
    GetGameObject()->SetActive(false);
}

void UI_Agreement::Show() {
    MainCore* core = MainCore::Instance();
    // Without a localization manager the language is empty, which counts as not Korean and skips
    // the panel.
    const std::string language =
        core && core->localizationDataManager ? core->localizationDataManager->language : std::string();
    // Skipping stores nothing, so a player who passes here in another language is still asked if
    // the game later runs in Korean.
    if (language != "Korean" || coreservices::Preferences(this).GetInt(kAgreementKey, 0) != 0) {
        if (StartMenu* m = StartMenu::Instance()) m->Call_SocialLogin();
        return;
    }
    titleui::ShowPanel(*this);
}

void UI_Agreement::Hide() { titleui::HidePanel(*this); }

void UI_Agreement::Click_UserAgreement() {
    IsAgreeUserAgreement = !IsAgreeUserAgreement;
    if (auto* go = UserAgreement_CheckBox_Yes.Get()) go->SetActive(IsAgreeUserAgreement);
}

void UI_Agreement::Click_PrivacyStatement() {
    IsAgreePrivacyStatement = !IsAgreePrivacyStatement;
    if (auto* go = PrivacyStatement_CheckBox_Yes.Get()) go->SetActive(IsAgreePrivacyStatement);
}

void UI_Agreement::Click_Start() {
    // With one box or none ticked the click does nothing and the panel stays.
    if (IsAgreeUserAgreement && IsAgreePrivacyStatement) Agree();
}

// Does not look at the two boxes and leaves their flags as they are.
void UI_Agreement::Click_All_Start() { Agree(); }

void UI_Agreement::Agree() {
    // Stored before the flow moves on, so the next Show() finds 1 and skips the panel.
    coreservices::Preferences(this).SetInt(kAgreementKey, 1);
    Hide();
    if (StartMenu* m = StartMenu::Instance()) m->Call_SocialLogin();
}

void UI_Agreement::Click_ViewAll_TOS() {
    // The setting takes precedence; the link stored on the component is the fallback.
    engine::Links::Open(engine::Settings::Get("title.tosLinkKr", tosLink_kr));
}

void UI_Agreement::Click_ViewAll_PP() {
    engine::Links::Open(engine::Settings::Get("title.ppLinkKr", ppLink_kr));
}
