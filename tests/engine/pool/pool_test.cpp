// Named pools: spawning from templates, reuse, returns (now and later), and lookup by name.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/SceneManager.h"
#include "engine/pool/Pool.h"

using namespace engine;

namespace {
constexpr float kDt = 1.0f / 30.0f;

// Counts its wake-ups, so reuse and first spawns can be told apart.
struct PoolProbe : Component {
    int awakes = 0, enables = 0, disables = 0;
    glm::vec3 poseAtEnable{0.0f};
    void Awake() override { ++awakes; }
    void OnEnable() override {
        ++enables;
        poseAtEnable = GetTransform().Position();
    }
    void OnDisable() override { ++disables; }
};
ENGINE_REGISTER_COMPONENT(PoolProbe)

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Resources::ClearCache();
        source_ = SceneManager::AddDocumentSource([](const std::string& key) -> std::optional<nlohmann::json> {
            if (key == "resources/Pools/Bullet_000")
                return nlohmann::json{{"object", {{"name", "Bullet_000"}, {"components", {{{"type", "PoolProbe"}}}}}}};
            if (key == "resources/Pools/Blood000") return nlohmann::json{{"object", {{"name", "Blood000"}}}};
            return std::nullopt;
        });
    }
    void TearDown() override {
        SceneManager::RemoveDocumentSource(source_);
        Resources::ClearCache();
        Engine::Reset();
    }
    static SpawnPool* MakePool(const std::string& name = "GamePoolManager") {
        nlohmann::json doc = {{"object",
                               {{"name", name},
                                {"components",
                                 {{{"type", "SpawnPool"},
                                   {"fields",
                                    {{"templates", {"Pools/Bullet_000", "Pools/Blood000"}},
                                     {"preloadAmounts", {2}}}}}}}}}};
        GameObject* go = Resources::InstantiateDocument(doc);
        return go ? go->GetComponent<SpawnPool>() : nullptr;
    }
    int source_ = 0;
};

TEST_F(PoolTest, SpawnsReusesAndReturns) {
    ASSERT_NE(MakePool(), nullptr);
    Engine::Step(kDt);  // the pool starts and preloads
    SpawnPool* pool = PoolManager::Get("GamePoolManager");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->CountFree("Bullet_000"), 2);

    GameObject* parent = GameObject::Create("FirePos");
    GameObject* a = pool->Spawn("Bullet_000", {1, 2, 3}, glm::quat(1, 0, 0, 0), &parent->GetTransform());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name(), "Bullet_000");
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_EQ(a->GetTransform().Parent(), &parent->GetTransform());
    auto* probe = a->GetComponent<PoolProbe>();
    EXPECT_EQ(probe->awakes, 1) << "preloaded instances wake when first spawned";
    EXPECT_EQ(probe->poseAtEnable, glm::vec3(1, 2, 3)) << "placed before it is switched on";
    EXPECT_TRUE(pool->IsSpawned(a));

    EXPECT_TRUE(pool->Despawn(a));
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->GetTransform().Parent(), &pool->GetTransform());
    EXPECT_FALSE(pool->Despawn(a)) << "a second return is refused";
    EXPECT_FALSE(pool->Despawn(parent)) << "so is an object the pool never gave out";

    GameObject* b = pool->Spawn("Bullet_000", {4, 5, 6}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(b, a) << "the returned instance is handed out again";
    EXPECT_EQ(probe->awakes, 1);
    EXPECT_EQ(probe->enables, 2);
    EXPECT_EQ(b->GetTransform().Parent(), &pool->GetTransform());
    // With a group object, parentless spawns and returns go there; once it is gone, back to the pool.
    GameObject* group = GameObject::Create("Group");
    pool->group = group;
    EXPECT_TRUE(pool->Despawn(b));
    EXPECT_EQ(b->GetTransform().Parent(), &group->GetTransform());
    b = pool->Spawn("Bullet_000", {4, 5, 6}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(b->GetTransform().Parent(), &group->GetTransform());
    EXPECT_TRUE(pool->Despawn(b));
    b = pool->Spawn("Bullet_000", {4, 5, 6}, glm::quat(1, 0, 0, 0), &parent->GetTransform());
    GameObject::Destroy(group);
    EXPECT_TRUE(pool->Despawn(b));
    EXPECT_EQ(b->GetTransform().Parent(), &pool->GetTransform());
    b = pool->Spawn("Bullet_000", {4, 5, 6}, glm::quat(1, 0, 0, 0));

    // Many shots in a row never grow the pool beyond what is out at once. The records of returned
    // instances are kept for the next spawns: each must be known by the instance it was taken for.
    int misknown = 0;
    for (int i = 0; i < 100; ++i) {
        GameObject* x = pool->Spawn("Blood000", {0, 0, 0}, glm::quat(1, 0, 0, 0));
        GameObject* y = pool->Spawn("Bullet_000", {0, 0, 0}, glm::quat(1, 0, 0, 0));
        if (!pool->IsSpawned(x) || !pool->IsSpawned(y)) ++misknown;
        if (!pool->Despawn(i % 2 ? x : y) || pool->IsSpawned(i % 2 ? x : y)) ++misknown;
        if (!pool->Despawn(i % 2 ? y : x)) ++misknown;
    }
    EXPECT_EQ(misknown, 0);
    EXPECT_EQ(pool->CountAll("Blood000"), 1);
    EXPECT_EQ(pool->Spawn("NoSuchThing"), nullptr);
}

TEST_F(PoolTest, DelayedReturnsAndThePoolsLife) {
    SpawnPool* pool = MakePool();
    Engine::Step(kDt);
    GameObject* fx = pool->Spawn("Blood000", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    pool->Despawn(fx, 1.0);
    Engine::RunFor(0.9, kDt);
    EXPECT_TRUE(fx->ActiveSelf());
    Engine::RunFor(0.2, kDt);
    EXPECT_FALSE(fx->ActiveSelf());
    EXPECT_EQ(pool->CountFree("Blood000"), 1);

    // A second pool under a taken name is refused; the first stays the one found.
    SpawnPool* twin = MakePool();
    EXPECT_EQ(PoolManager::Get("GamePoolManager"), pool);
    GameObject::Destroy(twin->GetGameObject());

    // A return due after the pool went does nothing.
    GameObject* late = pool->Spawn("Blood000", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    late->GetTransform().SetParent(nullptr);  // out in the scene, not under the pool
    pool->Despawn(late, 0.5);
    GameObject::Destroy(pool->GetGameObject());
    Engine::Step(kDt);
    EXPECT_EQ(PoolManager::Get("GamePoolManager"), nullptr);
    Engine::RunFor(1.0, kDt);
    EXPECT_TRUE(late->ActiveSelf());

    // A pool made in code, with a template object to copy.
    GameObject* holder = GameObject::Create("Effects");
    auto* p2 = holder->AddComponent<SpawnPool>();
    GameObject* original = GameObject::Create("Spark");
    EXPECT_TRUE(p2->AddTemplate("Spark", original));
    EXPECT_FALSE(p2->AddTemplate("Spark", original)) << "names are unique in a pool";
    EXPECT_TRUE(p2->AddTemplate("Pools/Missing")) << "a template may arrive with a bundle later";
    EXPECT_EQ(p2->Spawn("Missing"), nullptr);
    EXPECT_EQ(PoolManager::Get("Effects"), p2);
    GameObject* s = p2->Spawn("Spark");
    ASSERT_NE(s, nullptr);
    EXPECT_NE(s, original);
}

}  // namespace
