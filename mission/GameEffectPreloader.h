#pragma once
// Effect warm-up of a mission scene, and the scene's slow-motion clock holder.
#include "engine/object/Component.h"

class GameEffectPreloader : public engine::Component {
public:
    // Nothing is compiled or uploaded headless; the warm-up has no work here.
    void PreLoad() {}
};

class GameTimeManager : public engine::Component {};
