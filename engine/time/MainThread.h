#pragma once
// Hands work from any thread to the main thread; drained at the start of every Engine::Step.
#include <functional>

namespace engine {

class MainThread {
public:
    // Thread-safe. Work posted while draining runs on the next Step.
    static void Post(std::function<void()> fn);
    // Runs what was posted before this call; main thread only.
    static void Drain();
    static void Clear();
};

}  // namespace engine
