#pragma once
// The gift offer after a mission ("UI_PopUp_GiftBonusCoin_Video", "UI_PopUp_GiftBonusDiamond_Video"): the
// lobby chapter's gift amount and a video button that asks for the rewarded video of its kind.
#include "core/GameDefine.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/Text.h"

namespace engine {
template <class T>
class FieldSet;
}

class UI_PopUp_Gift : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_PopUp_Gift>& f);

    GameDefine::BonusADsType type = GameDefine::BonusADsType::Coin;
    engine::Ref<engine::Text> text;

    void Awake() override;
    void ShowCallback();
    void HideCallback() {}
    // Asks for the video of a coin or diamond gift and closes the top screen; other kinds do nothing.
    void Click_Button_AD();
    void Click_Hide();
};
