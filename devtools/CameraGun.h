#pragma once
// Test-scene camera: each frame a left click damages the test figure's bone under the mouse (a
// WeaponTarget), then the camera orbits `target` by the "Horizontal" axis and moves in and out by the
// "Mouse ScrollWheel" axis, always looking at the point `height` above it. No effect on play.
#include <cstdint>

#include "engine/object/Component.h"
#include "engine/object/ComponentRegistry.h"

class CameraGun : public engine::Component {
  public:
    static void Describe(engine::FieldSet<CameraGun>& f);

    int32_t damage = 20;  // per click
    engine::Ref<engine::Transform> target;
    float height = 2;
    // From the look-at point; below 0 the camera passes to the other side, still looking at it.
    float distance = 3;
    float yRot = 0;  // degrees about the vertical; back to 0 once past ±360

    void Update() override;
    void Shoot();
    void CameraAimTarget();
};
