#include "engine/bundle/Crc32.h"

#include <array>

#if defined(__x86_64__) || defined(__i386__)
#define KESTRANE_CRC32_CLMUL 1
#include <immintrin.h>
#endif

namespace engine {
namespace {

std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}

// `crc` here is the running register (already inverted).
uint32_t TableCrc(const uint8_t* p, size_t n, uint32_t crc) {
    static const std::array<uint32_t, 256> table = MakeTable();
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xff] ^ (crc >> 8);
    return crc;
}

#ifdef KESTRANE_CRC32_CLMUL
bool ProcessorHasClmul() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    }();
    return has;
}

#define KESTRANE_CLMUL_TARGET __attribute__((target("pclmul,sse4.1")))

KESTRANE_CLMUL_TARGET inline __m128i Load(const uint8_t* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// x times k (its two 64-bit halves by k's), plus the next 16 bytes.
KESTRANE_CLMUL_TARGET inline __m128i Fold(__m128i x, __m128i k, __m128i next) {
    const __m128i lo = _mm_clmulepi64_si128(x, k, 0x00);
    const __m128i hi = _mm_clmulepi64_si128(x, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(hi, lo), next);
}

// Carry-less multiplication folding (Gopal et al., "Fast CRC Computation for Generic Polynomials Using
// PCLMULQDQ"), bit-reflected: four 128-bit lanes fold 64 bytes a step, then one lane, then a Barrett
// reduction to 32 bits. The constants are powers of x modulo the polynomial, from that paper. `n` is a
// multiple of 16 and at least 64.
// With `Move`, every 16 bytes read are written again at the same place from `to` (after they are read, so
// the ranges may overlap with `to` lower).
template <bool Move>
KESTRANE_CLMUL_TARGET uint32_t ClmulCrc(const uint8_t* p, size_t n, uint32_t crc, uint8_t* to) {
    const uint8_t* const start = p;
    const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i k5k0 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i poly = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    auto put = [&](const uint8_t* at, __m128i v) {
        if constexpr (Move) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + (at - start)), v);
    };
    __m128i x1 = Load(p), x2 = Load(p + 16), x3 = Load(p + 32), x4 = Load(p + 48);
    put(p, x1), put(p + 16, x2), put(p + 32, x3), put(p + 48, x4);
    x1 = _mm_xor_si128(x1, _mm_cvtsi32_si128(static_cast<int>(crc)));
    p += 64;
    n -= 64;
    for (; n >= 64; p += 64, n -= 64) {
        const __m128i y1 = Load(p), y2 = Load(p + 16), y3 = Load(p + 32), y4 = Load(p + 48);
        put(p, y1), put(p + 16, y2), put(p + 32, y3), put(p + 48, y4);
        x1 = Fold(x1, k1k2, y1);
        x2 = Fold(x2, k1k2, y2);
        x3 = Fold(x3, k1k2, y3);
        x4 = Fold(x4, k1k2, y4);
    }
    x1 = Fold(x1, k3k4, x2);
    x1 = Fold(x1, k3k4, x3);
    x1 = Fold(x1, k3k4, x4);
    for (; n >= 16; p += 16, n -= 16) {
        const __m128i y = Load(p);
        put(p, y);
        x1 = Fold(x1, k3k4, y);
    }
    // 128 bits to 64, then Barrett.
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
    __m128i x2r = _mm_clmulepi64_si128(x1, k3k4, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2r);
    x2r = _mm_srli_si128(x1, 4);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k5k0, 0x00), x2r);
    x2r = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), poly, 0x10);
    x2r = _mm_clmulepi64_si128(_mm_and_si128(x2r, low32), poly, 0x00);
    x1 = _mm_xor_si128(x1, x2r);
    return static_cast<uint32_t>(_mm_extract_epi32(x1, 1));
}

#undef KESTRANE_CLMUL_TARGET
#endif

}  // namespace

namespace {

uint32_t Checksum(const uint8_t* p, size_t n, uint32_t crc, uint8_t* to) {
    crc = ~crc;
#ifdef KESTRANE_CRC32_CLMUL
    // Bundles of megabytes are checked on load; the table is the reference and takes the short tail.
    if (n >= 64 && ProcessorHasClmul()) {
        const size_t whole = n & ~size_t(15);
        crc = to ? ClmulCrc<true>(p, whole, crc, to) : ClmulCrc<false>(p, whole, crc, nullptr);
        p += whole;
        n -= whole;
        if (to) to += whole;
    }
#endif
    if (to) {
        for (size_t i = 0; i < n; ++i) {
            const uint8_t b = p[i];
            crc = TableCrc(&b, 1, crc);
            to[i] = b;
        }
        return ~crc;
    }
    return ~TableCrc(p, n, crc);
}

}  // namespace

uint32_t Crc32(std::span<const uint8_t> data, uint32_t crc) {
    return Checksum(data.data(), data.size(), crc, nullptr);
}

uint32_t Crc32Moving(uint8_t* to, const uint8_t* from, size_t n, uint32_t crc) {
    if (to == from) return Crc32(std::span(from, n), crc);
    return Checksum(from, n, crc, to);
}

}  // namespace engine
