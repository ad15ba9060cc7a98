#pragma once
// The iOS side of the platform; on this build it supplies no device identifier.
#include <optional>
#include <string>

#include "engine/object/Component.h"

class TarnwickIOSManager : public engine::Component {
public:
    // Nothing fills it: iPhone requests carry no real device id.
    static inline std::optional<std::string> uuid;
    static std::optional<std::string> IOS_GetUUID() { return uuid; }
};
