// One mission frame with the player's rig placed from its template, 50 placed actors each with a body
// capsule and a head sphere, a look drag every frame (a finger moving a few pixels), and two ray-all
// queries of the rig's shot length per physics step (the shot ray and the scope's probe). Reports the
// cost of Engine::Step per frame; the median of the repetitions is the figure to read.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Touch.h"
#include "engine/log/EventLog.h"
#include "engine/object/GameObject.h"
#include "engine/object/Paths.h"
#include "engine/object/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/time/Streams.h"
#include "engine/time/Time.h"
#include "player/GamePlayTouchDragCheck.h"
#include "player/Player.h"
#include "player/PlayerRotationController.h"

namespace {

constexpr float kDt = 1.0f / 30.0f;

struct MissionWorld {
    MissionWorld() {
        engine::Engine::Reset();
        engine::EventLog::SetKeepEntries(false);
        engine::Paths::SetDataRoot(KESTRANE_BUILD_DIR "/data");
        rig = engine::Resources::Instantiate("InGame/Player");
        if (!rig) return;
        rig->GetComponent<Player>()->playerRotationController->SetEnabled(true);
        for (int i = 0; i < 50; ++i) {
            auto* actor = engine::GameObject::Create("Actor_" + std::to_string(i));
            const float a = static_cast<float>(i) * 0.37f;
            actor->GetTransform().SetPosition(
                {std::sin(a) * (20.0f + i), 0.0f, 30.0f + std::cos(a) * (10.0f + i)});
            auto* body = engine::GameObject::Create("Body", actor)->AddComponent<engine::CapsuleCollider>();
            body->radius = 0.35f;
            body->height = 1.6f;
            auto* headObj = engine::GameObject::Create("Head", actor);
            headObj->GetTransform().SetLocalPosition({0.0f, 0.9f, 0.0f});
            headObj->AddComponent<engine::SphereCollider>()->radius = 0.15f;
        }
        auto* ground = engine::GameObject::Create("Ground")->AddComponent<engine::BoxCollider>();
        ground->size = {400.0f, 1.0f, 400.0f};
        ground->center = {0.0f, -1.5f, 0.0f};

        engine::Transform* rigT = &rig->GetTransform();
        rays = engine::Streams::EveryFixedUpdate().Subscribe([this, rigT] {
            hits += engine::Physics::RaycastAll(rigT->Position(), rigT->Forward(), shotHits, 1000.0f);
            hits += engine::Physics::RaycastAll(rigT->Position(), rigT->Forward() + glm::vec3(0.001f, 0, 0),
                                                probeHits, 1000.0f);
        });
        engine::Touches::Down(0, finger);
        engine::Engine::StepFrames(3, kDt);
    }
    ~MissionWorld() {
        rays.Dispose();
        engine::Engine::Reset();
        engine::EventLog::SetKeepEntries(true);
    }

    void Frame() {
        // Sweep left and right so the view keeps turning within its limits.
        step += 1;
        finger.x += (step / 60) % 2 == 0 ? 3.0f : -3.0f;
        engine::Touches::MoveTo(0, finger);
        engine::Engine::Step(kDt);
    }

    engine::GameObject* rig = nullptr;
    engine::Disposable rays;
    std::vector<engine::RaycastHit> shotHits, probeHits;
    glm::vec2 finger{960.0f, 540.0f};
    int step = 0;
    long hits = 0;
};

void BM_MissionFrame(benchmark::State& state) {
    MissionWorld world;
    if (!world.rig) {
        state.SkipWithError("the rig template did not load");
        return;
    }
    for (auto _ : state) world.Frame();
    state.counters["fixed_steps_per_frame"] =
        engine::Time::FixedDeltaTime() > 0 ? kDt / engine::Time::FixedDeltaTime() : 0;
    state.counters["ray_hits"] =
        benchmark::Counter(static_cast<double>(world.hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MissionFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
