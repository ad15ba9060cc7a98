#pragma once
// The aim solver of a character model: it turns the upper body towards what its aim controller's
// target marks. Nothing is posed headless; the solver keeps its switch (the component's enabled flag)
// and the controller its target, which the game sets and checks read.
#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
class Transform;

class AimSolver : public Component {
public:
    static void Describe(FieldSet<AimSolver>& f);
    float weight = 1.0f;
};

// Blends the aim solver in and out and holds the point it aims at.
class AimController : public Component {
public:
    static void Describe(FieldSet<AimController>& f);
    Ref<Transform> target;
    float weight = 1.0f;
};

}  // namespace engine
