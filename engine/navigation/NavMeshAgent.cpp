#include "engine/navigation/NavMeshAgent.h"

#include <cmath>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/LocalClock.h"
#include "engine/time/Time.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(NavMeshAgent)

namespace {
constexpr float kArrived = 1e-3f;  // world units; closer than this counts as on the point
constexpr float kTurn = 1e-4f;     // a heading change smaller than this keeps the rotation

// The largest squared length whose length rounds to at most `limit`, so `dot(v, v) > bound` answers
// `length(v) > limit` exactly without the square root.
float SquaredBound(float limit) {
    float x = limit * limit;
    while (std::sqrt(x) > limit) x = std::nextafter(x, 0.0f);
    while (std::sqrt(std::nextafter(x, HUGE_VALF)) <= limit) x = std::nextafter(x, HUGE_VALF);
    return x;
}
const float kArrivedSquared = SquaredBound(kArrived);
const float kTurnSquared = SquaredBound(kTurn);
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
    const glm::vec3 turn = heading - lastHeading_;
    const glm::vec2 flat(heading.x, heading.z);
    if (updateRotation && (glm::dot(turn, turn) > kTurnSquared || t.Rotation() != lastRotation_) &&
        glm::dot(flat, flat) > kArrivedSquared) {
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
