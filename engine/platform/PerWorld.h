#pragma once
// The state of a headless platform stand-in: one value per world, back to its initial value on every
// Engine::Reset, so a test's fresh launch starts with nothing scripted and nothing recorded.
#include "engine/time/FrameHooks.h"

namespace engine {

template <class T>
T& PerWorld() {
    static T state;
    static const int resetHook = FrameHooks::AddReset([] { state = T{}; });
    (void)resetHook;
    return state;
}

}  // namespace engine
