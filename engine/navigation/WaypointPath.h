#pragma once
// A waypoint path laid out in a scene, and the per-waypoint events a path mover invokes on arrival.
// The points are the path's own `points` (world positions) or, when it lists none, the positions of its
// children in sibling order, so a path can be drawn with empty marker objects.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;

class WaypointPath : public Component {
public:
    static void Describe(FieldSet<WaypointPath>& f);

    std::vector<glm::vec3> points;

    // World positions, in order; empty for a path with no points and no children.
    std::vector<glm::vec3> Waypoints() const;
};

// Listeners called, in order, each time a mover reaches one waypoint.
class WaypointEvent {
public:
    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }
    void Invoke() const;

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
