#pragma once
// Knuth's subtractive generator (55-word state, modulus 2147483647), for sequences that two machines must
// draw alike from one shared seed: every peer of a match seeded with the room's seed gets the same numbers.
// Not thread-safe; one per owner.
#include <cstdint>

namespace engine {

class SubtractiveRandom {
public:
    explicit SubtractiveRandom(int32_t seed = 0) { Seed(seed); }
    void Seed(int32_t seed);

    // The next sample in [0, 1).
    double Sample();
    // min + the whole part of (Sample() * (max - min)): in [min, max); min when the range is empty.
    int32_t Range(int32_t minInclusive, int32_t maxExclusive);

private:
    int32_t Internal();

    int32_t state_[56] = {};
    int next_ = 0;
    int nextp_ = 21;
};

}  // namespace engine
