#pragma once
// The account choice of a re-link sign-in (server copy A or device copy B, a confirmation, a notice) and
// the duplicate-login screen.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/time/Disposable.h"

namespace engine {
template <class T>
class FieldSet;
class Text;
}  // namespace engine

class UI_PopUp_AccountChange_0 : public engine::Component {
public:
    enum class SelectType { None = 0, Server = 1, Client = 2 };
    static void Describe(engine::FieldSet<UI_PopUp_AccountChange_0>& f);

    engine::Ref<engine::Text> a_Level, a_Coin, a_Diamond;
    engine::Ref<engine::GameObject> a_Select, a_Inactive;
    engine::Ref<engine::Text> b_Level, b_Coin, b_Diamond;
    engine::Ref<engine::GameObject> b_Select, b_Inactive;
    SelectType currentSelectType = SelectType::None;

    void Awake() override;
    void OnDestroy() override;
    void ShowCallback();
    void SetData(const std::string& aLevel, const std::string& aCoin, const std::string& aDiamond,
                 const std::string& bLevel, const std::string& bCoin, const std::string& bDiamond);
    void Click_Select_A();
    void Click_Select_B();
    void Click_OK();
    void Click_Cancel();

private:
    engine::Disposable cancelTimer_;
};

class UI_PopUp_AccountChange_1 : public engine::Component {
public:
    void Awake() override;
    void Click_OK();
    void Click_Cancel();
};

class UI_PopUp_AccountChange_2 : public engine::Component {
public:
    void Awake() override;
    void Click_OK();
};

class UI_PopUp_OverlapLogin : public engine::Component {
public:
    void Awake() override;
    void ShowCallback();
    // Quits: the account is in use on another device.
    void Hide();
};
