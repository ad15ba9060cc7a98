#pragma once
// Steers the NavMeshAgent on its object from waypoint to waypoint of a WaypointPath.
// SetPath copies the path's points and leaves `events` to the caller, who fills one WaypointEvent per
// waypoint; reaching waypoint i invokes events[i] (when the list has one) on every pass. With
// `moveToPath` the agent first walks to the first point; without it it is placed there. After the last
// point the loop mode decides: None stops, Loop goes back to the first, PingPong turns round, Random
// picks another point. A one-point path stops on arrival whatever the mode. An absent or empty path is
// refused with a log line and leaves the mover stopped. Main thread only.
#include <vector>

#include <glm/glm.hpp>

#include "engine/navigation/WaypointPath.h"
#include "engine/object/Component.h"
#include "engine/random/Random.h"
#include "engine/time/Disposable.h"

namespace engine {
template <class T>
class FieldSet;
class NavMeshAgent;

class NavPathMover : public Component {
public:
    enum class LoopType : int { None = 0, Loop = 1, PingPong = 2, Random = 3 };
    static void Describe(FieldSet<NavPathMover>& f);

    Ref<WaypointPath> pathContainer;
    bool moveToPath = false;
    bool updateRotation = true;
    LoopType loopType = LoopType::None;
    // The waypoints of the current path, filled by SetPath.
    std::vector<glm::vec3> waypoints;
    std::vector<WaypointEvent> events;

    void Awake() override;
    void Update() override;

    // Refused (false, logged, `error` set) for an absent or empty path; the mover then stands still.
    bool SetPath(WaypointPath* path, std::string* error = nullptr);
    // Starts the current path from its first point; does nothing without one.
    void StartMove();
    void Stop();
    // Holds the agent where it is; after `seconds` (0: until Resume) it goes on.
    void Pause(float seconds = 0.0f);
    void Resume();

    bool IsMoving() const { return moving_; }
    bool IsPaused() const { return paused_; }
    // The waypoint the agent is heading for.
    int CurrentPoint() const { return current_; }

private:
    void Arrive(int index);
    int NextPoint(int index);

    // Same object as this mover; set in Awake, may be null when the object has no agent.
    NavMeshAgent* agent_ = nullptr;
    int current_ = 0;
    int direction_ = 1;
    bool moving_ = false;
    bool paused_ = false;
    Disposable pauseTimer_;
    Random random_;
};

}  // namespace engine
