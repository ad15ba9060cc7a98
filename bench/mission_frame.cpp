// One mission frame with the player's rig placed from its template, 50 placed actors each with a body
// capsule and a head sphere, a look drag every frame (a finger moving a few pixels), and two ray-all
// queries of the rig's shot length per physics step (the shot ray and the scope's probe). Reports the
// cost of Engine::Step per frame; the median of the repetitions is the figure to read.
// BM_MissionFrameScopeMark is the same frame with 100 actors where the two queries are the scope
// overlay's own mark step (centre ray and mark ray, both nearest hits, the mark moved and coloured);
// BM_ScopeMarkStep is that step alone, with the heap allocations it makes per step.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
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
#include "player/PlayerShootController.h"
#include "player/PlayerZoomControoller.h"
#include "player/Scope.h"
#include "bench/MissionWorld.h"

// Counts heap allocations, so the mark step can show it makes none.
namespace {
std::atomic<long> g_allocations{0};
}
// Out of line, so the compiler does not pair the library's delete with malloc and warn.
[[gnu::noinline]] void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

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

void BM_MissionFrame100(benchmark::State& state) {
    MissionWorld world(100);
    if (!world.rig) {
        state.SkipWithError("the rig template did not load");
        return;
    }
    for (auto _ : state) world.Frame();
}
BENCHMARK(BM_MissionFrame100)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MissionFrameScopeMark(benchmark::State& state) {
    MissionWorld world(100, true);
    if (!world.rig || !world.overlay) {
        state.SkipWithError("the rig or the scope overlay template did not load");
        return;
    }
    for (auto _ : state) world.Frame();
}
BENCHMARK(BM_MissionFrameScopeMark)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ScopeMarkStep(benchmark::State& state) {
    MissionWorld world(100, true);
    if (!world.rig || !world.overlay) {
        state.SkipWithError("the rig or the scope overlay template did not load");
        return;
    }
    world.overlay->MarkStep();  // the hit lists grow once
    long steps = 0;
    const long before = g_allocations.load();
    for (auto _ : state) {
        world.overlay->MarkStep();
        ++steps;
    }
    state.counters["allocations_per_step"] =
        steps ? static_cast<double>(g_allocations.load() - before) / static_cast<double>(steps) : 0.0;
}
BENCHMARK(BM_ScopeMarkStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
