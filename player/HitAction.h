#pragma once
// The hit records a shot strategy hands to the mission's kill rule.
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/physics/Physics.h"

class Actor;
class ActorCollider;

// The hit zone a ray hit struck, or null for an object that is none.
ActorCollider* ZoneOf(const engine::RaycastHit& hit);
// The actor that zone belongs to, or null.
Actor* ActorOf(const engine::RaycastHit& hit);

// A piercing shot: every actor in front of the first building, and that building.
struct HitPenetration {
    std::vector<engine::RaycastHit> hits_Target;
    engine::RaycastHit hit_LastOne;
    engine::RaycastHit hit_Building;
    bool targetHit = false;
    bool buildingHit = false;
};

// One actor struck by a shotgun volley, with the pellets that struck it.
struct HitShotGun {
    engine::Ref<Actor> hit_Target;
    std::vector<engine::RaycastHit> hits_Raycast;
    int32_t hits_Count = 0;
};

class HitAction : public engine::Component {
  public:
    static void Describe(engine::FieldSet<HitAction>& f);

    engine::RaycastHit hit;
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    std::string index;
    HitPenetration hitPenetration;
    std::vector<HitShotGun> hitShotGun;
};
