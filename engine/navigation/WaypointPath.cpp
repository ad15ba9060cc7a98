#include "engine/navigation/WaypointPath.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(WaypointPath)

void WaypointPath::Describe(FieldSet<WaypointPath>& f) { f.Field("points", &WaypointPath::points); }

std::vector<glm::vec3> WaypointPath::Waypoints() const {
    if (!points.empty()) return points;
    std::vector<glm::vec3> out;
    for (const Transform* child : GetTransform().Children()) out.push_back(child->Position());
    return out;
}

void WaypointEvent::Invoke() const {
    // A listener may restart the mover, which replaces the event list this one lives in.
    const auto listeners = listeners_;
    for (const auto& fn : listeners)
        if (fn) fn();
}

}  // namespace engine
