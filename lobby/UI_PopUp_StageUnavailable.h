#pragma once
// The notice that a chosen stage cannot be loaded (its scene is missing or unreadable); the player stays
// in the lobby, nothing spent. OK closes it.
#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
}

class UI_PopUp_StageUnavailable : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_PopUp_StageUnavailable>& f);
    void Awake() override;
};
