#pragma once
// Core-object services of the platform: achievements, social sign-in, local notifications and the
// application's pause and focus hand-off. Main thread only; the platform answers through engine/platform.
#include <functional>
#include <string>
#include <vector>

#include "core/GameDefine.h"
#include "core/data/UserSecureData_Records.h"
#include "engine/object/Component.h"
#include "engine/platform/LocalNotifications.h"

// Settings keys of the eleven achievements and the leaderboard, with the ids the build ships.
struct AchievementIds {
    static std::string FirstChapter();
    static std::string Kill(GameDefine::KillType type, int count);  // count 1 or 100
    static std::string BuyGun(GameDefine::GunType type);
    static std::string Leaderboard();
};

class AchievementManager : public engine::Component {
public:
    std::function<void(GameDefine::KillType type, int count)> KillAchievementAction;
    std::function<void(int chapter)> ChapterAchievementAction;
    std::function<void(GameDefine::GunType type)> BuyGunAchievementAction;
    std::function<void()> AddScoreAction;
    // Binds the actions of the current platform (on iOS after asking Game Center to sign in).
    void Init();
    void Enable() {}

    void ChapterAchievement_Android(int chapter);
    void KillAchievement_Android(GameDefine::KillType type, int count);
    void BuyGunAchievement_Android(GameDefine::GunType type);
    void AddScore_Android();
    void ChapterAchievement_IOS(int chapter);
    void KillAchievement_IOS(GameDefine::KillType type, int count);
    void BuyGunAchievement_IOS(GameDefine::GunType type);
    void AddScore_IOS();

private:
    // The handlers of both platforms decide alike; only the service they report to differs.
    void Chapter(int chapter, void (*unlock)(const std::string&));
    void Kill(GameDefine::KillType type, int count, void (*unlock)(const std::string&));
    void BuyGun(GameDefine::GunType type, void (*unlock)(const std::string&));
};

// Sets the progress flag that belongs to an achievement id; any other id sets nothing.
void SetAchievementFlag(const std::string& id);

// The Android game service's calls.
class GoogleAchievement : public engine::Component {
public:
    void Init() {}
    // Reports progress 100; the service's answer sets the id's flag, whatever the outcome.
    static void UnlockAchievement(const std::string& id);
    static void AddScoreToLeaderboard(const std::string& leaderboardId, int64_t score);
    static void IncrementAchievement(const std::string& id, int stepsToIncrement);
    static void ShowAchievementsUI();
    static void ShowLeaderboardUI();
};

namespace Orvane {
// The iOS Game Center calls.
class IOSGameCenterAchivement {
public:
    static void UnlockAchievement(const std::string& id);
    static void AchievementSubmitted(const std::string& achId, const std::string& error);
    static void AddScoreToLeaderboard(const std::string& leaderboardId, int64_t score);
    static void IncrementAchievement(const std::string&, int) {}
    static void Init() {}
    static void ShowAchievementsUI();
    static void ShowLeaderboardUI();
};
}  // namespace Orvane

// The social sign-in services ask the platform through engine::SignIn; an accepted player becomes the
// title's pending session and goes to the create-or-login exchange, a refusal leaves the panel as it was.
class FacebookManager : public engine::Component {
public:
    // Initialises the social-network client, or reports the app activation when it already is.
    void Start() override;
    void LogIn();
    void LogOut() {}
};
class GooglePlayManager : public engine::Component {
public:
    std::string authCode;
    void Start() override { Init(); }
    void Init();
    void LogIn();
    void LogOut() {}
};
// Game Center: the achievements reach it through engine::GameServices; its sign-in does nothing, so
// no account of this service is linked to the game server.
class GameCenterManager : public engine::Component {
public:
    std::string authCode;
    void Init() {}
    void LogIn() {}
    void LogOut() {}
};
// Local notices: on pause the full-energy notice is rebuilt, expired notices dropped and the rest
// scheduled; on focus every scheduled notice is cancelled.
class LocalNotificationManager : public engine::Component {
public:
    static constexpr const char* kTitle = "Kestrane";
    static constexpr int kFirstId = 1004;

    int ScheduledNotificationId = 1;
    bool m_notificationsEnabled = false;
    engine::LocalNotifications::Notice m_clickedNotification;

    void Start() override;
    void Initialize();
    void OnPause();
    void OnFocus() { AllClear_LocalNotification(); }
    void AllClear_LocalNotification();
    void Set_LocalNotification(int second, const std::string& title, const std::string& text);
    void CheckLifeLocalPush(std::vector<UserSecureData_LocalNotification>& list);
    void OnNotificationClicked(const engine::LocalNotifications::Notice& notice) { m_clickedNotification = notice; }
};

// Turns the engine's pause, quit and focus callbacks into one pause and one focus hand-off per change.
class ApplicationLifecycletManager : public engine::Component {
public:
    enum class State : int { None = 0, OnFocus = 1, OnPause = 2 };
    State CurrentState = State::None;

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override { OnPause(); }
    void OnApplicationFocus(bool focused) override;
    void OnPause();
    void OnFocus();
};
