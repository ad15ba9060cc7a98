/*
 * Refuses a UI hit when the object is missing or inactive, whether by itself or through a parent;
 * the point and the camera play no part.
 */
#include "core/ui/IgnoreUiRaycastWhenInactive.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"

IgnoreUiRaycastWhenInactive::~IgnoreUiRaycastWhenInactive() = default;

void IgnoreUiRaycastWhenInactive::Describe(engine::FieldSet<IgnoreUiRaycastWhenInactive>&) {}

bool IgnoreUiRaycastWhenInactive::IsRaycastLocationValid(glm::vec2, const engine::Camera2D*) const {
    const engine::GameObject* go = GetGameObject();
    return go && go->ActiveInHierarchy();
}

ENGINE_REGISTER_COMPONENT(IgnoreUiRaycastWhenInactive)
