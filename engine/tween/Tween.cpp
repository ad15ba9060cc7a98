/*
 * Runs tweens: values or transforms moved from a start to an end over time through an easing
 * curve. Each factory builds a shared core, lists it in one global system and returns a handle to
 * that core, so the list and any handles see the same state. A frame hook runs the tick, which
 * advances the listed cores in order and then sweeps out the ended ones. One step checks the
 * owner, adds the clock's delta, applies the eased value, then runs the update callback and, at
 * the end, the complete and kill callbacks. Callbacks may make, kill or reset tweens mid-tick,
 * which explains the repeated active checks.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Transform.h"
#include "engine/random/Random.h"
#include "engine/time/LaunchSeed.h"
#include "engine/time/FrameHooks.h"

namespace engine {

namespace detail {
// State of one tween, co-owned by the system's list and by handles. It can outlive its place in
// the list, so an ended core is still readable through a handle and can be made again by
// MoveAgain.
struct TweenCore {
    // Moves are common enough (every bullet's flight) to be applied without a function object.
    enum class Kind : uint8_t { Custom, Move, LocalMove };
    // Applies the eased fraction of loop `loop` (0 based); Custom tweens only.
    std::function<void(float eased, int loop)> apply;
    Kind kind = Kind::Custom;
    bool snapping = false;
    Transform* target = nullptr;  // moves: the linked transform
    glm::vec3 from{0.0f}, to{0.0f};
    std::function<void()> onUpdate, onComplete, onKill;
    Ref<Object> link;
    // Without an owner LinkAlive never consults `link`, so such a tween runs until it finishes or
    // is killed.
    bool linked = false;
    float duration = 0;
    float elapsed = 0;  // total over all loops
    Ease ease = Ease::Unset;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    TimeKind clock = TimeKind::Scaled;
    bool active = true;
    bool paused = false;
    bool complete = false;
    // Advance skips a tween in the frame it was made, so its first step never includes time from
    // before it existed.
    int64_t createdFrame = 0;
    // Keeps MakeMove from reusing this core while End is still between its callbacks; otherwise
    // the kill callback of the old move would run on the new one.
    bool ending = false;  // its complete and kill callbacks are running
    bool listed = false;  // in the system's list, at `slot`
    size_t slot = 0;

    bool LinkAlive() const { return !linked || link.Get() != nullptr; }
};
}  // namespace detail

using detail::TweenCore;

namespace {
constexpr float kPi = 3.14159265358979f;

struct TweenSystem {
    // In the order they were made (or made again); a tween made again leaves an empty place behind
    // until the end of the tick.
    std::vector<std::shared_ptr<TweenCore>> tweens;
    // What a reset inside a tick let go of, freed once the tick is over.
    std::vector<std::shared_ptr<TweenCore>> retired;
    // Tells Reset that a core may be in use further up the call stack.
    bool ticking = false;
    Random random{LaunchSeed(0x7A3E5EEDull)};
};
// Built on the first call, which is also when the random generator gets its seed.
TweenSystem& S() {
    static TweenSystem s;
    return s;
}

// Initialising these constants is what registers the tick and the reset; nothing reads their
// values.
[[maybe_unused]] const int kTickHook = FrameHooks::Add(FramePhase::Update, [] { Tweens::Tick(); });
[[maybe_unused]] const int kResetHook = FrameHooks::AddReset([] { Tweens::Reset(); });

// Turns negative, NaN and infinite durations into 0, which the rest of the code treats as a tween
// that sits at its end from the first step on.
float UsableDuration(float duration) { return std::isfinite(duration) && duration > 0 ? duration : 0.0f; }

// Appends the core and records its index, so MakeMove can empty that place later without a search.
// Tick must keep `slot` correct whenever it shifts cores.
void List(const std::shared_ptr<TweenCore>& core) {
    auto& list = S().tweens;
    core->listed = true;
    core->slot = list.size();
    list.push_back(core);
}

// Applies nothing itself: the first value is set by a later tick or by Kill(true). The const_cast
// is there because Ref<Object> is built from a non-const pointer.
std::shared_ptr<TweenCore> Make(float duration, std::function<void(float, int)> apply, const Object* link) {
    auto core = std::make_shared<TweenCore>();
    core->duration = UsableDuration(duration);
    core->apply = std::move(apply);
    core->createdFrame = Time::FrameCount();
    if (link) {
        core->link = Ref<Object>(const_cast<Object*>(link));
        core->linked = true;
    }
    List(core);
    return core;
}

// A move of `t` from where it stands; `held`'s storage when it is an ended move, callbacks kept.
Tween MakeMove(TweenCore::Kind kind, Transform& t, const glm::vec3& end, float duration, bool snapping,
               Tween* reuse, const std::shared_ptr<TweenCore>* held) {
    std::shared_ptr<TweenCore> core;
    // Only an ended move of the same kind is reused. A tween that is still running is left alone
    // in the list and a new core is made beside it.
    if (reuse && held && *held && (*held)->kind == kind && !(*held)->active && !(*held)->ending) {
        core = *held;
        TweenCore& c = *core;
        // Everything a setter could have changed goes back to its default, except the three
        // callbacks, which are what the reuse is meant to keep.
        c.active = true;
        c.paused = c.complete = false;
        c.elapsed = 0;
        c.ease = Ease::Unset;
        c.loops = 1;
        c.loopType = LoopType::Restart;
        c.clock = TimeKind::Scaled;
        c.duration = UsableDuration(duration);
        c.createdFrame = Time::FrameCount();
        c.link = Ref<Object>(&t);
        c.linked = true;
        // Made again: it now runs after every tween made before it, as a new one would.
        if (c.listed) S().tweens[c.slot].reset();
        List(core);
    } else {
        // No function is needed, as ApplyAt handles moves through `kind` and `target`.
        core = Make(duration, nullptr, &t);
        core->kind = kind;
    }
    core->target = &t;
    core->snapping = snapping;
    // The start is read now, not at the first step, so a change of position in between is
    // overwritten.
    core->from = kind == TweenCore::Kind::Move ? t.Position() : t.LocalPosition();
    core->to = end;
    return Tween(core);
}

// The loop and fraction at `elapsed`; the last loop's end when the tween is over.
void Position(const TweenCore& c, int& loop, float& t) {
    // A zero duration has no fraction to divide out, so it goes straight to the end of the last
    // loop. An endless one gets loop 0.
    if (c.duration <= 0) {
        loop = std::max(0, c.loops - 1);
        t = 1;
    } else if (c.loops >= 0 && c.elapsed >= c.duration * static_cast<float>(c.loops)) {
        loop = std::max(0, c.loops - 1);
        t = 1;
    } else {
        // With a duration of 2 and 5 seconds elapsed in an endless tween, the loop is 2 and the
        // fraction (5 - 4) / 2 = 0.5.
        loop = static_cast<int>(std::floor(c.elapsed / c.duration));
        t = (c.elapsed - static_cast<float>(loop) * c.duration) / c.duration;
    }
    // Odd loops run backwards. Two yoyo loops therefore finish on loop 1 with the fraction flipped
    // from 1 to 0, back at the start value.
    if (c.loopType == LoopType::Yoyo && (loop % 2) == 1) t = 1 - t;
}

// Endless tweens never finish, not even with a duration of 0; those apply their end value each
// tick until killed.
bool Finished(const TweenCore& c) {
    if (c.loops < 0) return false;
    return c.duration <= 0 || c.elapsed >= c.duration * static_cast<float>(std::max(1, c.loops));
}

// Linear helpers.
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }
// Rounds each component to a whole number. Only the applied value is rounded, so the stored start
// and end keep their fractions and no error builds up.
glm::vec3 Snap(const glm::vec3& v, bool snapping) { return snapping ? glm::round(v) : v; }

void ApplyAt(TweenCore& c) {
    int loop;
    float t;
    Position(c, loop, t);
    switch (c.kind) {
        case TweenCore::Kind::Move:
            c.target->SetPosition(Snap(Lerp(c.from, c.to, Evaluate(c.ease, t)), c.snapping));
            break;
        case TweenCore::Kind::LocalMove:
            c.target->SetLocalPosition(Snap(Lerp(c.from, c.to, Evaluate(c.ease, t)), c.snapping));
            break;
        case TweenCore::Kind::Custom:
            // DelayedCall makes tweens with no function; they only measure time.
            if (c.apply) c.apply(Evaluate(c.ease, t), loop);
            break;
    }
}

// Calls a callback in place rather than from a copy (a copy of a large one allocates); one that puts
// another callback in its own slot while it runs still leaves the new one there.
void Call(std::function<void()>& slot) {
    std::function<void()> fn;
    fn.swap(slot);
    fn();
    if (!slot) slot.swap(fn);
}

// The caller keeps `c` alive: it is listed (and a reset during a tick retires rather than frees it) or
// held by a handle.
void End(TweenCore& c, bool completed) {
    // Cleared before the callbacks run, so a Kill from inside one returns at once and neither
    // callback can run twice.
    c.active = false;
    c.complete = completed;
    c.ending = true;
    if (completed && c.onComplete) Call(c.onComplete);
    if (c.onKill) Call(c.onKill);
    c.ending = false;
}

void Advance(TweenCore& c) {
    // Pausing stops time from being counted at all, so a resumed tween goes on from where it
    // stood.
    if (!c.active || c.paused || c.createdFrame == Time::FrameCount()) return;
    if (!c.LinkAlive()) {
        c.active = false;  // its owner is gone: no callbacks
        return;
    }
    const float dt = c.clock == TimeKind::Scaled ? Time::DeltaTime() : Time::UnscaledDeltaTime();
    // May run past the end: with a duration of 1 and 1.02 elapsed, Position still yields exactly
    // 1, and Finished then ends the tween.
    c.elapsed += dt;
    ApplyAt(c);
    // The setter just called may have killed this tween or reset the system; going on would run
    // callbacks for an ended tween. The same holds after the update callback.
    if (!c.active) return;
    if (c.onUpdate) {
        Call(c.onUpdate);
        if (!c.active) return;
    }
    if (Finished(c)) End(c, true);
}
}  // namespace

// ---- easing ---------------------------------------------------------------------------------------

float Evaluate(Ease ease, float t) {
    // Only the input is held to 0..1. The Back curves leave that range on purpose: OutBack at 0.5
    // gives about 1.088, so setters must accept fractions below 0 and above 1.
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
    switch (ease) {
        case Ease::Unset: return Evaluate(kDefaultEase, t);
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        // Each InOut curve joins two halves at 0.5. Here 0.25 gives 2 * 0.0625 = 0.125 and 0.75
        // gives 1 - 0.25 / 2 = 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
        // The power is about 0.001 at 0, not 0, so the end point is set exactly; otherwise the
        // value would jump slightly. OutExpo does the same at 1.
        case Ease::InExpo: return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    }
    // Reached only by a value with no case above, which then runs linearly.
    return t;
}

// ---- handle ---------------------------------------------------------------------------------------

bool Tween::IsActive() const { return core_ && core_->active; }
bool Tween::IsPlaying() const { return core_ && core_->active && !core_->paused; }
bool Tween::IsComplete() const { return core_ && core_->complete; }
float Tween::Duration() const { return core_ ? core_->duration : 0.0f; }
// Time within the current loop, not the total: 5 seconds into three loops of 2 seconds gives 1. A
// finished tween reports a full loop, where fmod could give 0.
float Tween::Elapsed() const {
    if (!core_ || core_->duration <= 0) return 0.0f;
    if (Finished(*core_)) return core_->duration;
    return std::fmod(core_->elapsed, core_->duration);
}
int Tween::CompletedLoops() const {
    // With no duration, loops can't be counted from time, so the result is 1 once complete and 0
    // before.
    if (!core_ || core_->duration <= 0) return core_ && core_->complete ? 1 : 0;
    int n = static_cast<int>(std::floor(core_->elapsed / core_->duration));
    // The last step can overshoot, so a finite tween is capped at its loop count.
    return core_->loops >= 0 ? std::min(n, core_->loops) : n;
}

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    // This copy keeps the core alive if a callback reassigns or destroys the handle that Kill was
    // called on.
    auto c = core_;
    if (!c->LinkAlive()) {
        c->active = false;
        return;
    }
    if (complete) {
        // Jumps to the end of the last loop. An endless tween has no such end, so it is applied
        // where it stands, and its complete callback still runs.
        if (c->loops >= 0) c->elapsed = c->duration * static_cast<float>(std::max(1, c->loops));
        ApplyAt(*c);
        if (!c->active) return;
    }
    End(*c, complete);
}
void Tween::Pause() {
    if (core_) core_->paused = true;
}
void Tween::Play() {
    if (core_) core_->paused = false;
}

Tween& Tween::SetEase(Ease ease) {
    if (core_) core_->ease = ease;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (core_) {
        // Any negative count becomes -1, meaning endless, and 0 becomes 1, so a stored count is
        // never 0.
        core_->loops = loops < 0 ? -1 : std::max(1, loops);
        core_->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUpdate(TimeKind clock) {
    if (core_) core_->clock = clock;
    return *this;
}
Tween& Tween::SetLink(const Object* owner) {
    // A null owner is ignored and leaves an earlier link in place.
    if (core_ && owner) {
        core_->link = Ref<Object>(const_cast<Object*>(owner));
        core_->linked = true;
    }
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (core_) core_->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (core_) core_->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    if (core_) core_->onKill = std::move(fn);
    return *this;
}
Disposable Tween::AsDisposable() const {
    // Weak, so holding the Disposable doesn't keep an ended tween's core and its callbacks in
    // memory.
    std::weak_ptr<TweenCore> weak = core_;
    return Disposable([weak] {
        // Ends the tween where it stands: the kill callback runs, the complete callback doesn't.
        if (auto c = weak.lock()) Tween(c).Kill(false);
    });
}

// ---- factories ------------------------------------------------------------------------------------

Tween Tweens::To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    // The getter is called once, here, and a missing one counts as 0. Later changes to the value
    // by others are overwritten by the tween.
    const float start = get ? get() : 0.0f;
    return Value(start, end, duration, std::move(set));
}

Tween Tweens::To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end, float duration) {
    const glm::vec2 start = get ? get() : glm::vec2(0.0f);
    // Made without an owner: a setter that refers to an object needs SetLink or a Kill before that
    // object goes away.
    return Tween(Make(duration, [start, end, set = std::move(set)](float e, int) {
        if (set) set(start + (end - start) * e);
    }, nullptr));
}

Tween Tweens::To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end, float duration) {
    const glm::vec3 start = get ? get() : glm::vec3(0.0f);
    return Tween(Make(duration, [start, end, set = std::move(set)](float e, int) {
        if (set) set(Lerp(start, end, e));
    }, nullptr));
}

Tween Tweens::Value(float from, float to, float duration, std::function<void(float)> set) {
    return Tween(Make(duration, [from, to, set = std::move(set)](float e, int) {
        if (set) set(from + (to - from) * e);
    }, nullptr));
}

Tween Tweens::Move(Transform& t, const glm::vec3& end, float duration, bool snapping) {
    return MakeMove(TweenCore::Kind::Move, t, end, duration, snapping, nullptr, nullptr);
}

bool Tweens::MoveAgain(Tween& reuse, Transform& t, const glm::vec3& end, float duration) {
    // The old core is held by `reuse` until the assignment, so a new core can't land at the same
    // address and the comparison below is reliable.
    const TweenCore* before = reuse.core_.get();
    reuse = MakeMove(TweenCore::Kind::Move, t, end, duration, false, &reuse, &reuse.core_);
    // True means the old storage was used and its callbacks are still attached; false means the
    // caller has a fresh tween and must set them again.
    return before && reuse.core_.get() == before;
}

Tween Tweens::LocalMove(Transform& t, const glm::vec3& end, float duration, bool snapping) {
    return MakeMove(TweenCore::Kind::LocalMove, t, end, duration, snapping, nullptr, nullptr);
}

Tween Tweens::Rotate(Transform& t, const glm::quat& end, float duration) {
    const glm::quat start = t.Rotation();
    // Slerp expects unit quaternions, so an end that isn't normalised is corrected first.
    const glm::quat target = glm::normalize(end);
    Transform* tr = &t;
    return Tween(Make(duration, [tr, start, target](float e, int) { tr->SetRotation(glm::slerp(start, target, e)); }, &t));
}

Tween Tweens::LocalRotate(Transform& t, const glm::quat& end, float duration) {
    const glm::quat start = t.LocalRotation();
    const glm::quat target = glm::normalize(end);
    Transform* tr = &t;
    return Tween(Make(duration, [tr, start, target](float e, int) {
        tr->SetLocalRotation(glm::slerp(start, target, e));
    }, &t));
}

// Turns by small steps on top of the current rotation instead of between two fixed ones, so turns
// beyond 180 degrees work and rotation applied by others is kept. For 720 degrees about one axis,
// going from an eased 0.25 to 0.30 adds 36 degrees.
Tween Tweens::LocalRotateBy(Transform& t, const glm::vec3& eulerDegrees, float duration) {
    Transform* tr = &t;
    struct Progress {
        int loop = 0;
        float applied = 0;  // eased fraction of this loop already turned
    };
    // Shared, because copies of the std::function that holds the lambda must see the same
    // progress.
    auto p = std::make_shared<Progress>();
    // Turns by the given fraction of the whole turn about the local axes (z, then x, then y).
    auto turn = [tr, eulerDegrees](float fraction) {
        if (fraction == 0) return;
        tr->SetLocalRotation(tr->LocalRotation() * Transform::EulerToQuat(eulerDegrees * fraction));
    };
    return Tween(Make(duration, [p, turn](float e, int loop) {
        if (loop != p->loop) {
            // Finish the loops passed since the last step, then start the new one from 0.
            turn(1.0f - p->applied);
            // A long frame can skip whole loops. Going from loop 0 with 0.9 applied to loop 2
            // turns the missing 0.1, one full turn for loop 1, then loop 2's own part.
            for (int i = p->loop + 1; i < loop; ++i) turn(1.0f);
            p->loop = loop;
            p->applied = 0;
        }
        turn(e - p->applied);
        p->applied = e;
    }, &t));
}

Tween Tweens::LookAt(Transform& t, const glm::vec3& worldPoint, float duration) {
    const glm::quat start = t.Rotation();
    // Turns the transform for a moment to learn the final rotation, then puts it back, as Rotate
    // reads its start from the transform.
    t.LookAt(worldPoint);
    const glm::quat target = t.Rotation();
    t.SetRotation(start);
    return Rotate(t, target, duration);
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> fn) {
    // Kill(false) cancels the call and Kill(true) makes it at once. With 0 seconds it still waits
    // for a tick in a later frame.
    return Tween(Make(seconds, nullptr, nullptr)).SetEase(Ease::Linear).OnComplete(std::move(fn));
}

Tween Tweens::LocalScale(Transform& t, const glm::vec3& end, float duration) {
    const glm::vec3 start = t.LocalScale();
    Transform* tr = &t;
    return Tween(Make(duration, [tr, start, end](float e, int) { tr->SetLocalScale(Lerp(start, end, e)); }, &t));
}

Tween Tweens::Path(Transform& t, std::vector<glm::vec3> waypoints, float duration, PathType type, bool local,
                   int resolution) {
    std::vector<glm::vec3> pts;
    pts.reserve(waypoints.size() + 1);
    // The current position becomes the first point, so the path has as many segments as there are
    // waypoints.
    pts.push_back(local ? t.LocalPosition() : t.Position());
    for (const auto& w : waypoints) pts.push_back(w);
    const int steps = std::clamp(resolution, 1, 100);
    const int segments = static_cast<int>(pts.size()) - 1;

    auto point = [pts, type, segments](int seg, float u) -> glm::vec3 {
        if (segments <= 0) return pts[0];
        const glm::vec3& p1 = pts[seg];
        const glm::vec3& p2 = pts[seg + 1];
        if (type == PathType::Linear) return Lerp(p1, p2, u);
        // Catmull-Rom with mirrored ends.
        const glm::vec3 p0 = seg > 0 ? pts[seg - 1] : p1 * 2.0f - p2;
        // The last valid index in `pts` is `segments`; past it, the neighbour is mirrored from the
        // last two points.
        const glm::vec3 p3 = seg + 2 <= segments ? pts[seg + 2] : p2 * 2.0f - p1;
        const float u2 = u * u, u3 = u2 * u;
        return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                       (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
    };
    // Arc-length table: sample k covers segment k / steps at u = (k % steps) / steps.
    std::vector<float> lengths{0.0f};
    // Summing the sampled distances lets the tween move at even speed along the path, whatever the
    // spacing of the waypoints.
    glm::vec3 prev = pts[0];
    for (int seg = 0; seg < segments; ++seg)
        for (int k = 1; k <= steps; ++k) {
            const glm::vec3 q = point(seg, static_cast<float>(k) / steps);
            lengths.push_back(lengths.back() + glm::length(q - prev));
            prev = q;
        }
    Transform* tr = &t;
    return Tween(Make(duration, [tr, point, lengths, steps, segments, local](float e, int) {
        glm::vec3 p;
        if (segments <= 0) {
            p = point(0, 0);
        } else if (lengths.back() <= 0) {
            // All samples lie on one spot, so there is no length to divide by.
            p = point(segments - 1, 1);
        } else {
            // An easing that overshoots stops at the ends of the path instead of leaving it.
            const float target = std::clamp(e, 0.0f, 1.0f) * lengths.back();
            // Finds the first sample beyond the wanted distance. With 2 steps and lengths 0, 1, 2,
            // 4, 6, half way is 3, which gives i = 3, frac 0.5 and sample 2.5; that is segment 1
            // at u = 0.25.
            size_t i = static_cast<size_t>(std::upper_bound(lengths.begin(), lengths.end(), target) - lengths.begin());
            i = std::clamp<size_t>(i, 1, lengths.size() - 1);
            const float l0 = lengths[i - 1], l1 = lengths[i];
            const float frac = l1 > l0 ? (target - l0) / (l1 - l0) : 0.0f;
            const float sample = static_cast<float>(i - 1) + frac;
            // At the very end the division gives `segments` itself, so the index is held at the
            // last segment and u becomes 1.
            int seg = std::min(static_cast<int>(sample / steps), segments - 1);
            const float u = std::clamp((sample - static_cast<float>(seg * steps)) / steps, 0.0f, 1.0f);
            p = point(seg, u);
        }
        if (local) tr->SetLocalPosition(p);
        else tr->SetPosition(p);
    }, &t));
}

Tween Tweens::Shake(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, float duration,
                    glm::vec3 strength, int vibrato, float randomness, bool fadeOut) {
    const glm::vec3 start = get ? get() : glm::vec3(0.0f);
    const float d = std::isfinite(duration) && duration > 0 ? duration : 0.0f;
    // Ten swings per second over 0.5 seconds gives 5 steps and 6 offsets. At least 2 steps are
    // needed for one offset between the two zeros.
    const int n = std::max(2, static_cast<int>(std::lround(std::max(1, vibrato) * d)));
    // A strength without z keeps every offset in the XY plane.
    const bool planar = strength.z == 0;
    Random& rnd = S().random;
    // Offsets at n evenly spaced moments, then back to the start.
    std::vector<glm::vec3> offsets;
    offsets.reserve(n + 1);
    offsets.push_back(glm::vec3(0.0f));
    glm::vec3 dir = planar ? glm::vec3(rnd.InsideUnitCircle(), 0.0f) : rnd.OnUnitSphere();
    // Normalising a vector of almost no length would give NaN, which would spread to every later
    // offset. The axis below has the same guard.
    if (glm::length(dir) < 1e-6f) dir = glm::vec3(1, 0, 0);
    dir = glm::normalize(dir);
    const float maxTurn = std::clamp(randomness, 0.0f, 180.0f) * kPi / 180.0f;
    for (int i = 1; i < n; ++i) {
        // Turn away from the opposite of the last direction by up to `randomness`, so shakes swing.
        const float angle = rnd.Range(-maxTurn, maxTurn);
        // The cross product is perpendicular to `dir`, so the angle turns the direction by its
        // full amount.
        glm::vec3 axis = planar ? glm::vec3(0, 0, 1) : glm::cross(dir, rnd.OnUnitSphere());
        if (glm::length(axis) < 1e-6f) axis = glm::vec3(0, 0, 1);
        dir = glm::normalize(glm::angleAxis(angle, glm::normalize(axis)) * -dir);
        // With 5 steps the strength falls from 1 at the first offset to 0.4 at the fourth, before
        // the return to zero.
        const float amp = fadeOut ? 1.0f - static_cast<float>(i - 1) / static_cast<float>(n) : 1.0f;
        offsets.push_back(dir * strength * amp);
    }
    offsets.push_back(glm::vec3(0.0f));
    return Tween(Make(d, [start, offsets, set = std::move(set)](float e, int) {
        const float x = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(offsets.size() - 1);
        // At the end x equals the last index, so i is held one below it and the blend reaches the
        // final zero offset.
        const size_t i = std::min(static_cast<size_t>(x), offsets.size() - 2);
        if (set) set(start + Lerp(offsets[i], offsets[i + 1], x - static_cast<float>(i)));
    }, nullptr)).SetEase(Ease::Linear);
}

Tween Tweens::ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
    Transform* tr = &t;
    return Shake([tr] { return tr->Position(); }, [tr, snapping](glm::vec3 p) { tr->SetPosition(Snap(p, snapping)); },
                 duration, glm::vec3(strength), vibrato, randomness, fadeOut)
        .SetLink(&t);
}

Tween Tweens::ShakeLocalPosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                                 bool snapping, bool fadeOut) {
    Transform* tr = &t;
    return Shake([tr] { return tr->LocalPosition(); },
                 [tr, snapping](glm::vec3 p) { tr->SetLocalPosition(Snap(p, snapping)); }, duration,
                 glm::vec3(strength), vibrato, randomness, fadeOut)
        .SetLink(&t);
}

// ---- system ---------------------------------------------------------------------------------------

int Tweens::Kill(const Object* owner, bool complete) {
    // Get() is null for an owner that is gone, so a null argument would match those tweens.
    if (!owner) return 0;
    // Collected first, since the callbacks that Kill runs can grow or clear the list during the
    // loop.
    std::vector<std::shared_ptr<TweenCore>> hits;
    for (const auto& c : S().tweens)
        if (c && c->active && c->linked && c->link.Get() == owner) hits.push_back(c);
    for (auto& c : hits) Tween(c).Kill(complete);
    return static_cast<int>(hits.size());
}

bool Tweens::IsTweening(const Object* owner) {
    if (!owner) return false;
    for (const auto& c : S().tweens)
        if (c && c->active && c->linked && c->link.Get() == owner) return true;
    return false;
}

int Tweens::ActiveCount() {
    int n = 0;
    // An ended tween can stay listed until the next sweep, so being in the list doesn't make it
    // active.
    for (const auto& c : S().tweens)
        if (c && c->active) ++n;
    return n;
}

void Tweens::SetSeed(uint64_t seed) { S().random.Seed(seed); }

void Tweens::Tick() {
    TweenSystem& s = S();
    auto& list = s.tweens;
    // Tweens made by callbacks land at the end and wait for the next frame.
    const size_t n = list.size();
    s.ticking = true;
    // The size is read again each round because a callback's reset can empty the list.
    for (size_t i = 0; i < n && i < list.size(); ++i)
        if (TweenCore* c = list[i].get()) Advance(*c);
    s.ticking = false;
    // Closes the gaps while keeping the order. From a running tween, an empty place, an ended
    // tween and another running one, the last moves to slot 1.
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        TweenCore* c = list[i].get();
        if (!c) continue;
        if (!c->active) {
            // A handle may still hold this core; if it is made again, MakeMove must not clear a
            // place that now belongs to another tween.
            c->listed = false;
            list[i].reset();
            continue;
        }
        c->slot = kept;
        if (kept != i) list[kept] = std::move(list[i]);
        ++kept;
    }
    list.resize(kept);
    s.retired.clear();
}

void Tweens::Reset() {
    TweenSystem& s = S();
    for (auto& c : s.tweens)
        if (c) {
            // Tweens are dropped without callbacks, and handles kept elsewhere report them as
            // inactive.
            c->active = false;
            c->listed = false;
        }
    // A reset from a tween's own callback: the tick still stands on that tween.
    if (s.ticking) s.retired.insert(s.retired.end(), s.tweens.begin(), s.tweens.end());
    s.tweens.clear();
    s.random.Seed(LaunchSeed(0x7A3E5EEDull));
}

}  // namespace engine
