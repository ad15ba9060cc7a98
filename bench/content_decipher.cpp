// Decipherment of a marked bundle as the loader does it: decipher the inner bytes and load the real bundle
// from memory. Reports MB/s of enciphered input, the peak of heap bytes in use above the start, and the
// speed against OpenSSL's AES-256-CBC decipherment of the same bytes in the same run (`vs_openssl_aes`,
// goal at least 0.2: the 256-bit block has no OpenSSL routine, so AES over the same bytes is the yardstick).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

#include "bench/Ratio.h"
#include "content/AESCryption.h"
#include "content/AssetBundleManager.h"
#include "engine/bundle/Bundle.h"
#include "engine/config/Settings.h"
#include "engine/crypto/Rijndael.h"
#include "engine/log/Log.h"

namespace {
std::atomic<int64_t> g_inUse{0};
std::atomic<int64_t> g_peak{0};

void Track(int64_t delta) {
    const int64_t now = g_inUse.fetch_add(delta) + delta;
    int64_t peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}
}  // namespace

// Heap accounting for the peak-memory figure: every allocation carries its size in front.
void* operator new(std::size_t n) {
    void* p = std::malloc(n + 16);
    if (!p) throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = n;
    Track(static_cast<int64_t>(n));
    return static_cast<char*>(p) + 16;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    char* base = static_cast<char*>(p) - 16;
    Track(-static_cast<int64_t>(*reinterpret_cast<std::size_t*>(base)));
    std::free(base);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace {

// An enciphered bundle whose real bundle holds `megabytes` of incompressible data.
std::shared_ptr<engine::Bundle> MarkedBundle(int megabytes) {
    std::vector<uint8_t> payload(static_cast<size_t>(megabytes) << 20);
    std::mt19937 rng(7);
    for (auto& b : payload) b = static_cast<uint8_t>(rng());
    const auto inner = engine::Bundle::Pack("big", {{"big_model.bytes", payload}});
    const auto enciphered = *AESCryption::Encryption(inner);
    const auto outer =
        engine::Bundle::Pack("big", {{"____cryptosign____big.txt", {}}, {"big.bytes", enciphered}});
    return engine::Bundle::LoadFromMemory(outer, "big");
}

// CPU seconds of OpenSSL's AES-256-CBC decipherment of `bytes` (whole blocks, no padding check).
double OpenSslAesSeconds(const std::vector<uint8_t>& bytes) {
    const std::vector<uint8_t> key(32, 0x5a), iv(16, 0xa5);
    std::vector<uint8_t> out(bytes.size() + 32);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    const double seconds = benchratio::CpuSecondsOf([&] {
        int n = 0;
        EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key.data(), iv.data());
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        EVP_DecryptUpdate(ctx, out.data(), &n, bytes.data(), static_cast<int>(bytes.size()));
        benchmark::DoNotOptimize(out.data());
    });
    EVP_CIPHER_CTX_free(ctx);
    return seconds;
}

void BM_DecipherBundle(benchmark::State& state) {
    engine::Log::SetLevel(engine::Log::Level::Off);
    const int mb = static_cast<int>(state.range(0));
    // The outer and the real bundle are loaded at once, each about `mb`: room for both past the default.
    engine::Settings::Set(engine::Bundle::kBudgetSetting, std::to_string(4 * mb + 16));
    int64_t peak = 0;
    size_t inputBytes = 0;
    double ours = 0.0, openssl = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto received = MarkedBundle(mb);
        if (!received) {
            state.SkipWithError("the enciphered bundle does not load");
            break;
        }
        {
            const auto inner = received->Find("big", engine::AssetKind::Text);  // let go before the decipherment
            inputBytes = inner->Size();
            openssl += OpenSslAesSeconds(*inner->bytes);
        }
        const int64_t base = g_inUse.load();
        g_peak = base;
        state.ResumeTiming();
        const double start = benchratio::ThreadCpuSeconds();
        auto bundle = AssetBundleManager::DecryptingAssetBundle(received);
        received.reset();
        benchmark::DoNotOptimize(bundle);
        ours += benchratio::ThreadCpuSeconds() - start;
        state.PauseTiming();
        if (!bundle || !bundle->Contains("big_model")) state.SkipWithError("decipherment failed");
        peak = std::max(peak, g_peak.load() - base);
        bundle.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(inputBytes) * state.iterations());
    state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["input_MB"] = static_cast<double>(inputBytes) / (1 << 20);
    state.counters["openssl_aes_MBps"] = static_cast<double>(inputBytes) * state.iterations() / openssl / (1 << 20);
    state.counters["vs_openssl_aes"] = openssl / ours;
}
// The cipher alone: CBC decipherment of 4 MB with a derived key, against OpenSSL's AES-256-CBC of the same
// bytes (`vs_openssl_aes`). What the bundle load adds on top is the rest of BM_DecipherBundle.
void BM_RijndaelCbcDecipher(benchmark::State& state) {
    std::vector<uint8_t> data(4u << 20);
    std::mt19937 rng(7);
    for (auto& b : data) b = static_cast<uint8_t>(rng());
    const std::vector<uint8_t> key(32, 0x5a);
    auto cipher = engine::Rijndael::Create(key, 32);
    const auto enciphered = engine::RijndaelCbc::Encrypt(*cipher, key, data);
    double ours = 0.0, openssl = 0.0;
    for (auto _ : state) {
        ours += benchratio::CpuSecondsOf([&] {
            auto plain = engine::RijndaelCbc::Decrypt(*cipher, key, enciphered);
            benchmark::DoNotOptimize(plain);
        });
        state.PauseTiming();
        openssl += OpenSslAesSeconds(enciphered);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(enciphered.size()) * state.iterations());
    state.counters["aes_instructions"] = cipher->UsesAesInstructions() ? 1 : 0;
    state.counters["vs_openssl_aes"] = openssl / ours;
}
BENCHMARK(BM_RijndaelCbcDecipher)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_DecipherBundle)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
