#pragma once
// Core-object services of the platform whose own flows come later: achievements, social sign-in,
// notifications and the application's pause and focus hand-off. Here they only take their place on the
// core object with the operations the start-up calls.
#include <functional>

#include "core/GameDefine.h"
#include "engine/object/Component.h"

class AchievementManager : public engine::Component {
public:
    std::function<void(GameDefine::KillType type, int count)> KillAchievementAction;
    std::function<void(int chapter)> ChapterAchievementAction;
    std::function<void(GameDefine::GunType type)> BuyGunAchievementAction;
    // Binds the actions of the current platform.
    void Init();
};

class GoogleAchievement : public engine::Component {
public:
    void Init() {}
};

// The social sign-in services ask the platform through engine::SignIn; an accepted player becomes the
// title's pending session and goes to the create-or-login exchange, a refusal leaves the panel as it was.
class FacebookManager : public engine::Component {
public:
    void LogIn();
};
class GooglePlayManager : public engine::Component {
public:
    void LogIn();
};
class GameCenterManager : public engine::Component {
public:
    // No account of this service is linked to the game server.
    void LogIn() {}
};
class LocalNotificationManager : public engine::Component {};
class ApplicationLifecycletManager : public engine::Component {};
