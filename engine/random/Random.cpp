/*
 * Turns one 64-bit seed into numbers, ranges and points, with four state words as the only thing
 * kept between calls. Seeding fills those words through SplitMix, and the other draws take their
 * bits from Next, so a result depends on the seed and on how many draws came before it. The
 * integer range and the circle and sphere methods loop until a candidate fits, so they use up a
 * varying number of draws.
 */
#include "engine/random/Random.h"

#include <cmath>

namespace engine {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

namespace {
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

Random::Random(uint64_t seed) { Seed(seed); }

void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    for (auto& s : s_) s = SplitMix(x);
}

// xoshiro256**: fast, small state, the same numbers everywhere.
uint64_t Random::Next() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

// Keeps the top 53 bits, as many as a double holds exactly, so the largest result is 1 - 2^-53 and
// not 1.
double Random::NextDouble() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first because the span can exceed int32_t: from -2^31 to 2^31 - 1 it is 4294967295.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Unbiased: reject the few values that would favour the low end.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    // The limit is a multiple of span, so the remainders come up equally often. Span 10 gives a
    // limit ending in 610, and the six top values are redrawn.
    do r = Next();
    while (r >= limit);
    return static_cast<int32_t>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::Value() {
    // 24 bits over [0, 2^24] inclusive so both ends can come up.
    const uint64_t r = Next() % ((1ull << 24) + 1);
    return static_cast<float>(r) / static_cast<float>(1 << 24);
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = Value();
    return minInclusive + (maxInclusive - minInclusive) * t;
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        const float x = static_cast<float>(NextDouble() * 2.0 - 1.0);
        const float y = static_cast<float>(NextDouble() * 2.0 - 1.0);
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        const float x = static_cast<float>(NextDouble() * 2.0 - 1.0);
        const float y = static_cast<float>(NextDouble() * 2.0 - 1.0);
        const float z = static_cast<float>(NextDouble() * 2.0 - 1.0);
        if (x * x + y * y + z * z <= 1.0f) return {x, y, z};
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        glm::vec3 p = InsideUnitSphere();
        const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // Redraws points too near the centre, where the division would magnify rounding or divide
        // by zero.
        if (len > 1e-4f) return p / len;
    }
}

}  // namespace engine
