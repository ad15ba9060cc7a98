#pragma once
// The rig's shot hub: the weapon's shot values and the bound operations that connect fire, ray test,
// the mission's kill rule and the fire sound. Invoking an unbound operation does nothing.
#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "core/GameDefine.h"
#include "engine/object/Component.h"
#include "engine/physics/Physics.h"

namespace engine {
template <class T>
class FieldSet;
}
class Player;
class HitAction;

class PlayerCameraController;
class PlayerZoomControoller;

class PlayerShootController : public engine::Component {
  public:
    using CheckShotGunLastShot = std::function<bool(HitAction*)>;
    // Every hit of the shot's ray into the caller's list (cleared first), so a shot allocates nothing.
    using RaycastAllCheck = std::function<void(const glm::quat&, float, std::vector<engine::RaycastHit>&)>;
    using HitOperation = std::function<void(HitAction*)>;

    static void Describe(engine::FieldSet<PlayerShootController>& f);

    engine::Ref<Player> player;
    int32_t currentGunDamage = 0;
    GameDefine::GunType weaponType = GameDefine::GunType::None;
    float shootDelay = 1.0f;
    float bulletSpreadAngle = 0.0f;
    int32_t oneShotQuantity = 1;
    float ShakeScopeAim_Time = 0.5f;
    float ShakeScopeAim_Strength = 30.0f;
    float impactDetectionRange_Normal = 10.0f;
    float impactDetectionRange_Silencer = 3.0f;
    std::function<void()> ShootAction;
    HitOperation ModeAction;
    HitOperation ModeShotGunAction;
    HitOperation ModePenetrationAction;
    std::function<void()> FireSoundAction;
    CheckShotGunLastShot checkShotGunLastShot;
    float headShotDamage = 0.0f;
    bool LastShot = false;
    RaycastAllCheck RaycastAll;

    // Arms the shot: the ray test is bound, the head-shot rate read and the strategy chosen: pellets for a
    // shotgun, piercing on a piercing stage, otherwise single rays.
    void SetShootAction();
    // The stage's table row marks its level as one where bullets pass through people.
    static bool IsPiercingMission();
    void Init();
    void SetFireSound();
    // Every hit of the rig's own ray up to `distance`, `rotation` applied to the rig's forward direction.
    std::vector<engine::RaycastHit> RaycastAll_Transform(const glm::quat& rotation, float distance);
    // The same from the rig's position, along the main camera's ray through the scope's aim mark.
    std::vector<engine::RaycastHit> RaycastAll_Mark(const glm::quat& rotation, float distance);
    // The main camera's direction through the scope's aim mark; the rig's forward without a mark or camera.
    glm::vec3 MarkRayDirection() const;
    // Both into a caller's list (cleared first), for queries made every physics step.
    void RaycastAll_Transform(const glm::quat& rotation, float distance, std::vector<engine::RaycastHit>& out);
    void RaycastAll_Mark(const glm::quat& rotation, float distance, std::vector<engine::RaycastHit>& out);

    void Shoot() const {
        if (ShootAction) ShootAction();
    }
    void PlayFireSound() const {
        if (FireSoundAction) FireSoundAction();
    }

  private:
    template <class Strategy>
    void Arm(Strategy* strategy);

    // Siblings on the rig's own object, wired by Player::Awake; null only when the rig template lacks one.
    friend class Player;
    PlayerZoomControoller* zoom_ = nullptr;
    PlayerCameraController* cameras_ = nullptr;
};
