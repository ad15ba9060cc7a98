#pragma once
// Sizes a UI canvas drawn with a 2D camera when it starts: the camera's native resolution is picked
// from the screen's aspect ratio so the 960 x 640 layouts fill wide phones and squarer tablets alike.
#include "engine/object/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
template <class T>
class FieldSet;
}

class CanvasScalerFor2DCamera : public engine::Component {
public:
    ~CanvasScalerFor2DCamera() override;
    static void Describe(engine::FieldSet<CanvasScalerFor2DCamera>& f);

    void Awake() override;
    void Start() override;

    // Run once, at start.
    void SetScale();
    // Other sizings; nothing runs them.
    void SetIPhone();
    void SetIPad();
    void SetSafeArea();
    void SetVector2();

    engine::Ref<engine::Camera2D> source2DCamera;
    engine::Ref<engine::RectTransform> rectTransform;
    float viewScale = 1.0f;
    float nativeResolutionWidth = 960.0f;
    float nativeResolutionHeight = 640.0f;

private:
    void SetCanvasSize(float width, float height);
    int CameraWidth() const;
    int CameraHeight() const;
};
