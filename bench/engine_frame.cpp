// Cost of the engine's own frame work: component updates, live timers, and timer add/fire at scale.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

#include "bench/Ratio.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/time/Timers.h"

using namespace engine;

// Counts heap allocations, to show the steady frame makes none. (GCC takes the malloc/free pair behind
// a replaced operator new for a mismatch.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
std::atomic<long> g_allocations{0};
void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
constexpr float kDt = 1.0f / 30.0f;

struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += 90.0f * 0.0333f; }
};

std::vector<Component*> MakeObjects(int n) {
    std::vector<Component*> made;
    for (int i = 0; i < n; ++i) made.push_back(GameObject::Create("obj")->AddComponent<Spinner>());
    Engine::Step(kDt);  // start them
    return made;
}

// The baseline of a frame's updates: one virtual call per component, nothing else.
[[gnu::noinline]] void BareUpdates(const std::vector<Component*>& components) {
    for (Component* c : components) c->Update();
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
    const long allocationsBefore = g_allocations.load();
    for (auto _ : state) Engine::Step(kDt);
    const long allocations = g_allocations.load() - allocationsBefore;
    benchmark::DoNotOptimize(fired);
    state.counters["timer_fires_per_frame"] = benchmark::Counter(static_cast<double>(fired) / state.iterations());
    state.counters["allocations_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    Engine::Reset();
}
BENCHMARK(BM_Frame_1000Objects_1000Timers);

// Only component updates: time per Update call, and `vs_bare_virtual_loop`, the frames' CPU time over as
// many bare loops of virtual Update calls over the same components, run after them (goal at most 1.5).
void BM_Frame_ComponentUpdates(benchmark::State& state) {
    Engine::Reset();
    const int n = static_cast<int>(state.range(0));
    const std::vector<Component*> components = MakeObjects(n);
    const double start = benchratio::ThreadCpuSeconds();
    for (auto _ : state) Engine::Step(kDt);
    const double frames = benchratio::ThreadCpuSeconds() - start;
    const double bare = benchratio::CpuSecondsOf([&] {
        for (int64_t i = 0; i < state.iterations(); ++i) BareUpdates(components);
    });
    state.counters["vs_bare_virtual_loop"] = frames / bare;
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
