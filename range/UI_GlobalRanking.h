#pragma once
// The ranking screen; while its waiting panel (matchmaking) is up, the back key leaves it open.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace engine {
template <class T>
class FieldSet;
}

class UI_GlobalRanking : public engine::Component {
public:
    ~UI_GlobalRanking() override;
    static void Describe(engine::FieldSet<UI_GlobalRanking>& f);

    engine::Ref<engine::GameObject> UI_PopUp_Waiting;
};
