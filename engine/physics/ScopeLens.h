#pragma once
// The scope-lens effect on a lens object: after each frame's updates it hands the material of the lens's
// mesh the distance from the lens to the camera looking through it ("_LensDistance") and the camera's
// offset from the lens axis as two angles in degrees, sideways ("_LensOffsetX") and upwards
// ("_LensOffsetY"), both 0 on the axis. The lens looks along its +z axis; the camera is `viewCamera`, or
// the main camera while that is unset. Without a camera the values stay as they were.
#include "engine/object/Component.h"

namespace engine {

template <class T>
class FieldSet;
class Camera;

class ScopeLens : public Component {
public:
    ~ScopeLens() override;
    static void Describe(FieldSet<ScopeLens>& f);

    Ref<Camera> viewCamera;
    // The values handed over at the last frame's end.
    float distance = 0.0f;
    float offsetX = 0.0f, offsetY = 0.0f;

    void LateUpdate() override;
};

}  // namespace engine
