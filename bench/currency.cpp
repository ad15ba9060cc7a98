// Currency amount arithmetic and display texts: operations per second, and heap allocations per operation
// (the in-place forms should make none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "mission/CurrencyUtils.h"

namespace {
// Measures CurrencyUtils operations on two fixed amounts while the replaced global operator new
// counts the program's allocations in this counter. Measure reads the counter on both sides of the
// timed loop, so whatever a benchmark prepares beforehand stays out of its figure. The arithmetic
// benchmarks change a local copy that carries over from one iteration to the next, while the
// comparisons and texts only read.
std::atomic<int64_t> g_allocations{0};
}  // namespace

// The counting allocator hands out malloc memory, so free is the matching release.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    // Relaxed order is enough, because only the total matters and no other data is published
    // through the counter.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be mistaken for exhausted memory, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Counts for itself instead of forwarding to the single-object form, so an array allocation
    // adds one, not two.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Runs `body` per iteration and reports operations per second and allocations per operation.
template <class Body>
void Measure(benchmark::State& state, Body&& body) {
    const int64_t before = g_allocations.load(std::memory_order_relaxed);
    for (auto _ : state) body();
    const int64_t allocs = g_allocations.load(std::memory_order_relaxed) - before;
    state.SetItemsProcessed(state.iterations());
    // The library divides the total by the iterations: 2,000 allocations over 1,000 iterations
    // show as 2.
    state.counters["allocs_per_op"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}

// Twenty-one digits, more than an unsigned 64-bit integer can hold, so the large-number path is
// the one measured.
const CurrencyAmount kBalance = CurrencyUtils::GetNumberStringToCurrency("987654321987654321987");
const CurrencyAmount kPrice = CurrencyUtils::GetNumberStringToCurrency("1234567");

void BM_PlusText(benchmark::State& state) {
    CurrencyAmount a = kBalance;
    Measure(state, [&] {
        CurrencyUtils::Plus(a, "1234567");
        benchmark::DoNotOptimize(a);
    });
}
void BM_Merge(benchmark::State& state) {
    CurrencyAmount a = kBalance;
    Measure(state, [&] {
        // The same value as the text in BM_PlusText but already parsed, so the gap between the two
        // shows what reading the text costs.
        CurrencyUtils::Merge(a, kPrice);
        benchmark::DoNotOptimize(a);
    });
}
void BM_SubtractText(benchmark::State& state) {
    CurrencyAmount a = kBalance;
    Measure(state, [&] {
        // The balance shrinks with every iteration, but it would take about 800 trillion
        // subtractions of this price to use it up.
        CurrencyUtils::Subtract(a, "1234567");
        benchmark::DoNotOptimize(a);
    });
}
void BM_SubtractAmount(benchmark::State& state) {
    CurrencyAmount a = kBalance;
    Measure(state, [&] {
        CurrencyUtils::Subtract(a, kPrice);
        benchmark::DoNotOptimize(a);
    });
}
void BM_IsMoreText(benchmark::State& state) {
    // The result is handed to DoNotOptimize because nothing else uses it, and an unused comparison
    // could be dropped.
    Measure(state, [&] { benchmark::DoNotOptimize(CurrencyUtils::IsMore(kBalance, "1234567")); });
}
void BM_IsMoreAmount(benchmark::State& state) {
    Measure(state, [&] { benchmark::DoNotOptimize(CurrencyUtils::IsMore(kBalance, kPrice)); });
}
void BM_FullString(benchmark::State& state) {
    Measure(state, [&] { benchmark::DoNotOptimize(CurrencyUtils::GetCountToFullString(kBalance)); });
}
void BM_ShortString(benchmark::State& state) {
    const CurrencyAmount belowMillion = CurrencyUtils::GetNumberStringToCurrency("999999");
    const bool small = state.range(0) != 0;
    Measure(state, [&] {
        // Both choices are const objects of one type, so the conditional yields a reference and
        // adds no copy to the allocation count.
        benchmark::DoNotOptimize(CurrencyUtils::GetCountToString(small ? belowMillion : kBalance));
    });
}

}  // namespace

BENCHMARK(BM_PlusText);
BENCHMARK(BM_Merge);
BENCHMARK(BM_SubtractText);
BENCHMARK(BM_SubtractAmount);
BENCHMARK(BM_IsMoreText);
BENCHMARK(BM_IsMoreAmount);
BENCHMARK(BM_FullString);
BENCHMARK(BM_ShortString)->Arg(0)->Arg(1)->ArgName("below_million");

BENCHMARK_MAIN();
