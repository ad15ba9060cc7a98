#pragma once
// Test-scene tool: on each repaint of the development view, casts a box along the object's facing and
// draws it in red: a ray to the hit and a wire cube of the object's size there, or a ray of the full
// 100 units when nothing is hit. No effect on play.
#include "engine/object/Component.h"

class BoxCaster : public engine::Component {
  public:
    static constexpr float kMaxDistance = 100;

    void OnEnable() override;
    void OnDrawGizmos();
    // Kept for the scenes that bind them; they do nothing.
    void OnCreate() {}
    void OnUpdate() {}
};
