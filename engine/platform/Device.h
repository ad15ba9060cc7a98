#pragma once
// The operating system's device identifier. Headless: the setting "device.uniqueIdentifier", or a
// fixed text; tests may set it.
#include <string>

namespace engine {

class Device {
public:
    static std::string UniqueIdentifier();
    static void SetUniqueIdentifier(const std::string& id);
};

}  // namespace engine
