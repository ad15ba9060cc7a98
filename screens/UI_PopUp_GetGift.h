#pragma once
// The reward notice of a watched video ("UI_PopUp_GetGiftCoin", "...Diamond", "...Energy",
// "...BattleEnergy"): its kind's localized entry with the amount in "{0}" (the lobby chapter's gift
// amount, or 1 for energy); a kind without an entry leaves the template's text.
#include "core/GameDefine.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/Text.h"

namespace engine {
template <class T>
class FieldSet;
}

class UI_PopUp_GetGift : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_PopUp_GetGift>& f);

    GameDefine::BonusADsType type = GameDefine::BonusADsType::Coin;
    engine::Ref<engine::Text> text1;

    void Awake() override;
    void ShowCallback();
    void HideCallback() {}
    // Closes the top screen.
    void Click_Hide();
    // The screen name of the kind.
    std::string ScreenName() const;
};
