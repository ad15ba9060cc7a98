#pragma once
// The phone's game services (achievements and leaderboards). Headless: every report is recorded and is an
// `achievement` event {id, state}; the service calls back one frame later on the main thread with the
// scripted outcome (success unless told), or never when scripted silent.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameServices {
public:
    struct Outcome {
        bool answers = true;  // false: the service never calls back
        bool success = true;
    };
    using Completion = std::function<void(bool success, const std::string& id)>;

    static void Initialize();
    static bool IsInitialized();
    // Authenticates the local player; `done` gets the flag, the player id and name.
    static void Authenticate(std::function<void(bool success, const std::string& id, const std::string& name)> done);

    // Progress 100 unlocks the achievement.
    static void ReportProgress(const std::string& id, double percent, Completion done);
    static void ReportScore(const std::string& leaderboardId, int64_t score, Completion done);
    static void IncrementAchievement(const std::string& id, int steps, Completion done);
    static void ShowAchievementsUI();
    static void ShowLeaderboardUI();

    static void Script(Outcome outcome);
    // "progress <id> 100", "score <id> 0", "show achievements", ... in order.
    static std::vector<std::string> Calls();
    static void Reset();
};

}  // namespace engine
