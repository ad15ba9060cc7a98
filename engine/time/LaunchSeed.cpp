/*
 * Builds a 64-bit seed from the clock's ticks or a configured number, mixed with the caller's
 * salt.
 */
#include "engine/time/LaunchSeed.h"

#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/config/Settings.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/time/Clock.h"

namespace engine {

uint64_t LaunchSeed(uint64_t salt) {
    uint64_t base = static_cast<uint64_t>(Clock::UtcNow().Ticks());
    if (std::optional<std::string> fixed = Settings::Find("random.seed")) {
        try {
            size_t used = 0;
            // Base 0 also accepts a 0x prefix and leading-zero octal, so "010" gives 8. Parsing
            // stops at the first character that does not fit: "12ab" uses 2 of 4 characters and is
            // rejected below.
            const uint64_t v = std::stoull(*fixed, &used, 0);
            if (used != fixed->size()) throw std::invalid_argument("trailing text");
            base = v;
        } catch (...) {
            // Every owner of draws seeds from it: say it once per value, not once per owner.
            static std::mutex mutex;
            static std::string warned;
            const std::lock_guard<std::mutex> lock(mutex);
            if (warned != *fixed)
                Log::Warn("random.seed '" + *fixed + "' is not a whole number; the draws are seeded from the clock");
            warned = *fixed;
        }
    }
    // With salt 0 the product is 0, so base goes into the mix unchanged.
    uint64_t x = base ^ (salt * 0x9E3779B97F4A7C15ull);
    return SplitMix(x);
}

}  // namespace engine
