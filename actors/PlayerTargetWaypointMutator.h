#pragma once
// The layout draw of the wave missions (prison escape, multi-kill), held by the wave manager: the player's
// firing spot drawn with memory among the spot groups under this object, the three point lists from which
// the spawned targets' paths are drawn, map objects scattered near the second points, the player's view
// limits and start camera, and how long a target at the end of its path aims before the player dies.
// Layout: one child per spot group; in a group, child 0 is the player's spot, child 1 holds the waypoint
// groups (first, second, last points, each point a child) and child 2 is the parent of the map objects.
// Each draw logs a `spots` event {player, target: -1}. Main thread only.
#include <map>
#include <string>
#include <vector>

#include "core/data/DataModeProgress.h"
#include "engine/object/Component.h"
#include "engine/random/Random.h"
#include "engine/time/LaunchSeed.h"

namespace engine {
template <class T>
class FieldSet;
}

class PlayerTargetWaypointMutator : public engine::Component {
public:
    static void Describe(engine::FieldSet<PlayerTargetWaypointMutator>& f);

    std::map<int, std::vector<engine::Ref<engine::Transform>>> TransformSet;
    std::map<int, std::vector<engine::Ref<engine::Transform>>> TargetWaypointSet;
    DataModeProgress dataModeProgress;
    engine::Ref<engine::Transform> currentPlayer;
    engine::Ref<engine::Transform> currentIndexTransform;
    // Map object templates (resource paths).
    std::vector<std::string> mapObject;
    // Seconds a target at the end of its path aims before the player dies.
    float ShootTime = 5;
    std::vector<int> spawnIndex;
    float leftAngle = 0;
    float rightAngle = 360;

    void Init();
    // The points of waypoint group `index`; empty for a group the drawn spot does not have.
    std::vector<engine::Ref<engine::Transform>> GetWapointList(int index) const;
    void SetPlayerTransform();
    void SetMapObjectTransform(int unused = 0);
    void SetStartCameraToPlayer();

    // The shoot time of the running mission's waypoint mutator; 5 s when the mission has none.
    static float CurrentShootTime();

private:
    engine::Random random_{engine::LaunchSeed(0x4D07A702ull)};
};
