// Envelope encode + decode (XTEA buffer + Base64) against the bare XTEA block loop over the same bytes.
// BM_EnvelopeRoundTrip also runs the bare loop beside each round trip (outside its timing) and reports
// `vs_bare_xtea`, the round trip's CPU time over the bare loop's (goal at most 1.1).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/Ratio.h"

#include "net/wire/Envelope.h"
#include "net/wire/XTea.h"

namespace {

const XTea kKey(0x4b7e2a91, 0xc35d08f6, 0xe1a47b3c, 0x9d52f08e);

std::string Text(size_t n) {
    std::string s;
    s.reserve(n);
    while (s.size() < n) s += R"({"userID":812,"instantID":"d3v1639338760000333333","data":"[1,2,3]"},)";
    s.resize(n);
    return s;
}

void RoundTrip(const std::string& text) {
    std::string body = wire::EncryptString(text, kKey);
    auto back = wire::DecryptString(body, kKey);
    benchmark::DoNotOptimize(back);
}

void BareLoop(const std::string& text, XTea::Bytes& block) {
    std::copy(text.begin(), text.end(), block.begin());
    kKey.EncipherBlocks(block.data(), block.size());
    kKey.DecipherBlocks(block.data(), block.size());
    benchmark::DoNotOptimize(block.data());
}

void BM_EnvelopeRoundTrip(benchmark::State& state) {
    const std::string text = Text(size_t(state.range(0)));
    XTea::Bytes block((text.size() + 8) / 8 * 8, 0);
    double envelope = 0.0, bare = 0.0;
    for (auto _ : state) {
        envelope += benchratio::CpuSecondsOf([&] { RoundTrip(text); });
        state.PauseTiming();
        bare += benchratio::CpuSecondsOf([&] { BareLoop(text, block); });
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
    state.counters["vs_bare_xtea"] = envelope / bare;
}

void BM_BareXteaLoop(benchmark::State& state) {
    const std::string text = Text(size_t(state.range(0)));
    XTea::Bytes block((text.size() + 8) / 8 * 8, 0);
    for (auto _ : state) BareLoop(text, block);
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

BENCHMARK(BM_EnvelopeRoundTrip)->Arg(256)->Arg(4096)->Arg(65536);
BENCHMARK(BM_BareXteaLoop)->Arg(256)->Arg(4096)->Arg(65536);

}  // namespace

BENCHMARK_MAIN();
