/*
 * Stands in for achievements, leaderboards and sign-in: each request is recorded at once, and its
 * completion is posted to the main thread with the scripted result. The outcome is read when the
 * request is made, so Script does not alter answers already posted.
 */
#include "engine/platform/GameServices.h"

#include <sstream>

#include "engine/log/EventLog.h"
#include "engine/platform/PerWorld.h"
#include "engine/time/MainThread.h"

namespace engine {

namespace {
struct ServicesState {
    GameServices::Outcome outcome;
    bool initialized = false;
    std::vector<std::string> calls;
};
ServicesState& State() { return PerWorld<ServicesState>(); }

// Stream formatting drops trailing zeros and keeps six significant digits: 100.0 gives "100" and
// 12.5 gives "12.5", where std::to_string would give "100.000000".
std::string Number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

void Answer(const std::string& id, GameServices::Completion done) {
    const GameServices::Outcome outcome = State().outcome;
    // With answers switched off, the completion is never called and no result event is emitted, so
    // callers must not depend on hearing back.
    if (!outcome.answers) return;
    MainThread::Post([id, outcome, done = std::move(done)] {
        // Emitted before the callback, so the result is logged ahead of anything the callback
        // logs, and even when no callback was given.
        EventLog::Emit("achievement", {{"id", id}, {"state", outcome.success ? "completed" : "failed"}}, "");
        if (done) done(outcome.success, id);
    });
}
}  // namespace

void GameServices::Initialize() {
    State().initialized = true;
    State().calls.push_back("initialize");
}

bool GameServices::IsInitialized() { return State().initialized; }

void GameServices::Authenticate(
    std::function<void(bool success, const std::string& id, const std::string& name)> done) {
    State().calls.push_back("authenticate");
    const bool success = State().outcome.success;
    MainThread::Post([done = std::move(done), success] {
        // On failure the callback still runs, with both texts empty.
        if (done) done(success, success ? "local-player" : "", success ? "Player" : "");
    });
}

void GameServices::ReportProgress(const std::string& id, double percent, Completion done) {
    State().calls.push_back("progress " + id + " " + Number(percent));
    // Reported straight away; "completed" or "failed" follows from Answer, if the script answers
    // at all.
    EventLog::Emit("achievement", {{"id", id}, {"state", "reported"}}, "achievement reported");
    Answer(id, std::move(done));
}

void GameServices::ReportScore(const std::string& leaderboardId, int64_t score, Completion done) {
    State().calls.push_back("score " + leaderboardId + " " + std::to_string(score));
    Answer(leaderboardId, std::move(done));
}

void GameServices::IncrementAchievement(const std::string& id, int steps, Completion done) {
    State().calls.push_back("increment " + id + " " + std::to_string(steps));
    Answer(id, std::move(done));
}

void GameServices::ShowAchievementsUI() { State().calls.push_back("show achievements"); }
void GameServices::ShowLeaderboardUI() { State().calls.push_back("show leaderboard"); }

void GameServices::Script(Outcome outcome) { State().outcome = outcome; }
std::vector<std::string> GameServices::Calls() { return State().calls; }
void GameServices::Reset() { State() = ServicesState{}; }

}  // namespace engine
