#pragma once
// The Wanted scenes' photographer, on the camera object "TargetCaptureCamera": once asked, it lets the
// randomiser place the target, renders one 250 x 300 picture of it, hands it over and switches its camera
// off. The card and the HUD's target button show the picture. Logs a `capture` event {width, height}.
// Main thread; the capture runs as a routine over the next two frame ends.
#include <functional>
#include <memory>

#include "engine/object/Component.h"
#include "engine/object/Texture.h"
#include "engine/time/Routine.h"

namespace engine {
class Camera;
}

class TargetCaptureCamera : public engine::Component {
public:
    static constexpr int kWidth = 250;
    static constexpr int kHeight = 300;

    // Same object; taken when it starts.
    engine::Ref<engine::Camera> camera;
    // The last picture; null until the first capture.
    std::shared_ptr<engine::Texture2D> picture;

    void Start() override;
    // Takes the picture over the next frames, then calls `callback`.
    void SetCaptureTexture(std::function<void()> callback);

    // The picture of the scene's capture camera; null when there is none or it has taken none.
    static std::shared_ptr<engine::Texture2D> ScenePicture();

private:
    engine::Routine TakeCapture(std::function<void()> callback);
};
