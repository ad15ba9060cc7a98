#pragma once
// The weapon arm's lag behind each drag frame, settling back to rest, and its reload pose.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/object/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
template <class T>
class FieldSet;
}

class PlayerRotationGun : public engine::Component {
  public:
    static void Describe(engine::FieldSet<PlayerRotationGun>& f);

    engine::Ref<engine::Transform> playerArm;
    glm::vec3 playerArmPosition{0.0f};
    glm::quat playerArmRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat playerArmRotation_Reload{1.0f, 0.0f, 0.0f, 0.0f};
    float sensetive = 0.5f;
    float animTime = 0.2f;
    float minimumX = -360.0f, maximumX = 360.0f;
    float minimumY = -60.0f, maximumY = 60.0f;
    bool isReload = false;
    engine::Tween tweener;
    float rotationX = 0.0f, rotationY = 0.0f;

    void OnEnable() override;
    void OnDestroy() override;

    void SetRotationDelta(glm::vec2 dir);
    void StartReloadRotation();
    void EndReloadRotation();
    static float ClampAngle(float angle, float min, float max);

  private:
    void TurnTo(const glm::quat& target);
    // Template poses are given as Euler degrees.
    glm::vec3 restEuler_{0.0f};
    glm::vec3 reloadEuler_{0.0f};
};
