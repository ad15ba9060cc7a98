#pragma once
// The rig's travel along a waypoint path: what the loader hands it (the travel itself is a later step).
#include "core/GameDefine.h"
#include "engine/object/Component.h"

namespace engine {
class Animator;
template <class T>
class FieldSet;
}  // namespace engine

class PlayerMoveController : public engine::Component {
  public:
    static void Describe(engine::FieldSet<PlayerMoveController>& f);

    engine::Ref<engine::GameObject> currentNavMove;
    engine::Ref<engine::GameObject> navMeshAgent;
    engine::Ref<engine::Animator> animator;
    GameDefine::PlayerMoveType playerMoveType = GameDefine::PlayerMoveType::None;
    bool initialised = false;

    void Init();
};
