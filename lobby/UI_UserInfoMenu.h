#pragma once
// The player profile screen "UI_UserInfoMenu": the nickname and the button that opens its dialog.
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/Text.h"

namespace engine {
template <class T>
class FieldSet;
}

class UI_UserInfoMenu : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_UserInfoMenu>& f);

    engine::Ref<engine::Text> Text_NickName;

    void Awake() override;
    void ShowCallback();
    void Click_Button_SetNickName();
    void Click_Button_Setting();
    void Click_Hide();
};
