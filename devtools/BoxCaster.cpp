/*
 * Registers a gizmo drawer on enable; each repaint then casts a box from the object's position and
 * draws the outcome.
 */
#include "devtools/BoxCaster.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Transform.h"
#include "engine/physics/Gizmos.h"
#include "engine/physics/Physics.h"

ENGINE_REGISTER_COMPONENT(BoxCaster)

void BoxCaster::OnEnable() {
    // The reference is tested at each call, so a drawer that outlives the component does nothing.
    Disposables().Add(engine::Gizmos::AddDrawer([self = engine::Ref<BoxCaster>(this)] {
        if (self) self->OnDrawGizmos();
    }));
}

void BoxCaster::OnDrawGizmos() {
    const engine::Transform& t = GetTransform();
    const glm::vec3 origin = t.Position();
    const glm::vec3 forward = t.Forward();
    const glm::vec3 scale = t.LossyScale();
    engine::RaycastHit hit;
    const bool struck =
        engine::Physics::BoxCast(origin, scale / 6.0f, forward, hit, t.Rotation(), kMaxDistance);
    engine::Gizmos::SetColor(engine::Gizmos::kRed);
    if (struck) {
        // `hit` is read only after a strike; its distance scales the facing vector to reach the
        // box's centre at contact.
        engine::Gizmos::DrawRay(origin, forward * hit.distance);
        engine::Gizmos::DrawWireCube(origin + forward * hit.distance, scale);
    } else {
        engine::Gizmos::DrawRay(origin, forward * kMaxDistance);
    }
}
