#pragma once
#include <cstdint>

namespace engine {

// The seed of an owner's generator, taken once when the owner is made: from the setting "random.seed"
// when it is set (tests and replays fix every draw with it), else from the clock. `salt` keeps owners
// made in the same moment apart. A setting that is not a whole number is reported and the clock used.
uint64_t LaunchSeed(uint64_t salt = 0);

}  // namespace engine
