#pragma once
// The piercing shot: the bullet passes through every actor on the aim line up to the first building, and
// the kill rule gets them all at once. The ray test runs before the recoil moves the aim.
#include "player/ShotStrategy.h"

namespace engine {
template <class T>
class FieldSet;
}

class PenetrationActionManager : public ShotStrategy {
  public:
    static void Describe(engine::FieldSet<PenetrationActionManager>& f);

    void Shoot();
    void CheckShootRayCast();
    void ShootBuilding(HitAction* hit);
    void ShootSky(HitAction* hit);
};
