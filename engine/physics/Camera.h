#pragma once
// A perspective view: field of view, clip planes, a viewport rectangle on the screen and its depth
// order, with the conversions between world, viewport (0..1 from the lower left) and screen pixels and
// the rays through a viewport or screen point. Nothing is drawn. The camera looks along its +z axis.
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Component.h"
#include "engine/object/Texture.h"
#include "engine/physics/Physics.h"

namespace engine {

template <class T>
class FieldSet;

class Camera : public Component {
public:
    ~Camera() override;
    static void Describe(FieldSet<Camera>& f);

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport x, y, width, height as fractions of the screen
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    // Where Render draws; null is the screen.
    std::shared_ptr<RenderTexture> targetTexture;

    // Renders one frame now, into `targetTexture` when set (its pixels become the background colour and it
    // records the frame); a disabled camera renders too, as a capture asks of it.
    void Render();
    // Frames rendered by Render.
    int RenderCount() const { return renderCount_; }

    // Field of view, kept within (0, 180).
    void SetFieldOfView(float degrees);

    float PixelWidth() const;
    float PixelHeight() const;
    float Aspect() const;

    // The ray from the near plane through the point; the direction has unit length.
    Ray ViewportPointToRay(const glm::vec3& viewport) const;
    Ray ScreenPointToRay(const glm::vec3& screen) const;
    // x, y in viewport units (screen pixels); z the distance in front of the camera along its view axis.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;

    void OnEnable() override;
    void OnDisable() override;

    // The first live camera tagged "MainCamera", or null.
    static Camera* Main();
    // Live cameras by depth, lowest first (equal depths in the order they were enabled).
    static std::vector<Camera*> AllCameras();

    // Where the screen size comes from (the application's screen; 1920 x 1080 until set).
    static void SetScreenSizeSource(std::function<glm::ivec2()> source);
    static glm::ivec2 ScreenSize();

private:
    int renderCount_ = 0;
};

// Motion blur on a camera: a blur amount (0..1) while the component is enabled.
class MotionBlur : public Component {
public:
    ~MotionBlur() override;
    static void Describe(FieldSet<MotionBlur>& f);

    float blurAmount = 0.0f;
    // What a renderer would apply this frame: the amount while enabled and active, else 0.
    float EffectiveAmount() const { return IsActiveAndEnabled() ? blurAmount : 0.0f; }
};

}  // namespace engine
