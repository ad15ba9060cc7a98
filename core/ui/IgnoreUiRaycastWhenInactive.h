#pragma once
// A raycast filter: the UI element it sits on takes touches only while it is active in the hierarchy.
#include "engine/object/Component.h"
#include "engine/ui/Graphic.h"

namespace engine {
template <class T>
class FieldSet;
}

class IgnoreUiRaycastWhenInactive : public engine::Component, public engine::RaycastFilter {
public:
    ~IgnoreUiRaycastWhenInactive() override;
    static void Describe(engine::FieldSet<IgnoreUiRaycastWhenInactive>& f);

    bool IsRaycastLocationValid(glm::vec2 screenPoint, const engine::Camera2D* eventCamera) const override;
};
