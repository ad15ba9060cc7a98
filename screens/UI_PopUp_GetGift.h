#pragma once
// The reward notice of a watched video ("UI_PopUp_GetGiftCoin", "...Diamond", "...Energy",
// "...BattleEnergy"): its localized text with the amount in "{0}" (the gift amount, or 1 for energy).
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
    void Click_OK();
    // The screen name of the kind.
    std::string ScreenName() const;
};
