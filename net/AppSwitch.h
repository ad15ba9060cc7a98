#pragma once
// The application id set in the core scene (53 for this product's Android build).
#include <cstdint>

#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
}

class AppSwitch : public engine::Component {
public:
    int32_t AppID = 53;
    static void Describe(engine::FieldSet<AppSwitch>& f);
};
