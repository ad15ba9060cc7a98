#pragma once
// The probe placed where a bullet strikes a building: living actors whose heads are within earshot react
// as if hit and start looking for the player; then the probe goes back to the pool.
#include <vector>

#include "engine/object/Component.h"

namespace engine {
class Collider;
template <class T>
class FieldSet;
}
class Player;

class ImpactPoint : public engine::Component {
  public:
    static void Describe(engine::FieldSet<ImpactPoint>& f);

    // World units; the mission's detection rate and the weapon's impact range replace it on each check.
    float radius = 10.0f;

    void CheckArea();

  private:
    void UpdateRadius();

    // The rig whose bullet struck, handed over by its bullet controller at each borrowing.
    friend class PlayerBulletController;
    engine::Ref<Player> rig_;
    // The colliders a check met, kept from check to check so a pooled probe allocates once.
    std::vector<engine::Collider*> touched_;
};
