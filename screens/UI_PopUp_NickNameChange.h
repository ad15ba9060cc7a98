#pragma once
// The nickname dialog "UI_PopUp_NickNameChange": a new name of 3 to 30 characters, registered with the
// game server at most once every seven days of the game clock. The server decides whether it is free.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/time/DateTime.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "net/DefineType.h"

namespace engine {
template <class T>
class FieldSet;
}

class UI_PopUp_NickNameChange : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_PopUp_NickNameChange>& f);
    static constexpr int kMinLength = 3, kMaxLength = 30;  // UTF-16 units, both accepted
    static constexpr int kLockDays = 7;

    engine::Ref<engine::InputField> inputField;
    engine::Ref<engine::Text> Text_NickName;
    engine::Ref<engine::GameObject> yesButton_On, yesButton_Off;
    engine::Ref<engine::GameObject> changeableDays;
    engine::Ref<engine::GameObject> nextChangeableDays;
    engine::Ref<engine::Text> nextChangeableDaysLocal;
    engine::Ref<engine::GameObject> alreadyName, shortNickname;
    engine::DateTime time;

    void Awake() override;
    void ShowCallback();
    void Click_YesButton();
    void Click_NoButton();
    void Protocol_RegistNickName_Complete(DefineType::ResponseCode code, const std::string& reply);

    // The name's length in UTF-16 units.
    static size_t Utf16Length(const std::string& utf8);

private:
    std::string sentName_;
};
