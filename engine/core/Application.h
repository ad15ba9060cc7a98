#pragma once
// Application services: frame rate, device language and platform, screen, and pause/focus/quit events
// delivered to components.
#include <string>

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

class Application {
public:
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    // The device language by its English name ("English", "Korean", ...); "English" by default.
    static std::string SystemLanguage();
    static void SetSystemLanguage(const std::string& language);
    // "Android" by default ("IPhonePlayer" for iOS).
    static std::string Platform();
    static void SetPlatform(const std::string& platform);
    static bool IsMobilePlatform();
    static std::string Version();
    static void SetVersion(const std::string& version);

    static int ScreenWidth();
    static int ScreenHeight();
    static void SetScreenSize(int width, int height);
    // The full screen unless set.
    static Rect SafeArea();
    static void SetSafeArea(const Rect& area);

    // Delivered to every awake component of an active object. A pause takes the focus first (focus lost,
    // then pause) and a resume gives it back after (resume, then focus regained); focus is delivered only
    // when it changes, and the app starts focused.
    static void OnPause(bool paused);
    static void OnFocus(bool focused);
    static bool IsPaused();
    static bool IsFocused();
    // Delivers OnApplicationPause(true) unless already paused, then OnApplicationQuit, and marks the
    // application as quitting (the runner stops). Later calls do nothing.
    static void Quit();
    static bool IsQuitting();

    static void Reset();
};

}  // namespace engine
