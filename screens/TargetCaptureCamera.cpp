/*
 * Photographs the mission target through the object's own camera into a texture that other screens
 * read. SetCaptureTexture starts the TakeCapture routine, which waits, places the target, waits
 * again, renders, stores the picture and then runs the callback. ScenePicture finds the component
 * by object name and returns whatever the last run stored.
 */
#include "screens/TargetCaptureCamera.h"

#include "actors/PlayerTargetRandomizer.h"
#include "core/GameUtils.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Camera.h"

ENGINE_REGISTER_COMPONENT(TargetCaptureCamera)

void TargetCaptureCamera::Start() { camera = GetComponent<engine::Camera>(); }

void TargetCaptureCamera::SetCaptureTexture(std::function<void()> callback) {
    StartRoutine(TakeCapture(std::move(callback)));
}

// The callback is taken by value, so the suspended routine owns it until the picture is ready.
engine::Routine TargetCaptureCamera::TakeCapture(std::function<void()> callback) {
    co_await engine::EndOfFrame();
    // The target stands at its drawn spot for the picture.
    PlayerTargetRandomizer::StartRandomizedMission();
    co_await engine::EndOfFrame();
    if (!camera) camera = GetComponent<engine::Camera>();
    // Fetched after the last wait, so the raw pointer is never held across a suspension.
    engine::Camera* lens = camera.Get();
    auto target = std::make_shared<engine::RenderTexture>(kWidth, kHeight, 24);
    auto taken = std::make_shared<engine::Texture2D>(kWidth, kHeight, engine::TextureFormat::RGB24, false);
    if (lens) {
        lens->targetTexture = target;
        lens->Render();
        // ReadPixels is given no source: it reads the active target, which must therefore be set
        // here and cleared afterwards.
        engine::RenderTexture::active = target.get();
        taken->ReadPixels(glm::ivec4(0, 0, kWidth, kHeight), 0, 0);
        taken->Apply();
        lens->targetTexture = nullptr;
        engine::RenderTexture::active = nullptr;
    } else {
        engine::Log::Warn("TargetCaptureCamera '" + Name() + "': no camera on the object; the picture stays blank");
    }
    target.reset();
    picture = taken;
    // Runs even when the picture is blank; picture is already assigned, so the callback can read
    // it.
    if (callback) callback();
    if (lens) lens->SetEnabled(false);
    GameUtils::Log("MissionReportCamera / Capture()");
    // A blank picture is no photograph: the log says so instead.
    if (lens)
        engine::EventLog::Emit("capture", {{"width", kWidth}, {"height", kHeight}},
                               "target picture taken (" + std::to_string(kWidth) + " x " + std::to_string(kHeight) + ")");
}

std::shared_ptr<engine::Texture2D> TargetCaptureCamera::ScenePicture() {
    engine::GameObject* go = engine::GameObject::Find("TargetCaptureCamera");
    TargetCaptureCamera* capture = go ? go->GetComponent<TargetCaptureCamera>() : nullptr;
    return capture ? capture->picture : nullptr;
}
