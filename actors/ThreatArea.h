#pragma once
// A trigger zone of a mission scene (its object is named "ThreatArea", which the shot and scope rays
// pass through): a civilian whose body enters it screams and runs away. Other kinds are left alone; a
// civilian already running or dead screams again, and its mover refuses the second run-away.
#include <string>

#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
class Collider;
}  // namespace engine

class ThreatArea : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

// Gives its object and everything below it one tag when the scene starts.
class SetTags : public engine::Component {
public:
    static void Describe(engine::FieldSet<SetTags>& f);
    std::string tagName;
    void Start() override;
};
