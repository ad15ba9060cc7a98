#pragma once
// Timed sequences of steps and waits in game time, started at once, cancellable alone or by group.
#include <functional>
#include <memory>
#include <vector>

#include "engine/time/Disposable.h"
#include "engine/time/Time.h"

namespace engine {

class SequenceGroup;

class Sequence {
public:
    Sequence& Then(std::function<void()> step);
    Sequence& Wait(double seconds, TimeKind kind = TimeKind::Scaled);
    // Runs the steps up to the first wait at once, the rest on the timers. The sequence object may be
    // reused or dropped afterwards; the run keeps its own copy of the steps.
    Disposable Start(SequenceGroup* group = nullptr) const;
    bool Empty() const { return items_.empty(); }
    // Drops every run still going (Engine::Reset).
    static void CancelEverything();

    struct Item {
        std::function<void()> step;  // empty for a wait
        double wait = 0;
        TimeKind kind = TimeKind::Scaled;
    };

private:
    std::vector<Item> items_;
};

// Runs owned by one owner; CancelAll stops every run still going. Destroying the group cancels too.
class SequenceGroup {
public:
    SequenceGroup();
    ~SequenceGroup();
    SequenceGroup(const SequenceGroup&) = delete;
    SequenceGroup& operator=(const SequenceGroup&) = delete;

    Disposable Start(const Sequence& sequence) { return sequence.Start(this); }
    void CancelAll();
    // Runs started in this group that have neither finished nor been cancelled.
    int ActiveCount() const;

    struct State;

private:
    friend class Sequence;
    std::shared_ptr<State> state_;
};

}  // namespace engine
