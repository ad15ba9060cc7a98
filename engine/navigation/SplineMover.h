#pragma once
// Moves its object along a smooth curve (Catmull-Rom) through the waypoints of a WaypointPath at
// `speed` world units per second of its object's time, so slow motion and pause reach it. SetPath
// copies the points and leaves `events` to the caller: reaching waypoint i invokes events[i] (when the
// list has one) on every pass. With `moveToPath` the object first travels straight to the first point;
// without it it is placed there. After the last point the loop mode decides: None stops, Loop starts
// again from the first point, PingPong turns round. An absent or empty path leaves the mover stopped
// without a movement; that is not a failure. Main thread only.
#include <vector>

#include <glm/glm.hpp>

#include "engine/navigation/WaypointPath.h"
#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;

class SplineMover : public Component {
public:
    enum class LoopType : int { None = 0, Loop = 1, PingPong = 2 };
    static void Describe(FieldSet<SplineMover>& f);

    Ref<WaypointPath> pathContainer;
    bool moveToPath = false;
    float speed = 5.0f;
    LoopType loopType = LoopType::None;
    // The waypoints of the current path, filled by SetPath.
    std::vector<glm::vec3> waypoints;
    std::vector<WaypointEvent> events;

    void Awake() override;
    void Update() override;

    // Takes the path's points; false for an absent or empty path (the mover then stops and drops its
    // movement).
    bool SetPath(WaypointPath* path);
    // A new movement from the start of the current path; nothing without one.
    void StartMove();
    // Ends the movement where the object is.
    void Stop();
    // Puts the object back at the path's first point, the movement held there.
    void ResetToStart();
    void Pause();
    void Resume();
    void ChangeSpeed(float value) { speed = value; }

    // A movement was started and not stopped since (it may be paused).
    bool HasMovement() const { return hasMovement_; }
    bool IsPlaying() const { return hasMovement_ && !paused_ && !finished_; }
    // Distance travelled on the curve in the current pass.
    float Travelled() const { return travelled_; }

private:
    void BuildCurve();
    glm::vec3 PointAt(float distance) const;
    void Arrive(int index);

    // Samples of the curve and the distance along it at each sample and at each waypoint.
    std::vector<glm::vec3> samples_;
    std::vector<float> sampleDistance_;
    std::vector<float> waypointDistance_;
    bool hasMovement_ = false;
    bool paused_ = false;
    // A one-pass movement that reached its end.
    bool finished_ = false;
    bool approaching_ = false;
    bool backwards_ = false;
    float travelled_ = 0.0f;
    // The next waypoint to be reached in this pass.
    int next_ = 0;
    // Counts starts, stops and resets, so an arrival's listener that moves the mover ends the walk.
    int generation_ = 0;
};

}  // namespace engine
