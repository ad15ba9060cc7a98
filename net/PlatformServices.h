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
    // Binds the actions of the current platform.
    void Init();
};

class GoogleAchievement : public engine::Component {
public:
    void Init() {}
};

class FacebookManager : public engine::Component {};
class GooglePlayManager : public engine::Component {};
class GameCenterManager : public engine::Component {};
class LocalNotificationManager : public engine::Component {};
class ApplicationLifecycletManager : public engine::Component {};
