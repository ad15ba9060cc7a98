#pragma once
// A seedable random source owned by whoever needs one (no shared global state): the same seed gives the
// same sequence on every machine.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Random {
  public:
    explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull);
    void Seed(uint64_t seed);

    // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    // A number in [minInclusive, maxInclusive] (either order).
    float Range(float minInclusive, float maxInclusive);
    // A number in [0, 1].
    float Value();
    // A point inside (or on) the unit circle / sphere, uniform over its area / volume.
    glm::vec2 InsideUnitCircle();
    glm::vec3 InsideUnitSphere();
    // A point on the unit sphere, uniform over its surface.
    glm::vec3 OnUnitSphere();

    // The raw 64 random bits behind the others.
    uint64_t Next();
    // A double in [0, 1).
    double NextDouble();

  private:
    uint64_t s_[4];
};

// One step of the mixer that spreads a seed over the generator's state: the next of the sequence from `x`.
uint64_t SplitMix(uint64_t& x);

}  // namespace engine
