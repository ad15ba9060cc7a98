/*
 * Chooses a camera resolution from the screen's aspect ratio and sizes the canvas rectangle to go
 * with it. Awake finds the rectangle and Start runs SetScale, which sets the camera first and the
 * canvas second, both from the same computed numbers. The other sizings read the resolution back
 * from the camera, or from the native fields when there is none. Each sizing adds 2 units to both
 * canvas dimensions.
 */
#include "core/ui/CanvasScalerFor2DCamera.h"

#include <algorithm>
#include <string>

#include "core/GameUtils.h"
#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"

CanvasScalerFor2DCamera::~CanvasScalerFor2DCamera() = default;

void CanvasScalerFor2DCamera::Describe(engine::FieldSet<CanvasScalerFor2DCamera>& f) {
    f.Field("source2DCamera", &CanvasScalerFor2DCamera::source2DCamera)
        .Field("viewScale", &CanvasScalerFor2DCamera::viewScale)
        .Field("nativeResolutionWidth", &CanvasScalerFor2DCamera::nativeResolutionWidth)
        .Field("nativeResolutionHeight", &CanvasScalerFor2DCamera::nativeResolutionHeight);
}

// Has to happen before Start, whose sizing writes to this rectangle; without one SetCanvasSize
// only warns.
void CanvasScalerFor2DCamera::Awake() { rectTransform = GetComponent<engine::RectTransform>(); }

void CanvasScalerFor2DCamera::Start() { SetScale(); }

int CanvasScalerFor2DCamera::CameraWidth() const {
    const engine::Camera2D* cam = source2DCamera.Get();
    return cam ? cam->nativeResolutionWidth : static_cast<int>(nativeResolutionWidth);
}

int CanvasScalerFor2DCamera::CameraHeight() const {
    const engine::Camera2D* cam = source2DCamera.Get();
    return cam ? cam->nativeResolutionHeight : static_cast<int>(nativeResolutionHeight);
}

void CanvasScalerFor2DCamera::SetCanvasSize(float width, float height) {
    if (engine::RectTransform* rect = rectTransform.Get()) rect->sizeDelta = {width, height};
    else engine::Log::Warn("CanvasScalerFor2DCamera: no rectangle to size on " + GetGameObject()->Name());
}

void CanvasScalerFor2DCamera::SetScale() {
    const float w = static_cast<float>(engine::Application::ScreenWidth());
    const float h = static_cast<float>(engine::Application::ScreenHeight());
    // With zero height and a positive width this is infinity and takes the wide branch. With both
    // zero it is NaN, fails the test and takes the other branch, whose sizes do not depend on the
    // screen.
    const float aspect = w / h;
    int camW = 0;
    int camH = 0;
    // Wider than 3:2 keeps the reference height and lets the width grow (within 960..1280); 3:2 and
    // squarer lays out 1.2 times larger and crops the height.
    if (aspect > 1.5f) {
        // Both branches assign viewScale, so a value loaded through Describe does not affect the
        // layout.
        viewScale = 1.0f;
        camW = static_cast<int>(nativeResolutionWidth);
        camH = static_cast<int>(nativeResolutionHeight * viewScale);
    } else {
        viewScale = 1.2f;
        camW = static_cast<int>(nativeResolutionWidth * 1.2f);
        camH = static_cast<int>(nativeResolutionHeight * viewScale);
    }
    // A missing camera does not stop the canvas from being sized, since the sizes below come from
    // the local numbers.
    if (engine::Camera2D* cam = source2DCamera.Get()) cam->SetNativeResolution(camW, camH);
    else engine::Log::Warn("CanvasScalerFor2DCamera: no 2D camera on " + GetGameObject()->Name());

    if (aspect > 1.5f) {
        // A screen with no height reads as endlessly wide: the clamp still bounds it.
        float width = static_cast<float>(camH) * w / h;
        // Only NaN differs from itself, and std::clamp would let it through. With the default
        // fields, 1920 x 1080 gives 640 * 1920 / 1080, about 1137.8, and 2400 x 1080 gives about
        // 1422, cut to 1280.
        width = width != width ? 960.0f : std::clamp(width, 960.0f, 1280.0f);
        SetCanvasSize(width + 2.0f, static_cast<float>(camH) + 2.0f);
    } else {
        // On 1024 x 768 with the default fields the camera gets 1152 x 768 and the canvas 1154 x
        // 650, as 768 * 0.84375 is 648.
        SetCanvasSize(static_cast<float>(camW) + 2.0f, static_cast<float>(camH) * 0.84375f + 2.0f);
    }
}

// Keeps the camera's width and fits the height to the screen, at most 720: a 960 wide camera on
// 1920 x 1080 gives 962 x 542.
void CanvasScalerFor2DCamera::SetIPhone() {
    const float w = static_cast<float>(engine::Application::ScreenWidth());
    const float h = static_cast<float>(engine::Application::ScreenHeight());
    const float camW = static_cast<float>(CameraWidth());
    SetCanvasSize(camW + 2.0f, std::min(camW / w * h, 720.0f) + 2.0f);
}

// Keeps the camera's height and fits the width, at least 960: a 640 high camera on 1024 x 768
// works out at 853 and is raised, giving 962 x 642.
void CanvasScalerFor2DCamera::SetIPad() {
    const float w = static_cast<float>(engine::Application::ScreenWidth());
    const float h = static_cast<float>(engine::Application::ScreenHeight());
    const float camH = static_cast<float>(CameraHeight());
    SetCanvasSize(std::max(camH * w / h, 960.0f) + 2.0f, camH + 2.0f);
}

// Follows the aspect of the safe area instead of the full screen, with no limit on the width.
void CanvasScalerFor2DCamera::SetSafeArea() {
    const engine::Rect safe = engine::Application::SafeArea();
    const float camH = static_cast<float>(CameraHeight());
    SetCanvasSize(camH * safe.width / safe.height + 2.0f, camH + 2.0f);
}

// Changes no size; it logs the width that would fit the camera's height and the height that would
// fit its width.
void CanvasScalerFor2DCamera::SetVector2() {
    const float w = static_cast<float>(engine::Application::ScreenWidth());
    const float h = static_cast<float>(engine::Application::ScreenHeight());
    const float camW = static_cast<float>(CameraWidth());
    const float camH = static_cast<float>(CameraHeight());
    GameUtils::Log("CanvasScalerFor2DCamera / SetVector2() / screen: " + std::to_string(w) + " x " +
                   std::to_string(h) + " / camera: " + std::to_string(camW) + " x " + std::to_string(camH) +
                   " / pair: " + std::to_string(camH * w / h) + " x " + std::to_string(camW / w * h));
}

ENGINE_REGISTER_COMPONENT(CanvasScalerFor2DCamera)
