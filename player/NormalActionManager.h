#pragma once
// The single-ray shot: one press fires one ray; a target hit goes to the mission's kill rule, a building
// or the sky gets its own bullet flight and counts as a miss. Each shot kicks the view and shakes the
// scope or the camera, ejects a shell and alarms the crowd.
#include "player/ShotStrategy.h"

namespace engine {
template <class T>
class FieldSet;
}

class NormalActionManager : public ShotStrategy {
  public:
    static void Describe(engine::FieldSet<NormalActionManager>& f);

    void Shoot();
    void CheckShootRayCast();
    void ShootBuilding(HitAction* hit);
    void ShootSky(HitAction* hit);
};
