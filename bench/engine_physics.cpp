// Cost of physics queries over a mission-sized set of colliders: 50 actors with a head and a body zone
// on bone children, a ground and a few buildings.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {
// Times ray queries cast from the player's position into one fixed scene while the view direction
// sweeps from side to side. MakeScene resets the engine, builds the world and returns the player
// object, which stays valid until the Engine::Reset that closes each benchmark. Two benchmarks
// call Physics directly, so they time the query alone; the third puts its queries in a component
// and times whole engine steps.
constexpr float kDt = 1.0f / 30.0f;

// Creates 107 colliders: one ground, six buildings, and a body and a head for each of the 50
// actors.
GameObject* MakeScene() {
    Engine::Reset();
    GameObject* ground = GameObject::Create("Ground");
    // Half the ground's thickness below zero, which puts its top surface at height 0, where the
    // actors stand.
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    for (int i = 0; i < 6; ++i) {
        GameObject* b = GameObject::Create("Building");
        b->SetTag("Building");
        b->GetTransform().SetPosition({-60.0f + 24.0f * i, 10, 80});
        b->AddComponent<BoxCollider>()->SetSize({12, 20, 12});
    }
    for (int i = 0; i < 50; ++i) {
        GameObject* actor = GameObject::Create("Actor");
        // Ten columns by five rows; i / 10 is meant as integer division. Actor 37 is in column 7,
        // row 3, so x is -25 + 35 = 10 and z is 30 + 18 = 48.
        actor->GetTransform().SetPosition({-25.0f + (i % 10) * 5.0f, 0, 30.0f + (i / 10) * 6.0f});
        GameObject* hips = GameObject::Create("Hips", actor);
        hips->GetTransform().SetLocalPosition({0, 1, 0});
        GameObject* spine = GameObject::Create("Spine", hips);
        GameObject* body = GameObject::Create("Body", spine);
        body->SetTag("Target");
        auto* cap = body->AddComponent<CapsuleCollider>();
        cap->SetRadius(0.3f);
        cap->SetHeight(1.4f);
        GameObject* head = GameObject::Create("Head", spine);
        head->SetTag("Target");
        head->GetTransform().SetLocalPosition({0, 0.7f, 0});
        head->AddComponent<SphereCollider>()->SetRadius(0.15f);
    }
    GameObject* rig = GameObject::Create("Player");
    rig->GetTransform().SetPosition({0, 1.6f, 0});
    // One step before any query, so the timed loops do not pay for the new objects' first frame.
    Engine::Step(kDt);
    return rig;
}

void BM_Raycast(benchmark::State& state) {
    GameObject* rig = MakeScene();
    const glm::vec3 o = rig->GetTransform().Position();
    RaycastHit hit;
    int hits = 0;
    float yaw = -0.4f;
    for (auto _ : state) {
        // Radians, since the value goes to sin and cos. A sweep takes about 80 rays, and at z = 30
        // it covers x from about -12.7 to 12.7, so rays pass both through and between actors.
        yaw = yaw > 0.4f ? -0.4f : yaw + 0.01f;
        hits += Physics::Raycast(o, {std::sin(yaw), -0.01f, std::cos(yaw)}, hit, 1000.0f) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["colliders"] = static_cast<double>(Physics::LiveColliders().size());
    state.SetItemsProcessed(state.iterations());
    Engine::Reset();
}
BENCHMARK(BM_Raycast);

void BM_RaycastAll(benchmark::State& state) {
    GameObject* rig = MakeScene();
    const glm::vec3 o = rig->GetTransform().Position();
    // Kept outside the loop so that its storage can be reused from query to query.
    std::vector<RaycastHit> hits;
    size_t total = 0;
    float yaw = -0.4f;
    for (auto _ : state) {
        yaw = yaw > 0.4f ? -0.4f : yaw + 0.01f;
        total += Physics::RaycastAll(o, {std::sin(yaw), -0.01f, std::cos(yaw)}, hits, 1000.0f);
    }
    benchmark::DoNotOptimize(total);
    state.counters["hits_per_query"] = static_cast<double>(total) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    Engine::Reset();
}
BENCHMARK(BM_RaycastAll);

// The centre and mark probes of the scope: two ray-all queries every physics step while the view turns.
struct Probe : Component {
    std::vector<RaycastHit> hits;
    size_t seen = 0;
    void FixedUpdate() override {
        const Transform& t = GetTransform();
        seen += Physics::RaycastAll(t.Position(), t.Forward(), hits, 1000.0f);
        // Rotating a local direction makes the offset turn with the view: about one unit right and
        // one down at a distance of 100.
        seen += Physics::RaycastAll(t.Position(), t.Rotation() * glm::vec3(0.01f, -0.01f, 1), hits, 1000.0f);
    }
};

void BM_MissionFrame_50Actors_TwoRayAllPerStep(benchmark::State& state) {
    GameObject* rig = MakeScene();
    auto* probe = rig->AddComponent<Probe>();
    // Gets the probe's first frame out of the way before timing starts.
    Engine::Step(kDt);
    float yaw = 0;
    for (auto _ : state) {
        yaw = yaw > 20 ? -20 : yaw + 0.5f;
        // Turned before the step, so the probe's queries in that step see the new view.
        rig->GetTransform().SetLocalEulerAngles({0, yaw, 0});
        Engine::Step(kDt);
    }
    // Must be read before the reset below, which takes the probe away with the world.
    benchmark::DoNotOptimize(probe->seen);
    Engine::Reset();
}
BENCHMARK(BM_MissionFrame_50Actors_TwoRayAllPerStep);

}  // namespace
BENCHMARK_MAIN();
