#include "engine/time/Timers.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {
namespace {

enum Clock { kScaled = 0, kUnscaled = 1, kFrames = 2 };

struct Slot {
    std::function<void()> fn;
    uint64_t gen = 0;   // 0 = free; handles carry it
    uint64_t seq = 0;   // the heap entry that is this timer's current one
    double period = 0;  // > 0 for intervals (seconds or frames)
};

struct Entry {
    double due;
    uint64_t seq;
    uint32_t slot;
};

// Min-heap on (due, seq): equal due times fire in the order they were added.
struct Later {
    bool operator()(const Entry& a, const Entry& b) const { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
};

// Slots in fixed chunks: a slot keeps its address while callbacks add timers, and indexing is a shift.
class SlotStore {
public:
    Slot& operator[](size_t i) { return chunks_[i >> kShift][i & kMask]; }
    const Slot& operator[](size_t i) const { return chunks_[i >> kShift][i & kMask]; }
    size_t size() const { return count_; }
    void emplace_back() {
        if ((count_ >> kShift) >= chunks_.size()) chunks_.push_back(std::make_unique<Slot[]>(kMask + 1));
        ++count_;
    }

private:
    static constexpr size_t kShift = 8;
    static constexpr size_t kMask = (size_t{1} << kShift) - 1;
    std::vector<std::unique_ptr<Slot[]>> chunks_;
    size_t count_ = 0;
};

struct TimerState {
    SlotStore slots;
    std::vector<uint32_t> freeSlots;
    std::vector<Entry> heaps[3];
    std::vector<Entry> deferred;
    uint64_t nextGen = 1;
    uint64_t nextSeq = 1;
    size_t live = 0;
    size_t dead = 0;  // disposed entries still in a heap
    int64_t firing = -1;  // interval slot whose callback is running
    bool firingDisposed = false;
};

TimerState& S() {
    static TimerState s;
    return s;
}

double NowOf(int clock) {
    switch (clock) {
        case kScaled: return Time::TimeSinceStart();
        case kUnscaled: return Time::UnscaledTime();
        default: return static_cast<double>(Time::FrameCount());
    }
}

void DisposeSlot(uint32_t slot, uint64_t gen) {
    TimerState& s = S();
    if (slot >= s.slots.size() || s.slots[slot].gen != gen) return;
    Slot& sl = s.slots[slot];
    sl.gen = 0;
    --s.live;
    ++s.dead;
    if (static_cast<int64_t>(slot) == s.firing) {
        // Its function is running; free the slot once it returns.
        s.firingDisposed = true;
        return;
    }
    sl.fn = nullptr;
    s.freeSlots.push_back(slot);
}

void Push(int clock, double due, uint32_t slot) {
    TimerState& s = S();
    auto& h = s.heaps[clock];
    const uint64_t seq = s.nextSeq++;
    s.slots[slot].seq = seq;
    h.push_back(Entry{due, seq, slot});
    std::push_heap(h.begin(), h.end(), Later{});
}

bool Current(const Entry& e) {
    const TimerState& s = S();
    return e.slot < s.slots.size() && s.slots[e.slot].gen != 0 && s.slots[e.slot].seq == e.seq;
}

// Restores the heap after the top entry got a later due time (one pass instead of pop + push).
void SiftDownTop(std::vector<Entry>& h) {
    // The hole goes down to a leaf along the earlier child, then the entry rises to its place: one
    // comparison per level on the way down, as a later entry usually belongs near the bottom.
    const size_t n = h.size();
    const Entry moving = h[0];
    Later later;
    size_t i = 0;
    for (;;) {
        size_t child = 2 * i + 1;
        if (child >= n) break;
        if (child + 1 < n && later(h[child], h[child + 1])) ++child;
        h[i] = h[child];
        i = child;
    }
    while (i > 0) {
        const size_t parent = (i - 1) / 2;
        if (!later(h[parent], moving)) break;
        h[i] = h[parent];
        i = parent;
    }
    h[i] = moving;
}

Disposable Add(int clock, double delay, double period, std::function<void()> fn) {
    TimerState& s = S();
    uint32_t slot;
    if (!s.freeSlots.empty()) {
        slot = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(s.slots.size());
        s.slots.emplace_back();
    }
    const uint64_t gen = s.nextGen++;
    Slot& sl = s.slots[slot];
    sl.fn = std::move(fn);
    sl.gen = gen;
    sl.period = period;
    ++s.live;
    Push(clock, NowOf(clock) + delay, slot);
    // A one-shot timer frees its slot before it fires, so it reads not pending from inside its callback on.
    return Disposable([slot, gen] { DisposeSlot(slot, gen); },
                      [slot, gen] { return slot < S().slots.size() && S().slots[slot].gen == gen; });
}

// Drops disposed entries once they make up most of the heaps.
void CompactIfNeeded() {
    TimerState& s = S();
    size_t total = 0;
    for (auto& h : s.heaps) total += h.size();
    if (s.dead < 256 || s.dead * 2 < total) return;
    for (auto& h : s.heaps) {
        std::erase_if(h, [](const Entry& e) { return !Current(e); });
        std::make_heap(h.begin(), h.end(), Later{});
    }
    s.dead = 0;
}

void TickClock(int clock) {
    TimerState& s = S();
    auto& h = s.heaps[clock];
    const double now = NowOf(clock);
    // Timers added by callbacks of this pass wait for the next frame.
    const uint64_t firstNew = s.nextSeq;
    s.deferred.clear();
    while (!h.empty() && h.front().due <= now) {
        const Entry e = h.front();
        if (e.seq >= firstNew || !Current(e)) {
            std::pop_heap(h.begin(), h.end(), Later{});
            h.pop_back();
            if (e.seq >= firstNew) s.deferred.push_back(e);
            else if (s.dead) --s.dead;
            continue;
        }
        Slot& sl = s.slots[e.slot];
        if (sl.period > 0) {
            // Reschedule in place before calling, so the callback may dispose it.
            const uint64_t seq = s.nextSeq++;
            h.front().due = e.due + sl.period;
            h.front().seq = seq;
            sl.seq = seq;
            SiftDownTop(h);
            s.firing = e.slot;
            s.firingDisposed = false;
            sl.fn();
            s.firing = -1;
            if (s.firingDisposed) {
                s.slots[e.slot].fn = nullptr;
                s.freeSlots.push_back(e.slot);
            }
        } else {
            std::pop_heap(h.begin(), h.end(), Later{});
            h.pop_back();
            auto fn = std::move(sl.fn);
            sl.fn = nullptr;
            sl.gen = 0;
            s.freeSlots.push_back(e.slot);
            --s.live;
            fn();
        }
    }
    for (const Entry& e : s.deferred) {
        h.push_back(e);
        std::push_heap(h.begin(), h.end(), Later{});
    }
}

}  // namespace

Disposable Timers::After(double seconds, std::function<void()> fn, TimeKind kind) {
    if (!fn) return Disposable();
    // NaN would never compare due and would break the heap order; it counts as no delay.
    return Add(kind == TimeKind::Scaled ? kScaled : kUnscaled, seconds > 0 ? seconds : 0.0, 0, std::move(fn));
}

Disposable Timers::AfterFrames(int frames, std::function<void()> fn) {
    if (!fn) return Disposable();
    return Add(kFrames, std::max(frames, 1), 0, std::move(fn));
}

Disposable Timers::Interval(double period, std::function<void()> fn, bool firstAtOnce, TimeKind kind) {
    if (!fn) return Disposable();
    if (firstAtOnce) fn();
    if (!(period > 0)) return IntervalFrames(1, std::move(fn));
    return Add(kind == TimeKind::Scaled ? kScaled : kUnscaled, period, period, std::move(fn));
}

Disposable Timers::IntervalFrames(int frames, std::function<void()> fn) {
    if (!fn) return Disposable();
    const int n = std::max(frames, 1);
    return Add(kFrames, n, n, std::move(fn));
}

size_t Timers::LiveCount() { return S().live; }

void Timers::Tick() {
    CompactIfNeeded();
    TickClock(kFrames);
    TickClock(kUnscaled);
    TickClock(kScaled);
}

void Timers::Reset() {
    TimerState& s = S();
    // Generations keep counting, so handles from before the reset stay harmless.
    const uint64_t gen = s.nextGen;
    s = TimerState{};
    s.nextGen = gen;
}

}  // namespace engine
