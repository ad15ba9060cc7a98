#pragma once
// A two-bone arm solver: aims the hand of the arm it sits on at a target transform while switched on.
#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
}

class LimbSolver : public engine::Component {
  public:
    static void Describe(engine::FieldSet<LimbSolver>& f);
    engine::Ref<engine::Transform> target;
};
