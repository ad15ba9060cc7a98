/*
 * Queues injected finger changes and applies them once per frame to the list of fingers, then
 * reports that list to the UI dispatcher and the gesture handlers. BeginFrame keeps a fixed order:
 * drop lifted fingers, settle the rest, apply the queue, call the dispatcher, raise the gestures.
 * Changes that cannot share a frame go back into the queue. Fingers, queue and handlers share one
 * static state, which Reset replaces whole.
 */
#include "engine/input/Touch.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <set>

#include "engine/time/FrameHooks.h"

namespace engine {

namespace {

enum class Kind { Down, Move, MoveBreak, Up };

struct Pending {
    int finger;
    Kind kind;
    glm::vec2 position;
};

// Shared between a handler list and the snapshot Raise walks, so a handler that disposes itself is
// not destroyed while it runs. `alive` tells the snapshot to skip a slot that has left the list.
struct HandlerSlot {
    TouchGestures::Handler fn;
    bool alive = true;
};

using HandlerList = std::vector<std::shared_ptr<HandlerSlot>>;

struct TouchState {
    std::vector<Touch> fingers;
    std::deque<Pending> pending;
    HandlerList start, down, up;
    bool ignoreOverUi = false;
};

TouchState& State() {
    static TouchState state;
    return state;
}

// A system registration, kept across Engine::Reset.
std::function<void(const std::vector<Touch>&)>& Dispatcher() {
    static std::function<void(const std::vector<Touch>&)> dispatch;
    return dispatch;
}

void EnsureHooked() {
    static const bool hooked = [] {
        FrameHooks::Add(FramePhase::FrameStart, [] { Touches::BeginFrame(); });
        FrameHooks::AddReset([] { Touches::Reset(); });
        return true;
    }();
    (void)hooked;
}

// The result points into the `fingers` vector, so adding or erasing a finger can invalidate it.
// Look it up again after such a change.
Touch* FindMutable(int fingerId) {
    for (Touch& t : State().fingers)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

// The handle holds only a weak pointer, so disposing it after Reset has dropped the slot does
// nothing. It does not record which list the slot is in, hence the search through all three. An
// empty handler gets an empty handle and no slot.
Disposable Subscribe(HandlerList& list, TouchGestures::Handler fn) {
    EnsureHooked();
    if (!fn) return {};
    auto slot = std::make_shared<HandlerSlot>(HandlerSlot{std::move(fn)});
    list.push_back(slot);
    std::weak_ptr<HandlerSlot> weak = slot;
    return Disposable([weak] {
        auto s = weak.lock();
        if (!s) return;
        s->alive = false;
        for (HandlerList* l : {&State().start, &State().down, &State().up})
            l->erase(std::remove(l->begin(), l->end(), s), l->end());
    });
}

void Raise(const HandlerList& list, const Touch& t) {
    if (list.empty()) return;
    if (t.startedOverUi && State().ignoreOverUi) return;
    const Gesture g{t.fingerId, t.position, t.deltaPosition, t.startPosition, t.startedOverUi};
    const HandlerList snapshot = list;  // handlers may subscribe or dispose while raised
    for (const auto& slot : snapshot)
        if (slot->alive) slot->fn(g);
}

}  // namespace

const std::vector<Touch>& Touches::All() { return State().fingers; }

int Touches::TouchCount() { return static_cast<int>(State().fingers.size()); }

const Touch* Touches::Find(int fingerId) { return FindMutable(fingerId); }

void Touches::Down(int fingerId, glm::vec2 position) {
    EnsureHooked();
    State().pending.push_back({fingerId, Kind::Down, position});
}

void Touches::MoveTo(int fingerId, glm::vec2 position) {
    EnsureHooked();
    State().pending.push_back({fingerId, Kind::Move, position});
}

void Touches::MoveToNextFrame(int fingerId, glm::vec2 position) {
    EnsureHooked();
    State().pending.push_back({fingerId, Kind::MoveBreak, position});
}

void Touches::Up(int fingerId) {
    EnsureHooked();
    State().pending.push_back({fingerId, Kind::Up, {}});
}

// A count below 1 is treated as 1. From x 0 to 30 in 3 frames the steps land at 10, 20 and 30, and
// the last one is always the full distance. On a finger that is not yet down, with nothing else
// queued for it, this takes five frames: down, three moves, up.
void Touches::Drag(int fingerId, glm::vec2 from, glm::vec2 to, int frames) {
    Down(fingerId, from);
    const int steps = std::max(frames, 1);
    for (int i = 1; i <= steps; ++i)
        MoveToNextFrame(fingerId, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    Up(fingerId);
}

void Touches::Tap(int fingerId, glm::vec2 position) {
    Down(fingerId, position);
    Up(fingerId);
}

bool Touches::HasPending() { return !State().pending.empty(); }

void Touches::MarkStartedOverUi(int fingerId) {
    if (Touch* t = FindMutable(fingerId)) t->startedOverUi = true;
}

void Touches::SetUiDispatcher(std::function<void(const std::vector<Touch>&)> dispatch) {
    EnsureHooked();
    Dispatcher() = std::move(dispatch);
}

// Slots are marked dead before the lists go, because a Raise in progress walks its own copy and
// would otherwise keep calling them. The ignore-UI setting returns to off; the dispatcher and the
// frame hooks remain.
void Touches::Reset() {
    TouchState& s = State();
    for (HandlerList* l : {&s.start, &s.down, &s.up})
        for (auto& slot : *l) slot->alive = false;
    s = TouchState{};
}

void Touches::BeginFrame() {
    TouchState& s = State();
    // A finger that ended in the last frame was kept for that frame so readers could see it lift;
    // it leaves here, before the queue can bring the same id down again.
    std::erase_if(s.fingers, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : s.fingers) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }

    // Most frames bring no touch: nothing to sort out, and no containers made for it.
    if (!s.pending.empty()) {
        // Fingers that changed this frame, and those whose later changes wait (order per finger is kept).
        std::set<int> changed;
        // Once one change of a finger is deferred, its later ones must follow, or they would
        // overtake it. For two taps queued together, the first frame takes the down and blocks the
        // rest; the second takes the lift, and the second down waits because the ended finger is
        // still listed. The taps need four frames.
        std::set<int> blocked;
        std::deque<Pending> later;
        while (!s.pending.empty()) {
            const Pending p = s.pending.front();
            s.pending.pop_front();
            if (blocked.count(p.finger)) {
                later.push_back(p);
                continue;
            }
            Touch* t = FindMutable(p.finger);
            const bool touched = changed.count(p.finger) > 0;
            auto defer = [&] {
                blocked.insert(p.finger);
                later.push_back(p);
            };
            switch (p.kind) {
                case Kind::Down:
                    if (t) {
                        if (touched) defer();  // lifted this frame: comes down again in the next
                        continue;              // already down
                    }
                    s.fingers.push_back(Touch{p.finger, p.position, glm::vec2(0.0f), p.position, TouchPhase::Began, false});
                    changed.insert(p.finger);
                    break;
                case Kind::Move:
                case Kind::MoveBreak:
                    if (!t) continue;  // not on the screen: nothing to move
                    // The Began phase has to be seen for a frame, so a move right after a down
                    // waits. A plain Move may join an earlier movement of this frame, while a
                    // MoveBreak needs a frame in which the finger has not yet moved.
                    if (t->phase == TouchPhase::Began || t->phase == TouchPhase::Ended ||
                        (t->phase == TouchPhase::Moved && p.kind == Kind::MoveBreak)) {
                        defer();
                        continue;
                    }
                    // Adds up over merged moves: from x 10, moves to 15 and 30 give 5 + 15 = 20,
                    // the distance since the previous frame.
                    t->deltaPosition += p.position - t->position;
                    t->position = p.position;
                    t->phase = TouchPhase::Moved;
                    changed.insert(p.finger);
                    break;
                case Kind::Up:
                    if (!t) continue;
                    // A finger that came down or moved in this frame keeps that phase, and the
                    // lift waits for the next one.
                    if (touched) {
                        defer();
                        continue;
                    }
                    t->phase = TouchPhase::Ended;
                    changed.insert(p.finger);
                    break;
            }
        }
        s.pending = std::move(later);
    }
    // Moves that cancel out, or go to the same point, count as standing still. This waits until
    // the queue is done, since the loop relies on Moved to hold back a MoveBreak.
    for (Touch& t : s.fingers)
        if (t.phase == TouchPhase::Moved && t.deltaPosition == glm::vec2(0.0f)) t.phase = TouchPhase::Stationary;

    // A lifted finger is still listed in its last frame, so the dispatcher and the handlers see
    // the lift. Frames with no finger call neither.
    if (s.fingers.empty()) return;
    // Runs before the list is copied for the handlers, so a finger the dispatcher marks as started
    // over the UI carries that mark into the gestures.
    if (Dispatcher()) Dispatcher()(s.fingers);
    // Handlers may inject touches; they land in a later frame and do not change this list.
    const std::vector<Touch> fingers = s.fingers;
    for (const Touch& t : fingers) {
        // A finger that comes down raises touch start and then touch held in the same frame; in
        // the frame it lifts it raises touch end alone.
        if (t.phase == TouchPhase::Began) Raise(s.start, t);
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary)
            Raise(s.down, t);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) Raise(s.up, t);
    }
}

Disposable TouchGestures::OnTouchStart(Handler fn) { return Subscribe(State().start, std::move(fn)); }
Disposable TouchGestures::OnTouchDown(Handler fn) { return Subscribe(State().down, std::move(fn)); }
Disposable TouchGestures::OnTouchUp(Handler fn) { return Subscribe(State().up, std::move(fn)); }

void TouchGestures::SetIgnoreStartedOverUi(bool ignore) {
    EnsureHooked();
    State().ignoreOverUi = ignore;
}

bool TouchGestures::IgnoresStartedOverUi() { return State().ignoreOverUi; }

}  // namespace engine
