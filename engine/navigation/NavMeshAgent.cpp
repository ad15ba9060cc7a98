#include "engine/navigation/NavMeshAgent.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/LocalClock.h"
#include "engine/time/Time.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(NavMeshAgent)

namespace {
constexpr float kArrived = 1e-3f;  // world units; closer than this counts as on the point
}

void NavMeshAgent::Describe(FieldSet<NavMeshAgent>& f) {
    f.Field("speed", &NavMeshAgent::speed).Field("updateRotation", &NavMeshAgent::updateRotation).Field("isStopped", &NavMeshAgent::isStopped);
}

bool NavMeshAgent::StepTowards(const glm::vec3& target) {
    Transform& t = GetTransform();
    const glm::vec3 at = t.Position();
    const glm::vec3 to = target - at;
    const float distance = glm::length(to);
    if (distance <= kArrived) return true;
    if (isStopped || speed <= 0.0f) return false;
    const float travel = speed * Time::DeltaTime() * LocalClock::ScaleFor(GetGameObject());
    if (travel <= 0.0f) return false;
    const glm::vec3 heading = to / distance;
    // A straight leg keeps its heading: turn only when it changes.
    if (updateRotation && glm::length(glm::vec2(heading.x, heading.z)) > kArrived &&
        (glm::length(heading - lastHeading_) > 1e-4f || t.Rotation() != lastRotation_)) {
        t.LookAt(at + glm::vec3(heading.x, 0.0f, heading.z));
        lastHeading_ = heading;
        lastRotation_ = t.Rotation();
    }
    if (travel >= distance) {
        t.SetPosition(target);
        return true;
    }
    t.SetPosition(at + heading * travel);
    return false;
}

}  // namespace engine
