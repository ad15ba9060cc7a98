#pragma once
// The shotgun volley: a centre ray along the aim and pellets spread at random around it. Every ray on a
// target goes to the kill rule on its own; the others fly their own pellet; the volley counts one hit or
// one miss.
#include <cstdint>

#include "engine/random/Random.h"
#include "engine/time/LaunchSeed.h"
#include "player/ShotStrategy.h"

namespace engine {
template <class T>
class FieldSet;
}

class BuckshotActionManager : public ShotStrategy {
  public:
    static void Describe(engine::FieldSet<BuckshotActionManager>& f);

    float bulletSpreadAngle = 0.0f;
    int32_t oneShotQuantity = 1;
    bool hitChecker = false;

    void Init();
    void Shoot();
    void CheckShootRayCast();
    void ShootBuilding(HitAction* hit);
    void ShootSky(HitAction* hit);

    // The spread's source, so a check can fix the pellets' directions.
    engine::Random random{engine::LaunchSeed(0xB0C5407ull)};

  private:
    void Group(const engine::RaycastHit& hit);
};
