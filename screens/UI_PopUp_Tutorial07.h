#pragma once
// The note after the first stage's clear: it only closes.
#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
}

class UI_PopUp_Tutorial07 : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_PopUp_Tutorial07>& f);
    void Awake() override;
    // Hides the screen by its name.
    void Hide();
};
