#pragma once
// The single-ray shot: one press fires one ray; a target hit goes to the mission's kill rule, a building
// or the sky gets its own bullet flight and counts as a miss. Each shot kicks the view and shakes the
// scope or the camera, ejects a shell and alarms the crowd.
#include <cstdint>
#include <glm/vec2.hpp>

#include "core/GameDefine.h"
#include "engine/object/Component.h"
#include "engine/time/Disposable.h"
#include "engine/tween/Tween.h"

namespace engine {
template <class T>
class FieldSet;
}
class Player;
class HitAction;

class NormalActionManager : public engine::Component {
  public:
    static void Describe(engine::FieldSet<NormalActionManager>& f);

    engine::Ref<Player> player;
    GameDefine::GunType weaponType = GameDefine::GunType::None;
    int32_t currentGunDamage = 0;
    float shootDelay = 1.0f;
    bool shootDelayTrigger = false;
    float ShakeScopeAim_Time = 0.5f;
    float ShakeScopeAim_Strength = 30.0f;
    engine::Ref<HitAction> hitAction;
    // The running view kick, and the running shake of the scope overlay or the camera.
    engine::Tween shakeTweener1;
    engine::Tween shakeTweener2;

    void Init();
    void Shoot();
    void ShakeScopeAim();
    void DisableShakeTweener();
    void CheckShootRayCast();
    void ShootBuilding(HitAction* hit);
    void ShootSky(HitAction* hit);

    void OnDestroy() override;

  private:
    void EjectShell();
    void AlarmCrowd();

    engine::Disposable shootDelayTimer_;
    // Where the view kick has got to; the look is turned by each change of it.
    glm::vec2 kickOffset_{0.0f};
};
