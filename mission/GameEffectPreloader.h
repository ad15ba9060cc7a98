#pragma once
// Spawns each listed pool entry once at mission start and returns it a second later, so its first real
// use does not stall.
#include <string>
#include <vector>

#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
}

class GameEffectPreloader : public engine::Component {
public:
    static void Describe(engine::FieldSet<GameEffectPreloader>& f);
    std::vector<std::string> preLoadNames;
    engine::Ref<engine::Transform> preLoadPos;

    void PreLoad();
};
