// The shooting range at play: every target of a 90 s schedule (the shipped rows of "Target_Range_1")
// built from the pool "GamePoolManager" at the match start, then one frame after another with the targets
// moving on the server clock and one computer opponent shooting at them (its calls go nowhere: no room).
//
// BM_StartSpawn: the extension of the schedule and the building of every target, timed alone; the world
// is made fresh for each iteration. BM_MatchFrame: one 1/30 s frame (Engine::Step, one physics step)
// mid-match; its median over the repetitions is the figure. BM_TenMatches: ten whole matches one after
// another, each in a new world as the match scene is loaded anew; the counters give the pool's instances
// and the targets left alive after the first and after the tenth.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/GameUtils.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Paths.h"
#include "engine/pool/Pool.h"
#include "engine/time/Clock.h"
#include "range/PhotonLauncher.h"
#include "range/ShootingMark.h"
#include "range/ShootingMarkManager.h"
#include "range/ShootingRangeAIManager.h"
#include "range/ShootingRangeModeManager.h"

namespace {

constexpr float kDt = 1.0f / 30.0f;
constexpr int kTimeLimit = 90;

std::string Rows() {
    std::ifstream in(KESTRANE_BUILD_DIR "/data/tables/balance/ShootingRange.json");
    const nlohmann::json all = nlohmann::json::parse(in, nullptr, false);
    return all.is_object() && all.contains("Target_Range_1") ? all["Target_Range_1"].dump() : "[]";
}

struct World {
    engine::GameObject* root = nullptr;
    engine::SpawnPool* pool = nullptr;
    ShootingRangeModeManager* match = nullptr;
    ShootingMarkManager* range = nullptr;
    ShootingRangeAIManager* ai = nullptr;
    ShootingMarkSpawnDataset schedule;
};

// The range as "PVP_0" lays it out, without the rig and the screens.
World Make() {
    World w;
    w.root = engine::GameObject::Create("PVP_0");
    auto* poolObject = engine::GameObject::Create("GamePoolManager");
    poolObject->GetTransform().SetParent(&w.root->GetTransform());
    w.pool = poolObject->AddComponent<engine::SpawnPool>();
    w.pool->poolName = ShootingMarkManager::kPoolName;
    for (const char* model : {"ShootingMark_000", "ShootingMark_001", "ShootingMark_002"})
        w.pool->AddTemplate(std::string("InGame/Range/") + model, 30);
    w.match = w.root->AddComponent<ShootingRangeModeManager>();
    w.match->Launcher = engine::Ref<PhotonLauncher>(w.root->AddComponent<PhotonLauncher>());
    auto* rangeObject = engine::GameObject::Create("Range");
    rangeObject->GetTransform().SetParent(&w.root->GetTransform());
    w.range = rangeObject->AddComponent<ShootingMarkManager>();
    for (int i = 0; i <= 100; ++i) w.range->spawnPosX.push_back(static_cast<float>(i));
    w.range->spawnPosY = {0.9f, 1.3f};
    w.range->spawnPosTopZ = {2.0f, 3.5f, 5.0f};
    w.range->spawnPosBottomZ = {-2.0f, -3.5f, -5.0f};
    w.range->spawnPosSideZ = {-12.0f, 12.0f};
    w.range->sharedRange = [](int a, int b) { return a + (b - a) / 2; };
    w.match->SpawnManager = engine::Ref<ShootingMarkManager>(w.range);
    w.ai = w.root->AddComponent<ShootingRangeAIManager>();
    w.ai->ModeManager = engine::Ref<ShootingRangeModeManager>(w.match);
    w.match->AIManager = engine::Ref<ShootingRangeAIManager>(w.ai);

    ShootingRangeModeManager::PlayerData seat;
    seat.ActorNumber = 2;
    seat.IsAI = true;
    seat.Position = {0, 1.6f, 1.5f};
    DataWeapon gun;
    gun.shoot_delay = "1.2";
    gun.max_clipSize = "6";
    gun.max_reloadTime = "2.35";
    gun.max_attack = "139";
    seat.Weapon = gun;
    ShootingRangeAIParameter p;
    p.HeadShotRatio = 0.3f;
    p.AccuracyRingRadius = 0.4f;
    p.AccuracyRingDistance = 35;
    p.AliveTargetAgainShotRate = 0.5f;
    p.ShotDelayAliveTarget = 0.4f;
    p.ShotDelayDeadTarget = 1.0f;
    seat.AiParameter = p;
    w.match->GameData.PlayerDataset[2] = seat;
    engine::Random random(5);
    ShootingMarkSpawnDataset::InitializeFromJson(Rows(), GameUtils::GetServerTimeMs(), random, w.schedule);
    engine::Engine::Step(kDt);  // wakes and starts everything; the pool preloads
    return w;
}

void Start(World& w) {
    w.range->StartSpawn(w.schedule, kTimeLimit);
    w.ai->StartAIAgent(2);
}

void Setup() {
    engine::Engine::Reset();
    engine::Paths::SetDataRoot(KESTRANE_BUILD_DIR "/data");
    engine::Log::SetLevel(engine::Log::Level::Error);
    engine::Clock::SetUtcNow(engine::DateTime::FromYMDHMS(2026, 12, 28, 10, 0, 0));
}

void BM_StartSpawn(benchmark::State& state) {
    Setup();
    size_t targets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        World w = Make();
        state.ResumeTiming();
        w.range->StartSpawn(w.schedule, kTimeLimit);
        state.PauseTiming();
        targets = w.range->marks.size();
        engine::GameObject::Destroy(w.root);
        engine::Engine::Step(kDt);
        state.ResumeTiming();
    }
    state.counters["targets"] = static_cast<double>(targets);
    engine::Engine::Reset();
}
BENCHMARK(BM_StartSpawn)->Unit(benchmark::kMillisecond);

void BM_MatchFrame(benchmark::State& state) {
    Setup();
    World w = Make();
    Start(w);
    for (int i = 0; i < 300; ++i) engine::Engine::Step(kDt);  // 10 s in: targets up, the opponent shooting
    for (auto _ : state) engine::Engine::Step(kDt);
    state.counters["targets"] = static_cast<double>(w.range->marks.size());
    engine::Engine::Reset();
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond)->Iterations(600)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_TenMatches(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        for (int match = 1; match <= 10; ++match) {
            World w = Make();
            Start(w);
            for (int i = 0; i < (kTimeLimit + 5) * 30; ++i) engine::Engine::Step(kDt);
            const double pooled = w.pool->CountAll();
            if (match == 1) state.counters["pool_after_1"] = pooled;
            if (match == 10) state.counters["pool_after_10"] = pooled;
            engine::GameObject::Destroy(w.root);
            engine::Engine::Step(kDt);
            const double live = static_cast<double>(engine::GameObject::FindObjectsOfType<ShootingMark>(true).size());
            if (match == 1) state.counters["targets_left_after_1"] = live;
            if (match == 10) state.counters["targets_left_after_10"] = live;
        }
    }
    engine::Engine::Reset();
}
BENCHMARK(BM_TenMatches)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
