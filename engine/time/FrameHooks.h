#pragma once
// Lets engine systems (tweens, physics, input, ...) run at fixed points of Engine::Step and on Reset.
#include <functional>

namespace engine {

enum class FramePhase {
    FrameStart,  // after time advanced, before fixed steps (input injection)
    FixedStep,   // after components' FixedUpdate, once per fixed step
    Update,      // after components' Update
    LateUpdate,  // after components' LateUpdate
    EndOfFrame,  // after end-of-frame routines, before destruction and scene loading
};

// Hooks are registrations of systems, not of the world: Engine::Reset keeps them.
class FrameHooks {
public:
    static int Add(FramePhase phase, std::function<void()> fn);
    // Runs on every Engine::Reset, so a system drops its per-world state.
    static int AddReset(std::function<void()> fn);
    static void Remove(int id);

    static void Run(FramePhase phase);
    static void RunReset();
};

}  // namespace engine
