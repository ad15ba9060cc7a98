/*
 * Walks an agent along a copied list of points. SetPath fills the list, StartMove begins a pass,
 * and Update then asks the agent for one step a frame until it reports that it stands on the
 * current point. Arrive chooses the next point and invokes the listeners of the one reached.
 * StartMove needs a path already set, and without an agent on the object Update does nothing.
 */
#include "engine/navigation/NavPathMover.h"

#include "engine/log/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/time/Timers.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(NavPathMover)

void NavPathMover::Describe(FieldSet<NavPathMover>& f) {
    f.Field("pathContainer", &NavPathMover::pathContainer, engine::kSetByGame)
        .Field("moveToPath", &NavPathMover::moveToPath)
        .Field("updateRotation", &NavPathMover::updateRotation)
        .Field("loopType", &NavPathMover::loopType);
}

void NavPathMover::Awake() {
    agent_ = GetComponent<NavMeshAgent>();
    if (pathContainer) SetPath(pathContainer.Get());
}

bool NavPathMover::SetPath(WaypointPath* path, std::string* error) {
    const std::vector<glm::vec3> points = path ? path->Waypoints() : std::vector<glm::vec3>{};
    if (points.empty()) {
        const std::string text = "path mover on '" + Name() + "': " +
                                 (path ? "path '" + path->Name() + "' has no waypoints" : std::string("no path given")) +
                                 "; the mover stands still";
        Log::Warn(text);
        if (error) *error = text;
        // A refused path also discards the one in use, so a later StartMove finds nothing to run.
        Stop();
        pathContainer.Reset();
        waypoints.clear();
        return false;
    }
    pathContainer = path;
    waypoints = points;
    return true;
}

void NavPathMover::StartMove() {
    if (waypoints.empty()) {
        Log::Warn("path mover on '" + Name() + "': started without a path; nothing moves");
        return;
    }
    pauseTimer_.Dispose();
    current_ = 0;
    direction_ = 1;
    paused_ = false;
    moving_ = true;
    if (!agent_) agent_ = GetComponent<NavMeshAgent>();
    // Copied at the start: a change to this field in mid-walk reaches the agent at the next
    // StartMove.
    if (agent_) agent_->updateRotation = updateRotation;
    if (!moveToPath) {
        // Here event 0 fires before StartMove returns, so its listeners must be added beforehand.
        GetTransform().SetPosition(waypoints[0]);
        Arrive(0);
    }
}

void NavPathMover::Stop() {
    pauseTimer_.Dispose();
    moving_ = false;
    paused_ = false;
}

void NavPathMover::Pause(float seconds) {
    if (!moving_) return;
    paused_ = true;
    // Pause(0) after Pause(2) must not be ended by the older timer.
    pauseTimer_.Dispose();
    if (seconds > 0.0f) {
        Ref<NavPathMover> self(this);
        pauseTimer_ = Timers::After(seconds, [self] {
            if (NavPathMover* m = self.Get()) m->Resume();
        });
    }
}

void NavPathMover::Resume() {
    pauseTimer_.Dispose();
    paused_ = false;
}

void NavPathMover::Update() {
    if (!moving_ || paused_ || waypoints.empty()) return;
    if (!agent_) agent_ = GetComponent<NavMeshAgent>();
    if (!agent_) return;
    // SetPath keeps the index, so a shorter list put in during a walk may leave it past the end;
    // the walk then goes on from point 0.
    if (current_ < 0 || current_ >= static_cast<int>(waypoints.size())) current_ = 0;
    if (agent_->StepTowards(waypoints[current_])) Arrive(current_);
}

int NavPathMover::NextPoint(int index) {
    const int count = static_cast<int>(waypoints.size());
    switch (loopType) {
        case LoopType::Loop: return (index + 1) % count;
        case LoopType::PingPong:
            // With three points, arriving at 2 on the way up would give 3, so the direction flips
            // and 1 is next. Arrive calls this with two points or more.
            if (index + direction_ < 0 || index + direction_ >= count) direction_ = -direction_;
            return index + direction_;
        case LoopType::Random: {
            // Another point than this one, so the agent never waits on the spot.
            const int pick = random_.Range(0, count - 1);
            // From index 1 of four points, picks 0, 1 and 2 become 0, 2 and 3.
            return pick >= index ? pick + 1 : pick;
        }
        case LoopType::None: break;
    }
    return index + 1 < count ? index + 1 : -1;
}

void NavPathMover::Arrive(int index) {
    // The next point is chosen before the listeners run, so one that restarts or stops the mover wins.
    const int next = waypoints.size() > 1 ? NextPoint(index) : -1;
    if (next < 0) moving_ = false;
    else current_ = next;
    if (index < static_cast<int>(events.size())) events[static_cast<size_t>(index)].Invoke();
}

}  // namespace engine
