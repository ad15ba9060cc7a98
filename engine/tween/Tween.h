#pragma once
// Tweens: values, positions, rotations, scales, paths and shakes moved over time on the scaled or the
// unscaled clock, with easing, loops, and update / complete / kill callbacks.
//
// A tween takes its start value when it is made and advances from the next frame on, after the
// components' Update. Tweens of a transform are linked to it, and any tween can be linked to an owner
// (SetLink): once the owner is destroyed the tween dies quietly, without calling back, so nothing runs
// against a destroyed object. Kill(false) stops a tween where it is; Kill(true) jumps to its end first.
// Shakes draw their offsets from the tween system's own seeded random source (same seed, same shake).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/Object.h"
#include "engine/time/Disposable.h"
#include "engine/time/Time.h"

namespace engine {

class Transform;

// Easing curves. Documents store them as these numbers; Unset means the default (OutQuad).
enum class Ease {
    Unset = 0,
    Linear = 1,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
};
constexpr Ease kDefaultEase = Ease::OutQuad;
// The eased fraction for t in [0, 1].
float Evaluate(Ease ease, float t);

enum class LoopType { Restart, Yoyo };
enum class PathType { Linear, CatmullRom };

namespace detail {
struct TweenCore;
}

// A handle to a tween; copies share it. An empty handle reads as not active.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    // Made and neither completed nor killed.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    bool IsComplete() const;
    explicit operator bool() const { return IsActive(); }

    void Kill(bool complete = false);
    void Pause();
    void Play();

    float Duration() const;
    // Seconds played in the current loop.
    float Elapsed() const;
    int CompletedLoops() const;

    Tween& SetEase(Ease ease);
    // -1 loops for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetUpdate(TimeKind clock);
    Tween& SetUnscaled(bool unscaled = true) { return SetUpdate(unscaled ? TimeKind::Unscaled : TimeKind::Scaled); }
    // Dies quietly with `owner` (a GameObject, Component or Transform).
    Tween& SetLink(const Object* owner);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    // After completion or a kill, whichever ends it.
    Tween& OnKill(std::function<void()> fn);

    // A handle that kills the tween (without completing it) when disposed.
    Disposable AsDisposable() const;

private:
    friend class Tweens;
    std::shared_ptr<detail::TweenCore> core_;
};

class Tweens {
public:
    // A value from what `get` reads now to `end`, written through `set`.
    static Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    static Tween To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end, float duration);
    static Tween To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end, float duration);
    static Tween Value(float from, float to, float duration, std::function<void(float)> set);

    static Tween Move(Transform& t, const glm::vec3& end, float duration, bool snapping = false);
    // The same as Move, made in `reuse`'s storage while that holds a move that has ended: it starts as a
    // tween made now but keeps its callbacks, and nothing is allocated (true). Otherwise a new move with
    // no callbacks is put in `reuse` (false). For objects that move again and again, such as pooled bullets.
    static bool MoveAgain(Tween& reuse, Transform& t, const glm::vec3& end, float duration);
    static Tween LocalMove(Transform& t, const glm::vec3& end, float duration, bool snapping = false);
    // World or local rotation to `end` along the shortest way.
    static Tween Rotate(Transform& t, const glm::quat& end, float duration);
    static Tween LocalRotate(Transform& t, const glm::quat& end, float duration);
    // Turns by `eulerDegrees` about the local axes, adding to whatever else turns the transform; with
    // loops it keeps turning the same way (a spin).
    static Tween LocalRotateBy(Transform& t, const glm::vec3& eulerDegrees, float duration);
    static Tween LocalScale(Transform& t, const glm::vec3& end, float duration);
    // Turns `t` until its forward faces `worldPoint` (world up kept), the target taken now; a point on
    // the transform itself leaves the rotation as it is.
    static Tween LookAt(Transform& t, const glm::vec3& worldPoint, float duration);
    // Calls `fn` once `seconds` have passed on the tween's clock (SetUnscaled for real time); Kill before
    // then cancels it, and IsPlaying tells whether it is still pending.
    static Tween DelayedCall(float seconds, std::function<void()> fn);
    // From the current position through `waypoints`; with `local` the points are local positions.
    // `resolution` samples per segment measure the path so it is travelled at an even speed.
    static Tween Path(Transform& t, std::vector<glm::vec3> waypoints, float duration,
                      PathType type = PathType::CatmullRom, bool local = false, int resolution = 10);

    // Random offsets around the value read now, `vibrato` of them per second, each turning at most
    // `randomness` degrees from the last; with `fadeOut` the amplitude falls to 0. It ends on the start
    // value. A zero strength axis stays still (a shake in x and y only has strength.z = 0).
    static Tween Shake(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, float duration,
                       glm::vec3 strength, int vibrato = 10, float randomness = 90, bool fadeOut = true);
    static Tween ShakePosition(Transform& t, float duration, float strength, int vibrato = 10, float randomness = 90,
                               bool snapping = false, bool fadeOut = true);
    static Tween ShakeLocalPosition(Transform& t, float duration, float strength, int vibrato = 10,
                                    float randomness = 90, bool snapping = false, bool fadeOut = true);

    // Kills every tween linked to `owner`; returns how many.
    static int Kill(const Object* owner, bool complete = false);
    static bool IsTweening(const Object* owner);
    static int ActiveCount();
    static void SetSeed(uint64_t seed);

    // Advances every tween; the engine calls this once per frame.
    static void Tick();
    static void Reset();
};

}  // namespace engine
