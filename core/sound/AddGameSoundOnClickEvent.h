#pragma once
// Plays a named sound effect whenever the button on the same object is clicked.
#include <string>

#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
}

class AddGameSoundOnClickEvent : public engine::Component {
public:
    std::string gameSoundName = "SoundEffect_Button_Common";

    void OnEnable() override;

    static void Describe(engine::FieldSet<AddGameSoundOnClickEvent>& f);
};
