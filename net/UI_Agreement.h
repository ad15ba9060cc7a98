/*
 * Declares a panel whose consent outlives the session through one preference key, while its two
 * ticks last only as long as the component.
 */
#pragma once
// The terms consent panel of the title scene: shown on Korean devices until the player has agreed once.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
template <class T>
class FieldSet;
}

class UI_Agreement : public engine::Component {
public:
    // Missing or 0 means not agreed; Agree() writes 1.
    static constexpr const char* kAgreementKey = "IsAgreement";
    static void Describe(engine::FieldSet<UI_Agreement>& f);

    std::string tosLink;
    std::string ppLink;
    std::string tosLink_kr;
    std::string ppLink_kr;
    // Tick marks, switched on and off along with the two flags below.
    engine::Ref<engine::GameObject> UserAgreement_CheckBox_Yes;
    engine::Ref<engine::GameObject> PrivacyStatement_CheckBox_Yes;
    bool IsAgreeUserAgreement = false;
    bool IsAgreePrivacyStatement = false;

    void Awake() override;

    void Show();
    void Hide();
    void Click_UserAgreement();
    void Click_PrivacyStatement();
    void Click_Start();
    void Click_All_Start();
    void Click_ViewAll_TOS();
    void Click_ViewAll_PP();

private:
    // Common end of both start buttons.
    void Agree();
};
