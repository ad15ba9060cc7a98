/*
 * Records sign-in requests and opened links in one mutex-guarded state that SignIn and Links
 * share. LogIn settles the outcome and the signed-in set at once under the lock, then logs the
 * event and posts the callback after releasing it. Readers get copies, so they hold no reference
 * into the guarded data.
 */
#include "engine/platform/SignIn.h"

#include <map>
#include <mutex>
#include <set>

#include "engine/log/EventLog.h"
#include "engine/time/FrameHooks.h"
#include "engine/time/MainThread.h"

namespace engine {

namespace {
struct SignInState {
    std::mutex mutex;
    std::map<std::string, SignIn::Outcome> scripted;
    std::set<std::string> signedIn;
    std::vector<std::string> calls;
    std::vector<std::string> links;
};
// The state holds a mutex, which cannot be assigned, so the hook clears the members one by one
// where PerWorld would replace the whole value. A new member has to be cleared there too.
SignInState& State() {
    static SignInState state;
    // A new world starts with unscripted services and nothing recorded.
    static const int resetHook = FrameHooks::AddReset([] {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.scripted.clear();
        state.signedIn.clear();
        state.calls.clear();
        state.links.clear();
    });
    (void)resetHook;
    return state;
}
}  // namespace

void SignIn::LogIn(const std::string& service, Callback done) {
    Outcome outcome;
    {
        SignInState& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.calls.push_back(service);
        // An unscripted service keeps the default outcome: refused, with an empty user id.
        if (auto it = s.scripted.find(service); it != s.scripted.end()) outcome = it->second;
        // IsSignedIn is already true before the callback runs. A refusal does not remove an
        // earlier sign-in.
        if (outcome.accepted) s.signedIn.insert(service);
    }
    EventLog::Emit("sign_in", {{"service", service}, {"accepted", outcome.accepted}},
                   "sign-in " + service + (outcome.accepted ? " accepted" : " refused"));
    // The platform answers later, never inside the caller's own frame step.
    MainThread::Post([done = std::move(done), outcome] {
        // The outcome was copied when LogIn was called, so scripting the service again does not
        // change an answer already on its way.
        if (done) done(outcome.accepted, outcome.userId);
    });
}

void SignIn::LogOut(const std::string& service) {
    SignInState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.signedIn.erase(service);
}

bool SignIn::IsSignedIn(const std::string& service) {
    SignInState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.signedIn.count(service) > 0;
}

void SignIn::Script(const std::string& service, Outcome outcome) {
    SignInState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.scripted[service] = std::move(outcome);
}

std::vector<std::string> SignIn::Calls() {
    SignInState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.calls;
}

void SignIn::Reset() {
    SignInState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.scripted.clear();
    s.signedIn.clear();
    // Opened links are left alone here; Links::Reset clears them.
    s.calls.clear();
}

void Links::Open(const std::string& url) {
    {
        SignInState& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.links.push_back(url);
    }
    EventLog::Emit("link_opened", {{"url", url}}, "link opened: " + url);
}

std::vector<std::string> Links::Opened() {
    SignInState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.links;
}

void Links::Reset() {
    SignInState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.links.clear();
}

}  // namespace engine
