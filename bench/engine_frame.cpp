// Cost of the engine's own frame work: component updates, live timers, and timer add/fire at scale.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/time/Timers.h"

using namespace engine;

namespace {
constexpr float kDt = 1.0f / 30.0f;

struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += 90.0f * 0.0333f; }
};

void MakeObjects(int n) {
    for (int i = 0; i < n; ++i) GameObject::Create("obj")->AddComponent<Spinner>();
    Engine::Step(kDt);  // start them
}

// The frame of the target: 1,000 updating components and 1,000 live timers (staggered intervals, a few
// of which fire in any frame).
void BM_Frame_1000Objects_1000Timers(benchmark::State& state) {
    Engine::Reset();
    MakeObjects(1000);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> period(0.5, 10.0);
    long fired = 0;
    std::vector<Disposable> keep;
    for (int i = 0; i < 1000; ++i) keep.push_back(Timers::Interval(period(rng), [&fired] { ++fired; }));
    for (auto _ : state) Engine::Step(kDt);
    benchmark::DoNotOptimize(fired);
    state.counters["timer_fires_per_frame"] = benchmark::Counter(static_cast<double>(fired) / state.iterations());
    Engine::Reset();
}
BENCHMARK(BM_Frame_1000Objects_1000Timers);

// Only component updates: time per Update call.
void BM_Frame_ComponentUpdates(benchmark::State& state) {
    Engine::Reset();
    const int n = static_cast<int>(state.range(0));
    MakeObjects(n);
    for (auto _ : state) Engine::Step(kDt);
    state.counters["per_update"] = benchmark::Counter(static_cast<double>(n),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
    Engine::Reset();
}
BENCHMARK(BM_Frame_ComponentUpdates)->Arg(1000)->Arg(10000);

// Every timer fires every frame (intervals of one frame's length): time per fire and reschedule.
void BM_Frame_TimersFiringEveryFrame(benchmark::State& state) {
    Engine::Reset();
    const int n = static_cast<int>(state.range(0));
    long fired = 0;
    std::vector<Disposable> keep;
    for (int i = 0; i < n; ++i) keep.push_back(Timers::Interval(kDt, [&fired] { ++fired; }));
    for (auto _ : state) Engine::Step(kDt);
    benchmark::DoNotOptimize(fired);
    state.counters["per_timer"] = benchmark::Counter(static_cast<double>(n),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
    Engine::Reset();
}
BENCHMARK(BM_Frame_TimersFiringEveryFrame)->Arg(1000)->Arg(10000);

// Adding a one-shot timer next to `range` live ones and firing it: grows with log n.
void BM_TimerAddAndFire(benchmark::State& state) {
    Engine::Reset();
    std::vector<Disposable> keep;
    for (int64_t i = 0; i < state.range(0); ++i) keep.push_back(Timers::After(1e9, [] {}));
    long fired = 0;
    constexpr int kBatch = 256;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) Timers::AfterFrames(1, [&fired] { ++fired; });
        Engine::Step(kDt);
    }
    benchmark::DoNotOptimize(fired);
    state.counters["per_timer"] = benchmark::Counter(
        kBatch, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Engine::Reset();
}
BENCHMARK(BM_TimerAddAndFire)->Arg(1000)->Arg(100000)->Arg(1000000);

}  // namespace

BENCHMARK_MAIN();
