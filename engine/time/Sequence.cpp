/*
 * Plays a list of steps and waits as a Run that owns a copy of the items. Continue calls steps in
 * a row until it meets a wait, then lets a timer call it again. Active owns the runs, while
 * groups, timers and returned handles refer to them weakly.
 */
#include "engine/time/Sequence.h"

#include <algorithm>

#include "engine/time/Timers.h"

namespace engine {

namespace {
struct Run;
}

struct SequenceGroup::State {
    std::vector<std::weak_ptr<Run>> runs;
};

namespace {
struct Run : std::enable_shared_from_this<Run> {
    std::vector<Sequence::Item> items;
    size_t next = 0;
    bool finished = false;
    Disposable wait;

    void Cancel() {
        finished = true;
        wait.Dispose();
    }

    // Runs steps until a wait (which schedules the rest) or the end.
    void Continue() {
        // A step may cancel this run and start another sequence, whose Prune drops it from Active;
        // this reference keeps it alive until the loop ends.
        auto keep = shared_from_this();
        while (!finished && next < items.size()) {
            // The index moves on before the item is handled. With a step, a wait and a second
            // step, Start runs the first and leaves next at 2, so the timer resumes at the second.
            const Sequence::Item& it = items[next++];
            if (it.step) {
                it.step();
                continue;
            }
            std::weak_ptr<Run> weak = keep;
            wait = Timers::After(it.wait, [weak] {
                if (auto r = weak.lock()) r->Continue();
            }, it.kind);
            return;
        }
        finished = true;
    }
};

// Active runs are kept alive here, not by their handles (which are often dropped).
std::vector<std::shared_ptr<Run>>& Active() {
    static std::vector<std::shared_ptr<Run>> runs;
    return runs;
}
void Prune() { std::erase_if(Active(), [](const std::shared_ptr<Run>& r) { return r->finished; }); }
}  // namespace

Sequence& Sequence::Then(std::function<void()> step) {
    if (step) items_.push_back(Item{std::move(step), 0, TimeKind::Scaled});
    return *this;
}

Sequence& Sequence::Wait(double seconds, TimeKind kind) {
    // Negative and NaN waits become 0 but still go through a timer.
    items_.push_back(Item{nullptr, seconds > 0 ? seconds : 0.0, kind});
    return *this;
}

Disposable Sequence::Start(SequenceGroup* group) const {
    // Runs that end by themselves are only marked finished, so they are swept out here.
    Prune();
    auto run = std::make_shared<Run>();
    run->items = items_;
    if (group) {
        std::erase_if(group->state_->runs, [](const std::weak_ptr<Run>& w) { return w.expired(); });
        group->state_->runs.push_back(run);
    }
    // Registered before the first step runs, so that step can already cancel it through
    // CancelEverything or the group.
    Active().push_back(run);
    run->Continue();
    std::weak_ptr<Run> weak = run;
    return Disposable([weak] {
        if (auto r = weak.lock()) r->Cancel();
    });
}

void Sequence::CancelEverything() {
    auto runs = std::move(Active());
    Active().clear();
    for (auto& r : runs) r->Cancel();
}

SequenceGroup::SequenceGroup() : state_(std::make_shared<State>()) {}
SequenceGroup::~SequenceGroup() { CancelAll(); }

void SequenceGroup::CancelAll() {
    auto runs = std::move(state_->runs);
    state_->runs.clear();
    for (auto& w : runs)
        if (auto r = w.lock()) r->Cancel();
    Prune();
}

int SequenceGroup::ActiveCount() const {
    int n = 0;
    for (auto& w : state_->runs)
        if (auto r = w.lock(); r && !r->finished) ++n;
    return n;
}

}  // namespace engine
