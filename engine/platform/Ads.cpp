/*
 * Answers ad requests from a script: a load or show is recorded at once, then its answer is posted
 * to the main thread, where the handlers run. Each request copies the scripted outcome as it is
 * made, so Script changes later requests but not answers already posted. The rewarded video lives
 * in the shared state, while interstitials and banners keep their own flags and handlers and share
 * one loading path. A video or interstitial must have loaded before a show is accepted, and the
 * show uses that load up.
 */
#include "engine/platform/Ads.h"

#include "engine/log/EventLog.h"
#include "engine/platform/PerWorld.h"
#include "engine/time/MainThread.h"

namespace engine {

namespace {
// Main thread only, like the facility's events.
struct AdsState {
    Ads::Outcome outcome;
    bool initialized = false;
    Ads::RewardedHandlers rewarded;
    std::string rewardedUnit;
    bool rewardedLoaded = false;
    std::vector<std::string> calls;
};
AdsState& State() { return PerWorld<AdsState>(); }

// For example, adds "requested rewarded u1" to the calls, state first; the event's readable line,
// "ad rewarded requested", leaves the unit out.
void Record(const std::string& kind, const std::string& unit, const std::string& state) {
    State().calls.push_back(state + " " + kind + " " + unit);
    // A player sees an ad open, play, reward and close; loading one ahead happens out of sight.
    const bool unseen = state == "requested" || state == "loaded" || state == "destroyed";
    nlohmann::json fields = {{"kind", kind}, {"unit", unit}, {"state", state}};
    const std::string line = "ad " + kind + " " + state;
    if (unseen)
        EventLog::EmitDetail("ad", std::move(fields), line);
    else
        EventLog::Emit("ad", std::move(fields), line);
}

// The facility answers on a later frame, never inside the caller's own step.
void Later(std::function<void()> fn) { MainThread::Post(std::move(fn)); }

void Call(const std::function<void()>& fn) {
    if (fn) fn();
}
}  // namespace

void Ads::Script(Outcome outcome) { State().outcome = std::move(outcome); }

void Ads::Initialize(const std::string& appId) {
    State().initialized = true;
    State().calls.push_back("initialize " + appId);
}

bool Ads::IsInitialized() { return State().initialized; }

void Ads::SetRewardedHandlers(RewardedHandlers handlers) { State().rewarded = std::move(handlers); }

void Ads::LoadRewarded(const std::string& unitId) {
    State().rewardedUnit = unitId;
    Record("rewarded", unitId, "requested");
    const Outcome outcome = State().outcome;
    Later([unitId, outcome] {
        // Looked up again when the answer runs, so handlers set after the request but before the
        // answer are the ones called.
        AdsState& s = State();
        if (outcome.loads) {
            s.rewardedLoaded = true;
            Record("rewarded", unitId, "loaded");
            Call(s.rewarded.loaded);
        } else {
            Record("rewarded", unitId, "failed");
            if (s.rewarded.failedToLoad) s.rewarded.failedToLoad(outcome.failMessage);
        }
    });
}

bool Ads::IsRewardedLoaded() { return State().rewardedLoaded; }

bool Ads::ShowRewarded() {
    AdsState& s = State();
    if (!s.rewardedLoaded) return false;
    // Cleared before the answer is posted, so a second call in the same frame is refused.
    s.rewardedLoaded = false;
    const std::string unit = s.rewardedUnit;
    const Outcome outcome = s.outcome;
    Record("rewarded", unit, "opening");
    Later([unit, outcome] {
        // The copy keeps opening, started and rewarded on one set of handlers even if one of them
        // installs another; closed is looked up afresh, so it goes to the set current by then.
        const RewardedHandlers h = State().rewarded;
        Call(h.opening);
        Record("rewarded", unit, "started");
        Call(h.started);
        if (outcome.rewards) {
            Record("rewarded", unit, "rewarded");
            if (h.rewarded) h.rewarded(outcome.rewardType, outcome.rewardAmount);
        }
        Record("rewarded", unit, "closed");
        Call(State().rewarded.closed);
    });
    return true;
}

// Interstitials and banners load alike: an answer for an object dropped or destroyed meanwhile goes nowhere.
namespace {
// The ad must be owned by a shared_ptr, as the Make functions arrange; otherwise the weak pointer
// is empty and the answer is dropped. `kind` is captured as a bare pointer and must outlive the
// post, which the literals passed by both callers do.
template <class T>
void LoadLater(T& ad, const char* kind, const std::string& unit) {
    Record(kind, unit, "requested");
    const Ads::Outcome outcome = State().outcome;
    Later([weak = ad.weak_from_this(), kind, outcome] {
        // The lock keeps the object alive until its handlers return, even if one of them drops the
        // last outside reference.
        auto self = weak.lock();
        if (!self || !self->Alive()) return;
        if (outcome.loads) {
            self->MarkLoaded();
            Record(kind, self->UnitId(), "loaded");
            Call(self->handlers.loaded);
        } else {
            Record(kind, self->UnitId(), "failed");
            if (self->handlers.failedToLoad) self->handlers.failedToLoad(outcome.failMessage);
        }
    });
}

}  // namespace

void Ads::Interstitial::Load() {
    if (!destroyed_) LoadLater(*this, "interstitial", unit_);
}

bool Ads::Interstitial::Show() {
    if (!IsLoaded()) return false;
    loaded_ = false;
    Record("interstitial", unit_, "opening");
    // If the last reference goes before this runs, neither handler is called and no "closed" is
    // recorded, though "opening" already was.
    Later([weak = weak_from_this()] {
        auto self = weak.lock();
        if (!self) return;
        Call(self->handlers.opening);
        Record("interstitial", self->unit_, "closed");
        Call(self->handlers.closed);
    });
    return true;
}

// Final: nothing sets destroyed_ back, and Load and Show do nothing afterwards. A repeated call
// records nothing.
void Ads::Interstitial::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    loaded_ = false;
    Record("interstitial", unit_, "destroyed");
}

std::shared_ptr<Ads::Interstitial> Ads::MakeInterstitial(const std::string& unitId) {
    return std::make_shared<Interstitial>(unitId);
}

void Ads::Banner::Load() { LoadLater(*this, "banner", unit_); }

void Ads::Banner::Hide() {
    visible_ = false;
    Record("banner", unit_, "hidden");
}

void Ads::Banner::Destroy() {
    visible_ = false;
    Record("banner", unit_, "destroyed");
}

std::shared_ptr<Ads::Banner> Ads::MakeBanner(const std::string& unitId, const std::string& size,
                                             const std::string& position) {
    return std::make_shared<Banner>(unitId, size, position);
}

std::vector<std::string> Ads::Calls() { return State().calls; }

void Ads::Reset() { State() = AdsState{}; }

}  // namespace engine
