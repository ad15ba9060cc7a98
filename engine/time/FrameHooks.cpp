/*
 * Keeps a list of callbacks and runs those of one phase in the order they were added. A callback
 * may add or remove hooks, itself included, during a run: additions go to the end, removals only
 * mark the entry, and the list is compacted once the outermost run ends.
 */
#include "engine/time/FrameHooks.h"

#include <algorithm>
#include <deque>

namespace engine {
namespace {
struct Hook {
    int id;
    int phase;  // -1 for reset hooks
    std::function<void()> fn;
};
struct Hooks {
    std::deque<Hook> items;  // in place while hooks add hooks, so nothing is copied per frame
    int nextId = 1;
    // Runs in progress. Above 0 the list must not shrink, since RunPhase goes by index.
    int depth = 0;
    bool holes = false;
};
Hooks& H() {
    static Hooks h;
    return h;
}
void Compact() {
    auto& items = H().items;
    items.erase(std::remove_if(items.begin(), items.end(), [](const Hook& h) { return h.id == 0; }), items.end());
    H().holes = false;
}

void RunPhase(int phase) {
    Hooks& h = H();
    ++h.depth;
    // Hooks added while running wait for the next run.
    const size_t n = h.items.size();
    for (size_t i = 0; i < n; ++i) {
        if (h.items[i].phase != phase || h.items[i].id == 0) continue;
        h.items[i].fn();
    }
    if (--h.depth == 0 && h.holes) Compact();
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
        if (h.id == id) {
            // Zero marks a removed hook; nextId starts at 1. fn is left alone, as it may be the
            // one running now.
            h.id = 0;
            H().holes = true;
        }
    if (H().depth == 0 && H().holes) Compact();
}

void FrameHooks::Run(FramePhase phase) { RunPhase(static_cast<int>(phase)); }
void FrameHooks::RunReset() { RunPhase(-1); }

}  // namespace engine
