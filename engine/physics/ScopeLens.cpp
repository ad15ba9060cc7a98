/*
 * Measures, once per LateUpdate, where the viewing camera stands relative to the lens, and passes
 * that to the mesh's material as a distance and two angles. The results also stay in the
 * component's fields, which are updated even when the object has no mesh.
 */
#include "engine/physics/ScopeLens.h"

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/MeshRenderer.h"
#include "engine/physics/Camera.h"

namespace engine {

ScopeLens::~ScopeLens() = default;

void ScopeLens::Describe(FieldSet<ScopeLens>& f) { f.Field("viewCamera", &ScopeLens::viewCamera, engine::kOptional); }

void ScopeLens::LateUpdate() {
    const Camera* camera = viewCamera ? viewCamera.Get() : Camera::Main();
    if (!camera) return;
    const Transform& lens = GetTransform();
    // The inverse rotation turns the world offset into the lens's own axes. Lens scale is not
    // applied, so the distance stays in world units.
    const glm::vec3 local =
        glm::inverse(lens.Rotation()) * (camera->GetTransform().Position() - lens.Position());
    // Either side of the lens is along its axis: an eye behind the lens and a camera in front read alike.
    const float along = std::abs(local.z);
    distance = glm::length(local);
    // With local (1, 0, -1), along is 1 and offsetX is 45 degrees; the signed z would give 135.
    offsetX = glm::degrees(std::atan2(local.x, along));
    offsetY = glm::degrees(std::atan2(local.y, along));
    if (MeshRenderer* mesh = GetComponent<MeshRenderer>()) {
        mesh->material.SetFloat("_LensDistance", distance);
        mesh->material.SetFloat("_LensOffsetX", offsetX);
        mesh->material.SetFloat("_LensOffsetY", offsetY);
    }
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::ScopeLens)
