#pragma once
// The hook on the rig's firing spot that binds the placed rig (the spot's first child) to its mission.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/GameDefine.h"
#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
}

class Player_Loader : public engine::Component {
  public:
    static void Describe(engine::FieldSet<Player_Loader>& f);

    glm::vec3 playerBulletController_BulletCameraPosEnding{0.0f};
    // Degrees: yaw, pitch.
    glm::vec2 playerStartRotation{0.0f};
    float playerRotationController_MinimumX = -360.0f;
    float playerRotationController_MaximumX = 360.0f;
    float playerRotationController_MinimumY = -60.0f;
    float playerRotationController_MaximumY = 60.0f;
    GameDefine::PlayerMoveType playerMoveType = GameDefine::PlayerMoveType::None;

    // Binds the hook to the completion event of the placement component on its object.
    void Awake() override;
    void OnLoadItemCompleted();
    void SetPlayerRotation();
};
