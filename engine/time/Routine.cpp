/*
 * Gives each started routine one record, which holds its outermost coroutine frame, the frame to
 * resume next and the condition it waits for. Start runs the routine to its first wait, where
 * Suspend notes the condition; Resume later continues the records that are ready. Nested routines
 * share their caller's record, so a resume goes straight to the innermost one. Finish destroys the
 * outermost frame and with it the nested ones, and records marked done are swept out when the
 * outermost Resume ends.
 */
#include "engine/time/Routine.h"

#include <exception>
#include <string>

#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
struct RoutineState {
    std::vector<std::shared_ptr<detail::RoutineRecord>> records;
    int resumeDepth = 0;
    bool inEndOfFrame = false;
};
RoutineState& S() {
    static RoutineState s;
    return s;
}

// A running frame must not be destroyed, so a routine that stops itself is only marked here; it
// goes on to its next suspension, and ResumeRecord then calls Finish again. root is cleared before
// destroy, so a destructor in the frame that stops the same routine finds nothing left to free.
void Finish(detail::RoutineRecord& r) {
    r.done = true;
    r.pred = nullptr;
    if (r.root && !r.running) {
        auto h = r.root;
        r.root = nullptr;
        h.destroy();
    }
}

void ResumeRecord(const std::shared_ptr<detail::RoutineRecord>& rec) {
    // Cleared before the resume, because the routine sets its next wait while it runs.
    rec->wait = detail::WaitKind::None;
    rec->pred = nullptr;
    rec->running = true;
    rec->current.resume();
    rec->running = false;
    if (rec->done || (rec->root && rec->root.done())) Finish(*rec);
}

bool Ready(const detail::RoutineRecord& r, bool endOfFrame) {
    const int64_t frame = Time::FrameCount();
    switch (r.wait) {
        case detail::WaitKind::NextFrame: return !endOfFrame && frame > r.frame;
        case detail::WaitKind::Seconds:
            return !endOfFrame && frame > r.frame && Time::TimeSinceStart() + 1e-9 >= r.until;
        case detail::WaitKind::UnscaledSeconds:
            return !endOfFrame && frame > r.frame && Time::UnscaledTime() + 1e-9 >= r.until;
        case detail::WaitKind::EndOfFrame:
            // A wait begun during the updates of frame 5 is due at the end of frame 5; one begun
            // in that end pass itself is due at the end of frame 6.
            return endOfFrame && (frame > r.frame || !r.yieldedAtEndOfFrame);
        case detail::WaitKind::Until: return !endOfFrame && frame > r.frame && (!r.pred || r.pred());
        case detail::WaitKind::None: return false;
    }
    return false;
}
}  // namespace

detail::RoutineRecord::~RoutineRecord() {
    if (root) root.destroy();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (h_) h_.destroy();
        h_ = other.h_;
        other.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // A nested routine that ends hands control straight to its caller. After an exception the
    // caller is not resumed: the record is marked done and the no-op handle returns to
    // ResumeRecord, which destroys the frames.
    if (p.continuation && !(p.record && p.record->failed)) {
        if (p.record) p.record->current = p.continuation;
        return p.continuation;
    }
    if (p.record && !p.continuation) p.record->done = true;
    if (p.record && p.record->failed) p.record->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("routine ended by an exception: " + what);
    if (record) record->failed = true;
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    child.promise().record = parent.promise().record;
    child.promise().continuation = parent;
    if (auto* r = parent.promise().record) r->current = child;
    return child;
}

bool detail::Suspend(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> pred) {
    RoutineRecord* r = h.promise().record;
    if (!r) {
        Log::Warn("routine waits without having been started; the wait is skipped");
        return false;
    }
    r->current = h;
    r->wait = kind;
    r->frame = Time::FrameCount();
    r->yieldedAtEndOfFrame = S().inEndOfFrame;
    r->pred = std::move(pred);
    if (!(seconds > 0)) seconds = 0;  // NaN would never come due
    if (kind == WaitKind::Seconds) r->until = Time::TimeSinceStart() + seconds;
    if (kind == WaitKind::UnscaledSeconds) r->until = Time::UnscaledTime() + seconds;
    return true;
}

void RoutineHandle::Stop() {
    if (auto r = record_.lock()) {
        r->done = true;
        Finish(*r);
    }
}

bool RoutineHandle::IsDone() const {
    auto r = record_.lock();
    return !r || r->done;
}

RoutineHandle Routines::Start(Routine routine, const void* owner) {
    if (!routine.Valid()) return RoutineHandle();
    auto rec = std::make_shared<detail::RoutineRecord>();
    rec->root = routine.Release();
    rec->root.promise().record = rec.get();
    rec->current = rec->root;
    rec->owner = owner;
    rec->frame = Time::FrameCount();
    // Listed before its first run, so a StopOwner or Reset called from that run reaches it.
    S().records.push_back(rec);
    ResumeRecord(rec);
    return RoutineHandle(rec);
}

void Routines::StopOwner(const void* owner) {
    if (!owner) return;
    for (auto& r : S().records)
        if (r->owner == owner && !r->done) {
            r->done = true;
            Finish(*r);
        }
}

size_t Routines::RunningCount() {
    size_t n = 0;
    for (auto& r : S().records) n += !r->done;
    return n;
}

void Routines::Resume(bool endOfFrame) {
    RoutineState& s = S();
    s.inEndOfFrame = endOfFrame;
    ++s.resumeDepth;
    // Routines started while resuming have already run to their first wait.
    const size_t n = s.records.size();
    for (size_t i = 0; i < n; ++i) {
        // The copy keeps the record alive, and the index stays valid, when the routine starts
        // others and the vector reallocates.
        auto rec = s.records[i];
        if (rec->done || !Ready(*rec, endOfFrame)) continue;
        ResumeRecord(rec);
    }
    --s.resumeDepth;
    s.inEndOfFrame = false;
    if (s.resumeDepth == 0)
        std::erase_if(s.records, [](const std::shared_ptr<detail::RoutineRecord>& r) { return r->done; });
}

void Routines::Reset() {
    // The list is emptied first, so destructors run by the dying frames find no routines in it.
    auto records = std::move(S().records);
    S().records.clear();
    for (auto& r : records) {
        r->done = true;
        Finish(*r);
    }
}

}  // namespace engine
