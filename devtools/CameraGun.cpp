/*
 * Lets a tester shoot at a figure and circle the camera around it, with both steps run every
 * frame. Shooting works without a target set; only the orbit needs one.
 */
#include "devtools/CameraGun.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "actors/WeaponTarget.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Camera.h"
#include "engine/physics/Physics.h"

ENGINE_REGISTER_COMPONENT(CameraGun)

void CameraGun::Describe(engine::FieldSet<CameraGun>& f) {
    f.Field("damage", &CameraGun::damage)
        .Field("target", &CameraGun::target)
        .Field("height", &CameraGun::height)
        .Field("distance", &CameraGun::distance)
        .Field("yRot", &CameraGun::yRot);
}

void CameraGun::Update() {
    // Shooting comes first, so the ray starts from the view as it was before this frame's camera
    // move.
    Shoot();
    CameraAimTarget();
}

void CameraGun::Shoot() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const glm::vec2 mouse = engine::Input::MousePosition();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(glm::vec3(mouse, 0.0f)), hit)) return;
    engine::GameObject* struck = hit.GetGameObject();
    // Objects without a WeaponTarget, such as scenery, take the hit without effect.
    WeaponTarget* bone = struck ? struck->GetComponent<WeaponTarget>() : nullptr;
    if (bone) bone->DoDamage(damage, hit.point, GetTransform().Position());
}

void CameraGun::CameraAimTarget() {
    engine::Transform* aimed = target.Get();
    if (!aimed) return;
    const glm::vec3 lookAt = aimed->Position() + glm::vec3(0, 1, 0) * height;
    yRot -= engine::Input::GetAxis("Horizontal");
    // Restarts at 0 instead of wrapping, so 360.5 becomes 0, not 0.5.
    if (std::fabs(yRot) > 360.0f) yRot = 0;
    distance -= engine::Input::GetAxis("Mouse ScrollWheel");
    const glm::quat orbit = engine::Transform::EulerToQuat(glm::vec3(0, yRot, 0));
    engine::Transform& t = GetTransform();
    // With yRot 0, height 2 and distance 3, the camera stands at the target's position plus (0, 2,
    // 3).
    t.SetPosition(lookAt + orbit * glm::vec3(0, 0, 1) * distance);
    t.LookAt(lookAt);
}
