#include "engine/time/FrameHooks.h"

#include <vector>

namespace engine {
namespace {
struct Hook {
    int id;
    int phase;  // -1 for reset hooks
    std::function<void()> fn;
};
struct Hooks {
    std::vector<Hook> items;
    int nextId = 1;
};
Hooks& H() {
    static Hooks h;
    return h;
}
void RunPhase(int phase) {
    auto& items = H().items;
    // Hooks may add or remove hooks while running; index by position and re-check.
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].phase != phase || !items[i].fn) continue;
        auto fn = items[i].fn;
        fn();
    }
}
}  // namespace

int FrameHooks::Add(FramePhase phase, std::function<void()> fn) {
    const int id = H().nextId++;
    H().items.push_back(Hook{id, static_cast<int>(phase), std::move(fn)});
    return id;
}

int FrameHooks::AddReset(std::function<void()> fn) {
    const int id = H().nextId++;
    H().items.push_back(Hook{id, -1, std::move(fn)});
    return id;
}

void FrameHooks::Remove(int id) {
    for (auto& h : H().items)
        if (h.id == id) h.fn = nullptr;
}

void FrameHooks::Run(FramePhase phase) { RunPhase(static_cast<int>(phase)); }
void FrameHooks::RunReset() { RunPhase(-1); }

}  // namespace engine
