// Cameras take their aspect from the application's screen; the physics module cannot see the application.
#include "engine/core/Application.h"
#include "engine/physics/Camera.h"

namespace {
[[maybe_unused]] const bool kCameraScreenWired = [] {
    engine::Camera::SetScreenSizeSource(
        [] { return glm::ivec2(engine::Application::ScreenWidth(), engine::Application::ScreenHeight()); });
    return true;
}();
}  // namespace
