#include "engine/random/SubtractiveRandom.h"

#include <cstdlib>
#include <limits>

namespace engine {

namespace {
constexpr int32_t kBig = std::numeric_limits<int32_t>::max();
constexpr int32_t kSeedBase = 161803398;  // Knuth's choice: the golden ratio's digits
// a - b wrapping around as 32-bit two's complement: a large start value leaves the table's first entries
// negative, and the generator's sequence is defined by that wrap.
int32_t WrapSub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
}  // namespace

void SubtractiveRandom::Seed(int32_t seed) {
    const int32_t folded = seed == std::numeric_limits<int32_t>::min() ? kBig : std::abs(seed);
    int32_t mj = kSeedBase - folded;
    state_[55] = mj;
    int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        const int ii = (21 * i) % 55;
        state_[ii] = mk;
        mk = WrapSub(mj, mk);
        if (mk < 0) mk += kBig;
        mj = state_[ii];
    }
    for (int k = 1; k < 5; ++k)
        for (int i = 1; i < 56; ++i) {
            state_[i] = WrapSub(state_[i], state_[1 + (i + 30) % 55]);
            if (state_[i] < 0) state_[i] += kBig;
        }
    next_ = 0;
    nextp_ = 21;
}

int32_t SubtractiveRandom::Internal() {
    if (++next_ >= 56) next_ = 1;
    if (++nextp_ >= 56) nextp_ = 1;
    int32_t v = WrapSub(state_[next_], state_[nextp_]);
    if (v == kBig) --v;
    if (v < 0) v += kBig;
    state_[next_] = v;
    return v;
}

double SubtractiveRandom::Sample() { return Internal() * (1.0 / kBig); }

int32_t SubtractiveRandom::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const int64_t span = int64_t(maxExclusive) - minInclusive;
    return static_cast<int32_t>(minInclusive + static_cast<int64_t>(Sample() * double(span)));
}

}  // namespace engine
