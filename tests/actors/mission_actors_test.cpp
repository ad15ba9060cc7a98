// The placed actors of the first mission as the shot rules will meet them: every hit zone leads to its
// actor, heads and bodies are told apart, the mission's actor list holds them all, and a ray at a head
// strikes that head's zone.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "actors/Actor.h"
#include "actors/PersonManager.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace {

class MissionActorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        std::ifstream in(KESTRANE_BUILD_DIR "/data/scenes/Mission_00_Normal_000.json");
        const nlohmann::json scene = nlohmann::json::parse(in);
        // The actors, their list and the map, as the scene places them (the core is not needed here).
        nlohmann::json root = {{"name", "Scene"}, {"children", nlohmann::json::array()}};
        for (const auto& o : scene["objects"]) {
            const std::string name = o.value("name", "");
            if (name == "Actors" || name == "Map") root["children"].push_back(o);
            if (name == "PersonManager") list = o;
        }
        placed = engine::Resources::InstantiateDocument({{"object", root}});
        ASSERT_NE(placed, nullptr);
        engine::Engine::Step(1.0f / 30.0f);
    }
    void TearDown() override { engine::Engine::Reset(); }

    engine::GameObject* placed = nullptr;
    nlohmann::json list;
};

TEST_F(MissionActorsTest, EveryZoneLeadsToItsActor) {
    const auto actors = placed->GetComponentsInChildren<Actor>();
    ASSERT_EQ(actors.size(), 5u);
    std::multiset<GameDefine::ActorID> kinds;
    for (Actor* actor : actors) {
        SCOPED_TRACE(actor->GetGameObject()->Name());
        kinds.insert(actor->actorID);
        EXPECT_TRUE(actor->isLive);
        ASSERT_TRUE(actor->actorEnergy);
        EXPECT_GT(actor->actorEnergy->currentEnergy, 0);
        std::set<ActorCollider::PersonColliderType> zones;
        for (ActorCollider* zone : actor->GetComponentsInChildren<ActorCollider>()) {
            ASSERT_TRUE(zone->actorHitCheck);
            EXPECT_EQ(zone->actorHitCheck->actor.Get(), actor);
            EXPECT_NE(zone->GetComponent<engine::Collider>(), nullptr);
            zones.insert(zone->currentPersonColliderType);
        }
        EXPECT_EQ(zones, (std::set{ActorCollider::PersonColliderType::Head, ActorCollider::PersonColliderType::Body}));
    }
    EXPECT_EQ(kinds.count(GameDefine::ActorID::Target), 1u);
    EXPECT_EQ(kinds.count(GameDefine::ActorID::Citizen), 3u);
    EXPECT_EQ(kinds.count(GameDefine::ActorID::Police), 1u);
    // The mission's actor list names every one of them.
    EXPECT_EQ(list["components"][0]["fields"]["personList"].size(), actors.size());
}

TEST_F(MissionActorsTest, RayAtAHeadStrikesTheHeadZone) {
    engine::GameObject* head = engine::GameObject::Find("Target_Boss/Head");
    ASSERT_NE(head, nullptr);
    const glm::vec3 eye(0.0f, 12.0f, 0.0f);
    const glm::vec3 at = head->GetTransform().Position();
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(eye, glm::normalize(at - eye), hit, 500.0f));
    ASSERT_TRUE(hit.collider);
    auto* zone = hit.collider->GetComponent<ActorCollider>();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->currentPersonColliderType, ActorCollider::PersonColliderType::Head);
    EXPECT_EQ(zone->actorHitCheck->actor->actorID, GameDefine::ActorID::Target);
}

}  // namespace
