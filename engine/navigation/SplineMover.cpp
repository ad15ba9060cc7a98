/*
 * Moves an object along a curve by distance rather than by curve parameter, so its pace stays even
 * when waypoints are unevenly spaced. SetPath copies the points and BuildCurve turns them into
 * samples with running lengths. Update adds the frame's travel to a distance, fires the waypoints
 * it has passed, handles the end of the pass and places the object through PointAt. Both movers'
 * listeners may call back in, so Update compares a counter after each arrival before it goes on.
 */
#include "engine/navigation/SplineMover.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/LocalClock.h"
#include "engine/time/Time.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SplineMover)

namespace {
constexpr int kSamplesPerSegment = 10;
constexpr float kArrived = 1e-3f;
}  // namespace

void SplineMover::Describe(FieldSet<SplineMover>& f) {
    f.Field("pathContainer", &SplineMover::pathContainer, engine::kSetByGame)
        .Field("moveToPath", &SplineMover::moveToPath)
        .Field("speed", &SplineMover::speed)
        .Field("loopType", &SplineMover::loopType);
}

void SplineMover::Awake() {
    if (pathContainer) SetPath(pathContainer.Get());
}

bool SplineMover::SetPath(WaypointPath* path) {
    std::vector<glm::vec3> points = path ? path->Waypoints() : std::vector<glm::vec3>{};
    if (points.empty()) {
        Log::Debug("spline mover on '" + Name() + "': no path; it stays where it is");
        Stop();
        pathContainer.Reset();
        waypoints.clear();
        // With no waypoints this just empties the tables, and PointAt then falls back on the
        // current position.
        BuildCurve();
        return false;
    }
    pathContainer = path;
    waypoints = std::move(points);
    BuildCurve();
    return true;
}

// Lengths are summed along the chords between samples. Three waypoints give 21 samples, and the
// waypoints' distances are those of samples 0, 10 and 20.
void SplineMover::BuildCurve() {
    samples_.clear();
    sampleDistance_.clear();
    waypointDistance_.clear();
    if (waypoints.empty()) return;
    const auto& p = waypoints;
    const int segments = static_cast<int>(p.size()) - 1;
    samples_.push_back(p[0]);
    sampleDistance_.push_back(0.0f);
    waypointDistance_.push_back(0.0f);
    for (int seg = 0; seg < segments; ++seg) {
        const glm::vec3& p1 = p[seg];
        const glm::vec3& p2 = p[seg + 1];
        // Mirrored ends, so the curve starts and ends on the path's own points.
        const glm::vec3 p0 = seg > 0 ? p[seg - 1] : p1 * 2.0f - p2;
        // For two points at x = 0 and x = 4 the mirrored neighbours are -4 and 8, which makes the
        // leg a straight line.
        const glm::vec3 p3 = seg + 2 <= segments ? p[seg + 2] : p2 * 2.0f - p1;
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            const float u = static_cast<float>(k) / kSamplesPerSegment;
            const float u2 = u * u, u3 = u2 * u;
            // At u = 1 this yields p2, so a leg's last sample lies on its waypoint.
            const glm::vec3 q = 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                                        (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
            sampleDistance_.push_back(sampleDistance_.back() + glm::length(q - samples_.back()));
            samples_.push_back(q);
        }
        waypointDistance_.push_back(sampleDistance_.back());
    }
}

glm::vec3 SplineMover::PointAt(float distance) const {
    if (samples_.empty()) return GetTransform().Position();
    if (distance <= 0.0f) return samples_.front();
    if (distance >= sampleDistance_.back()) return samples_.back();
    // The early returns keep i between 1 and the last index. With samples at 0, 2 and 5, distance
    // 3 gives i = 2 and t = 1/3.
    const size_t i = static_cast<size_t>(std::upper_bound(sampleDistance_.begin(), sampleDistance_.end(), distance) -
                                         sampleDistance_.begin());
    const float d0 = sampleDistance_[i - 1], d1 = sampleDistance_[i];
    const float t = d1 > d0 ? (distance - d0) / (d1 - d0) : 0.0f;
    return samples_[i - 1] + (samples_[i] - samples_[i - 1]) * t;
}

void SplineMover::StartMove() {
    if (waypoints.empty()) {
        Log::Debug("spline mover on '" + Name() + "': started without a path; nothing moves");
        return;
    }
    ++generation_;
    hasMovement_ = true;
    paused_ = false;
    finished_ = false;
    backwards_ = false;
    travelled_ = 0.0f;
    next_ = 0;
    approaching_ = moveToPath && glm::length(GetTransform().Position() - waypoints[0]) > kArrived;
    // Event 0 is left to the next playing Update: its distance is 0, so it fires there even with
    // no travel.
    if (!approaching_) GetTransform().SetPosition(waypoints[0]);
}

void SplineMover::Stop() {
    ++generation_;
    hasMovement_ = false;
    paused_ = false;
    finished_ = false;
    approaching_ = false;
}

void SplineMover::ResetToStart() {
    if (!hasMovement_ || waypoints.empty()) return;
    ++generation_;
    GetTransform().SetPosition(waypoints[0]);
    travelled_ = 0.0f;
    next_ = 0;
    backwards_ = false;
    approaching_ = false;
    finished_ = false;
    // With next_ back at 0, Resume plays the path afresh, event 0 included, even if the movement
    // had finished.
    paused_ = true;
}

void SplineMover::Pause() {
    if (hasMovement_) paused_ = true;
}

void SplineMover::Resume() {
    if (hasMovement_) paused_ = false;
}

void SplineMover::Arrive(int index) {
    if (index >= 0 && index < static_cast<int>(events.size())) events[static_cast<size_t>(index)].Invoke();
}

void SplineMover::Update() {
    if (!IsPlaying() || waypoints.empty()) return;
    // A negative speed counts as zero; going back along the path is done through backwards_.
    const float travel = std::max(0.0f, speed) * Time::DeltaTime() * LocalClock::ScaleFor(GetGameObject());
    Transform& t = GetTransform();
    const glm::vec3 from = t.Position();
    if (approaching_) {
        const glm::vec3 to = waypoints[0] - from;
        const float left = glm::length(to);
        if (travel < left) {
            t.SetPosition(from + to / left * travel);
            if (travel > 0.0f) t.LookAt(waypoints[0]);
            return;
        }
        // The rest of the step is dropped: with a travel of 0.5 and 0.2 left, the curve still
        // begins at distance 0.
        t.SetPosition(waypoints[0]);
        approaching_ = false;
    } else {
        travelled_ += travel;
    }
    const float total = sampleDistance_.empty() ? 0.0f : sampleDistance_.back();
    const int count = static_cast<int>(waypoints.size());
    // Arrivals in the order of this pass; a listener that stops or restarts the mover ends the walk.
    while (hasMovement_ && next_ >= 0 && next_ < count) {
        // Distances count from where the pass began. With waypoints at 0, 4 and 10, the middle one
        // is reached at 6 on the way back.
        const float at = backwards_ ? total - waypointDistance_[static_cast<size_t>(next_)]
                                    : waypointDistance_[static_cast<size_t>(next_)];
        if (at > travelled_) break;
        const int index = next_;
        next_ += backwards_ ? -1 : 1;
        const int generation = generation_;
        Arrive(index);
        // The listener has set a new state or position, which this walk must not overwrite. Pause
        // does not change the counter, so this frame's remaining arrivals and placement still go
        // ahead.
        if (generation != generation_) return;
    }
    if (!hasMovement_) return;
    if (travelled_ >= total && (next_ < 0 || next_ >= count)) {
        switch (loopType) {
            case LoopType::None:
                finished_ = true;
                travelled_ = total;
                break;
            case LoopType::Loop:
                // Overshoot is not carried over, and the object jumps to the first waypoint in
                // this same frame.
                travelled_ = 0.0f;
                next_ = 0;
                break;
            case LoopType::PingPong:
                travelled_ = 0.0f;
                // With four points the way back begins at index 2 and the next way forward at 1. A
                // lone point gives -1 or 1, both outside the list, so its event fires in the first
                // pass and not again.
                backwards_ = !backwards_;
                // The turning point was just reached; the next arrival is its neighbour.
                next_ = backwards_ ? count - 2 : 1;
                break;
        }
    }
    const glm::vec3 to = PointAt(backwards_ ? total - travelled_ : travelled_);
    // The target lies beyond the new position on the line of movement, so the object faces the way
    // it moves; a step of 0.001 or less keeps the old rotation.
    if (glm::length(to - from) > kArrived) t.LookAt(to + (to - from));
    t.SetPosition(to);
}

}  // namespace engine
