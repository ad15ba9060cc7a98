#pragma once
// The lobby's 3D weapon display; the lobby screens drive it.
#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
template <class T>
class FieldSet;
}

class Weapon3DManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> weapon3D;

    static void Describe(engine::FieldSet<Weapon3DManager>& f);
};
