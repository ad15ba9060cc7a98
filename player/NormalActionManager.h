#pragma once
// The single-ray shot: one press fires one ray; a target hit goes to the mission's kill rule, a building
// or the sky gets its own bullet flight and counts as a miss.
#include <cstdint>

#include "core/GameDefine.h"
#include "engine/object/Component.h"
#include "engine/time/Disposable.h"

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

    void Init();
    void Shoot();
    void CheckShootRayCast();
    void ShootBuilding(HitAction* hit);
    void ShootSky(HitAction* hit);

    void OnDestroy() override;

  private:
    engine::Disposable shootDelayTimer_;
};
