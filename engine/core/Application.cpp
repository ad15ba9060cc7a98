/*
 * Holds the application's device, screen and lifecycle state in one static record, and passes
 * pause, focus and quit on to the live components. Quit goes through OnPause, which goes through
 * OnFocus, so one call to Quit can deliver all three kinds of event in order. Nothing here locks
 * the record.
 */
#include "engine/core/Application.h"

#include "engine/object/World.h"
#include "engine/ui/UIRaycast.h"

namespace engine {
namespace {
struct AppState {
    int targetFrameRate = 30;
    std::string language = "English";
    std::string platform = "Android";
    std::string version = "1.0";
    int width = 1920, height = 1080;
    bool safeAreaSet = false;
    Rect safeArea;
    bool paused = false;
    bool focused = true;
    bool quitting = false;
};
AppState& S() {
    static AppState s;
    return s;
}
}  // namespace

int Application::TargetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
std::string Application::SystemLanguage() { return S().language; }
void Application::SetSystemLanguage(const std::string& language) { S().language = language; }
std::string Application::Platform() { return S().platform; }
void Application::SetPlatform(const std::string& platform) { S().platform = platform; }
bool Application::IsMobilePlatform() { return S().platform == "Android" || S().platform == "IPhonePlayer"; }
std::string Application::Version() { return S().version; }
void Application::SetVersion(const std::string& version) { S().version = version; }

int Application::ScreenWidth() { return S().width; }
int Application::ScreenHeight() { return S().height; }
void Application::SetScreenSize(int width, int height) {
    // Sizes below 1 become 1, so width and height stay positive; the raycaster gets the clamped
    // values, not the arguments.
    S().width = width > 0 ? width : 1;
    S().height = height > 0 ? height : 1;
    UIRaycast::SetScreenSize({static_cast<float>(S().width), static_cast<float>(S().height)});
}
Rect Application::SafeArea() {
    // Without an explicit area the result follows the current screen size; once set, the area
    // stays as given through later size changes until Reset.
    if (S().safeAreaSet) return S().safeArea;
    return Rect{0, 0, static_cast<float>(S().width), static_cast<float>(S().height)};
}
void Application::SetSafeArea(const Rect& area) {
    S().safeArea = area;
    S().safeAreaSet = true;
}

void Application::OnPause(bool paused) {
    // A phone takes the focus away before it pauses the app and gives it back after the resume.
    if (paused) OnFocus(false);
    // Set before the loop, so IsPaused already gives the new state inside OnApplicationPause.
    // During the focus loss above it still gives the old one.
    S().paused = paused;
    for (Component* c : WorldAccess::LiveComponents()) c->OnApplicationPause(paused);
    if (!paused) OnFocus(true);
}

void Application::OnFocus(bool focused) {
    // Makes repeats harmless: pausing an app that has already lost focus sends no second focus
    // event.
    if (S().focused == focused) return;
    S().focused = focused;
    for (Component* c : WorldAccess::LiveComponents()) c->OnApplicationFocus(focused);
}

bool Application::IsPaused() { return S().paused; }
bool Application::IsFocused() { return S().focused; }

void Application::Quit() {
    if (S().quitting) return;
    // Leaving the app pauses it first, as a phone does, so pause-time saving also runs on quit.
    if (!S().paused) OnPause(true);
    for (Component* c : WorldAccess::LiveComponents()) c->OnApplicationQuit();
    S().quitting = true;
}

bool Application::IsQuitting() { return S().quitting; }

void Application::Reset() {
    // Drops the paused, focus and quitting flags without notifying components. This assignment
    // bypasses SetScreenSize, so the raycaster has to be given the default size separately.
    S() = AppState{};
    UIRaycast::SetScreenSize({static_cast<float>(S().width), static_cast<float>(S().height)});
}

}  // namespace engine
