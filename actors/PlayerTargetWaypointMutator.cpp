/*
 * Lays out one play: Init draws a child group of this object through ModeProgressDraw, records the
 * group's player spot and waypoint lists, then places the player's rig and the map objects from
 * them. The placing methods work on what Init stored (currentPlayer, currentIndexTransform,
 * TargetWaypointSet); before it has run they find nothing and return early. The group draw and the
 * map object scatter take their numbers from the same random source, so changing the order or
 * number of draws changes the layout a seed gives.
 */
#include "actors/PlayerTargetWaypointMutator.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "actors/GameWaveManager.h"
#include "actors/ModeProgressDraw.h"
#include "actors/PlayerTargetRandomizer.h"
#include "core/GameUtils.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"

ENGINE_REGISTER_COMPONENT(PlayerTargetWaypointMutator)

void PlayerTargetWaypointMutator::Describe(engine::FieldSet<PlayerTargetWaypointMutator>& f) {
    f.Field("mapObject", &PlayerTargetWaypointMutator::mapObject).Field("ShootTime", &PlayerTargetWaypointMutator::ShootTime);
}

float PlayerTargetWaypointMutator::CurrentShootTime() {
    const GameWaveManager* waves = GameWaveManager::Current();
    const PlayerTargetWaypointMutator* mutator = waves ? waves->playerTargetWaypointMutator.Get() : nullptr;
    return mutator ? mutator->ShootTime : 5.0f;
}

void PlayerTargetWaypointMutator::Init() {
    GameUtils::Log("PlayerTargetWaypointMutator Init()");
    TransformSet.clear();
    TargetWaypointSet.clear();
    dataModeProgress = ModeProgressDraw::Read();
    // A negative result ends Init with both maps empty and nothing placed.
    const int p = ModeProgressDraw::Draw(GetTransform().ChildCount(), GameDefine::DataModeProgressIndexType::PlayerPositionIndex,
                                         random_, "player spot groups", dataModeProgress);
    if (p < 0) return;
    // The copy read above is older than the draw; reading again keeps this member in step with the
    // stored record.
    dataModeProgress = ModeProgressDraw::Read();
    // Wave targets get paths, not a spot of their own: target -1.
    engine::EventLog::Emit("spots", {{"player", p}, {"target", -1}}, "spots: player " + std::to_string(p));
    engine::Transform* group = GetTransform().GetChild(p);
    currentIndexTransform = group;
    currentPlayer = group->ChildCount() > 0 ? group->GetChild(0) : nullptr;
    // A group without a second child leaves this null, which ends the loop below at once;
    // GetWapointList then returns empty lists.
    engine::Transform* waypointGroups = group->ChildCount() > 1 ? group->GetChild(1) : nullptr;
    std::vector<engine::Ref<engine::Transform>> groups;
    for (int i = 0; waypointGroups && i < waypointGroups->ChildCount(); ++i) {
        engine::Transform* g = waypointGroups->GetChild(i);
        groups.emplace_back(g);
        // The index creates the entry even for a group without points. Three waypoint groups give
        // the keys 0, 1 and 2.
        std::vector<engine::Ref<engine::Transform>>& points = TargetWaypointSet[i];
        for (int k = 0; k < g->ChildCount(); ++k) points.emplace_back(g->GetChild(k));
    }
    TransformSet[p] = std::move(groups);
    SetPlayerTransform();
    SetMapObjectTransform();
}

std::vector<engine::Ref<engine::Transform>> PlayerTargetWaypointMutator::GetWapointList(int index) const {
    auto it = TargetWaypointSet.find(index);
    if (it == TargetWaypointSet.end()) return {};
    return it->second;
}

void PlayerTargetWaypointMutator::SetPlayerTransform() {
    GameUtils::Log("PlayerTargetWaypointMutator SetPlayerTransform()");
    engine::Transform* spot = currentPlayer.Get();
    if (!spot) {
        engine::Log::Warn("PlayerTargetWaypointMutator '" + Name() + "': the drawn spot group has no player spot");
        return;
    }
    std::vector<const engine::Transform*> sweep;
    // The points of group 0 stay out of the sweep. The pointers lead to the transforms themselves,
    // so they outlast the list copies GetWapointList returns.
    for (int g : {1, 2})
        for (const auto& t : GetWapointList(g))
            if (t) sweep.push_back(t.Get());
    PlayerSpots::PlaceRig(*spot, sweep, leftAngle, rightAngle);
    SetStartCameraToPlayer();
}

void PlayerTargetWaypointMutator::SetStartCameraToPlayer() {
    if (engine::Transform* spot = currentPlayer.Get()) PlayerSpots::SetStartCamera(*spot);
}

void PlayerTargetWaypointMutator::SetMapObjectTransform(int) {
    spawnIndex.clear();
    const std::vector<engine::Ref<engine::Transform>> points = GetWapointList(1);
    const int n = static_cast<int>(points.size());
    engine::Transform* group = currentIndexTransform.Get();
    // With 0 or 1 points the count n / 2 is 0 anyway; leaving here also skips the warning about
    // templates.
    if (n < 2 || !group) return;
    if (mapObject.empty()) {
        engine::Log::Warn("PlayerTargetWaypointMutator '" + Name() + "': no map object templates; none is placed");
        return;
    }
    engine::Transform* parent = group->ChildCount() > 2 ? group->GetChild(2) : group;
    // Half the points, rounded down, get an object: 5 points give 2.
    for (int k = 0; k < n / 2; ++k) {
        const std::string& templ = mapObject[static_cast<size_t>(random_.Range(0, static_cast<int32_t>(mapObject.size())))];
        // The free points are collected afresh each turn, so no point is drawn twice. At most n /
        // 2 are taken, so the list cannot be empty.
        std::vector<int> unused;
        for (int i = 0; i < n; ++i)
            if (std::find(spawnIndex.begin(), spawnIndex.end(), i) == spawnIndex.end()) unused.push_back(i);
        const int at = unused[static_cast<size_t>(random_.Range(0, static_cast<int32_t>(unused.size())))];
        // The point counts as used even when the copy below fails; that turn is then lost, not
        // repeated.
        spawnIndex.push_back(at);
        engine::GameObject* copy = engine::Resources::Instantiate(templ, parent);
        if (!copy || !points[static_cast<size_t>(at)]) continue;
        const glm::vec3 p = points[static_cast<size_t>(at)]->Position();
        // The angle moves the object along x only, by 4 * sin(a), between -4 and 4. An angle of 30
        // degrees adds 2; z stays that of the point.
        const float a = random_.Range(0.0f, 360.0f) * glm::pi<float>() / 180.0f;
        copy->GetTransform().SetLocalPosition(glm::vec3(p.x + 4.0f * std::sin(a), 0.0f, p.z));
        copy->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        copy->GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
}
