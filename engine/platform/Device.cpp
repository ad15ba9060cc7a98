/*
 * Gives the device identifier from the override if one was set, else from the settings with a
 * fixed fallback.
 */
#include "engine/platform/Device.h"

#include <optional>

#include "engine/config/Settings.h"

namespace engine {
namespace {
std::optional<std::string> g_override;
}

std::string Device::UniqueIdentifier() {
    if (g_override) return *g_override;
    return Settings::Get("device.uniqueIdentifier", "a3f9c2e71b8d4056");
}

void Device::SetUniqueIdentifier(const std::string& id) { g_override = id; }

}  // namespace engine
