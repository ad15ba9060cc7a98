#pragma once
// Stepwise routines as C++20 coroutines, resumed by the engine each frame:
//   engine::Routine Blink() { co_await engine::WaitSeconds(0.5); ...; co_await engine::NextFrame(); }
// A routine may co_await another Routine, which runs to its end first.
// Write routines as member or free functions (parameters by value live in the frame). A capturing
// lambda keeps its captures in the lambda object, not the frame: it must outlive the routine.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
struct RoutineRecord;
}

class Routine {
public:
    struct promise_type {
        detail::RoutineRecord* record = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        // Logged; the whole routine (with its callers) ends.
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : h_(other.h_) { other.h_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(h_); }
    Handle Release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

    // co_await a nested routine.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() noexcept {}
    };
    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{h_}; }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

namespace detail {
enum class WaitKind { None, Seconds, UnscaledSeconds, NextFrame, EndOfFrame, Until };
struct RoutineRecord {
    Routine::Handle root;
    std::coroutine_handle<> current;
    WaitKind wait = WaitKind::None;
    double until = 0;
    int64_t frame = 0;
    bool yieldedAtEndOfFrame = false;
    std::function<bool()> pred;
    const void* owner = nullptr;
    bool running = false;
    bool done = false;
    bool failed = false;
    ~RoutineRecord();
};
// Marks the record waiting; false when the routine was never started (the wait is then skipped).
bool Suspend(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> pred = nullptr);
}  // namespace detail

// Waits `seconds` of scaled game time (at least one frame).
struct WaitSeconds {
    explicit WaitSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() noexcept { return false; }
    bool await_suspend(Routine::Handle h) { return detail::Suspend(h, detail::WaitKind::Seconds, seconds); }
    void await_resume() noexcept {}
};

// Waits `seconds` of real time, whatever the time scale (at least one frame).
struct WaitUnscaledSeconds {
    explicit WaitUnscaledSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() noexcept { return false; }
    bool await_suspend(Routine::Handle h) { return detail::Suspend(h, detail::WaitKind::UnscaledSeconds, seconds); }
    void await_resume() noexcept {}
};

// Resumes in the next frame, after Update.
struct NextFrame {
    bool await_ready() noexcept { return false; }
    bool await_suspend(Routine::Handle h) { return detail::Suspend(h, detail::WaitKind::NextFrame, 0); }
    void await_resume() noexcept {}
};

// Resumes at the end of this frame, after LateUpdate (the next frame's end when already there).
struct EndOfFrame {
    bool await_ready() noexcept { return false; }
    bool await_suspend(Routine::Handle h) { return detail::Suspend(h, detail::WaitKind::EndOfFrame, 0); }
    void await_resume() noexcept {}
};

// Continues at once when `pred` already holds, else checks it once per frame after Update.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    std::function<bool()> pred;
    bool await_ready() { return !pred || pred(); }
    bool await_suspend(Routine::Handle h) { return detail::Suspend(h, detail::WaitKind::Until, 0, pred); }
    void await_resume() noexcept {}
};

// Refers to a started routine; stopping a finished one does nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineRecord> r) : record_(std::move(r)) {}
    void Stop();
    bool IsDone() const;

private:
    std::weak_ptr<detail::RoutineRecord> record_;
};

class Routines {
public:
    // Runs `routine` at once up to its first wait; `owner` lets StopOwner end it (components pass this).
    static RoutineHandle Start(Routine routine, const void* owner = nullptr);
    static void StopOwner(const void* owner);
    static size_t RunningCount();

    // Engine::Step: after Update (endOfFrame false) and at the end of the frame (true).
    static void Resume(bool endOfFrame);
    static void Reset();
};

}  // namespace engine
