#pragma once
// What the mover tests share: a line of four points 1 apart, and a mover started on it with one event per
// waypoint that records its arrival.
#include <gtest/gtest.h>

#include <vector>

#include "engine/navigation/WaypointPath.h"
#include "engine/object/GameObject.h"

namespace testsupport {

inline engine::WaypointPath* LinePath() {
    auto* path = engine::GameObject::Create("Path")->AddComponent<engine::WaypointPath>();
    path->points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    return path;
}

template <class Mover>
void StartRecorded(Mover* mover, engine::WaypointPath* path, typename Mover::LoopType loop, bool moveToPath,
                   std::vector<int>& arrivals) {
    mover->loopType = loop;
    mover->moveToPath = moveToPath;
    ASSERT_TRUE(mover->SetPath(path));
    mover->events.assign(mover->waypoints.size(), engine::WaypointEvent());
    for (size_t i = 0; i < mover->events.size(); ++i)
        mover->events[i].AddListener([&arrivals, i] { arrivals.push_back(static_cast<int>(i)); });
    mover->StartMove();
}

}  // namespace testsupport
