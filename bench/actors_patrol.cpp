// The mission frame of bench/mission_frame.cpp (rig, look drag, two shot-length ray queries per physics
// step) with 100 actors from the stage's citizen template patrolling ping-pong paths on their nav
// agents, each with its animation controller, watched by the mission's crowd manager, which sets the
// slow-motion scale and back every two seconds. The median frame is the figure to set beside
// BM_MissionFrame's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "actors/Actor.h"
#include "actors/ActorAnimationController.h"
#include "actors/ActorMoveController.h"
#include "actors/ActorMoveEvent.h"
#include "actors/PersonManager.h"
#include "bench/MissionWorld.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavPathMover.h"
#include "engine/navigation/WaypointPath.h"

namespace {

struct PatrolWorld {
    explicit PatrolWorld(int actors) : world(0) {
        crowd = engine::GameObject::Create("PersonManager")->AddComponent<Orvane::PersonManager>();
        for (int i = 0; i < actors; ++i) {
            engine::GameObject* go = engine::Resources::Instantiate("InGame/Actors/Citizen");
            if (!go) return;
            go->SetActive(false);
            go->SetName("Citizen_" + std::to_string(i));
            const float a = static_cast<float>(i) * 0.37f;
            const glm::vec3 at{std::sin(a) * (20.0f + i), 0.0f, 30.0f + std::cos(a) * (10.0f + i)};
            go->GetTransform().SetPosition(at);
            auto* path = engine::GameObject::Create("Patrol_" + std::to_string(i))->AddComponent<engine::WaypointPath>();
            path->points = {at, at + glm::vec3(6, 0, 0), at + glm::vec3(6, 0, 6), at + glm::vec3(0, 0, 6)};
            if (!go->GetComponent<engine::Animator>()) go->AddComponent<engine::Animator>();
            if (!go->GetComponent<ActorAnimationController>()) go->AddComponent<ActorAnimationController>();
            if (!go->GetComponent<engine::NavMeshAgent>()) go->AddComponent<engine::NavMeshAgent>();
            if (!go->GetComponent<engine::NavPathMover>()) go->AddComponent<engine::NavPathMover>();
            if (!go->GetComponent<ActorMoveEvent>()) go->AddComponent<ActorMoveEvent>();
            auto* move = go->GetComponent<ActorMoveController>();
            if (!move) move = go->AddComponent<ActorMoveController>();
            move->patrolPath = path;
            move->currentStartPatrolType = ActorMoveController::StartPatrolType::Patrol_Walk;
            go->SetActive(true);
            crowd->personList.emplace_back(go->GetComponent<Actor>());
        }
        ready = world.rig != nullptr && static_cast<int>(crowd->personList.size()) == actors;
        engine::Engine::StepFrames(2, kDt);
    }

    void Frame() {
        // Slow motion and back, as the slow-motion manager asks the crowd.
        if (++frames % 60 == 0) crowd->SetAllTimescale((frames / 60) % 2 == 1 ? 0.5f : 1.0f);
        world.Frame();
    }

    MissionWorld world;
    Orvane::PersonManager* crowd = nullptr;
    bool ready = false;
    int frames = 0;
};

void BM_ActorsPatrolling(benchmark::State& state) {
    PatrolWorld patrol(static_cast<int>(state.range(0)));
    if (!patrol.ready) {
        state.SkipWithError("the rig or the citizen template did not load");
        return;
    }
    for (auto _ : state) patrol.Frame();
}
BENCHMARK(BM_ActorsPatrolling)->Arg(100)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
