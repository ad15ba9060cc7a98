/*
 * Models a social client on per-world state, with initialisation and log-in both finishing in
 * later callbacks. Init posts its result to the main thread, while log-in passes through SignIn
 * and turns the answer into a token.
 */
#include "engine/platform/SocialNetwork.h"

#include "engine/platform/SignIn.h"
#include "engine/platform/PerWorld.h"
#include "engine/time/MainThread.h"

namespace engine {

namespace {
struct SocialState {
    bool initialized = false;
    bool initFails = false;
    int activations = 0;
    bool loggedIn = false;
    SocialNetwork::AccessToken token;
    std::function<void(bool)> hide;
};
SocialState& State() { return PerWorld<SocialState>(); }
}  // namespace

bool SocialNetwork::IsInitialized() { return State().initialized; }

void SocialNetwork::Init(std::function<void()> initialized, std::function<void(bool shown)> hide) {
    State().hide = std::move(hide);
    MainThread::Post([initialized = std::move(initialized)] {
        // The failure flag is read when the post runs, so SetInitFails still counts after Init has
        // been called. The callback runs on failure too, so the caller has to ask IsInitialized.
        State().initialized = !State().initFails;
        if (initialized) initialized();
    });
}

void SocialNetwork::ActivateApp() { ++State().activations; }
int SocialNetwork::ActivationCount() { return State().activations; }

void SocialNetwork::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                             std::function<void()> done) {
    SignIn::LogIn("Facebook", [permissions, done = std::move(done)](bool accepted, const std::string& userId) {
        State().loggedIn = accepted;
        // A refusal also wipes the token of an earlier log-in. When accepted, the token lists
        // exactly the permissions asked for.
        State().token = accepted ? AccessToken{userId, permissions} : AccessToken{};
        if (done) done();
    });
}

bool SocialNetwork::IsLoggedIn() { return State().loggedIn; }
SocialNetwork::AccessToken SocialNetwork::CurrentAccessToken() { return State().token; }
void SocialNetwork::SetInitFails(bool fails) { State().initFails = fails; }
void SocialNetwork::Reset() { State() = SocialState{}; }

}  // namespace engine
