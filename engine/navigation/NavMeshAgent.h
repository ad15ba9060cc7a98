#pragma once
// A walker on the navigation surface. There is no baked mesh here: the agent goes straight to its
// destination at `speed` world units per second of its object's time (the scaled frame step times the
// local clock that applies to it), so slow motion and pause reach it without its owner's help.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;

class NavMeshAgent : public Component {
public:
    static void Describe(FieldSet<NavMeshAgent>& f);

    float speed = 3.5f;
    // Turns the object towards where it is heading.
    bool updateRotation = true;
    bool isStopped = false;

    // Moves towards `target` by at most one frame's travel; true once the object stands on it.
    bool StepTowards(const glm::vec3& target);

private:
    glm::vec3 lastHeading_{0.0f};
    glm::quat lastRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
