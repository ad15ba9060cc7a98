/*
 * Keeps one shared list of enabled cameras and does the perspective maths between world, viewport
 * and screen space. Enabling a camera adds it to the list, disabling or destroying removes it, and
 * Main and AllCameras read from it. Screen conversions go through viewport space, so they all
 * depend on the same screen size, `rect` and field of view. Render only fills the target texture
 * with the background colour.
 */
#include "engine/physics/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/object/ComponentRegistry.h"
#include "engine/time/FrameHooks.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
constexpr float kDegToRad = 0.017453292519943295f;

struct CameraState {
    std::vector<Camera*> live;  // in the order they were enabled
    std::function<glm::ivec2()> screen;
};
CameraState& S() {
    static CameraState s;
    return s;
}
// Empties the camera list on a reset but leaves the screen size source in place.
[[maybe_unused]] const int kResetHook = FrameHooks::AddReset([] { S().live.clear(); });

// Clamps again because `fieldOfView` is public and can be written without SetFieldOfView; zero
// would make WorldToViewportPoint divide by zero. 60 degrees gives tan(30) = 0.577.
float TanHalf(float fov) { return std::tan(std::clamp(fov, 1e-4f, 179.9f) * 0.5f * kDegToRad); }
}  // namespace

// Takes the camera off the shared list, which holds raw pointers; does nothing if it was already
// removed.
Camera::~Camera() { OnDisable(); }
MotionBlur::~MotionBlur() = default;

void Camera::Render() {
    ++renderCount_;
    RenderTexture* target = targetTexture.get();
    if (!target) return;
    target->renderedFrame = Time::FrameCount();
    // Clamped before the cast, since converting an out-of-range float to a byte is undefined.
    // Fractions are cut off: 0.19 becomes 48.
    const uint8_t rgb[3] = {static_cast<uint8_t>(std::clamp(backgroundColor.r, 0.0f, 1.0f) * 255.0f),
                            static_cast<uint8_t>(std::clamp(backgroundColor.g, 0.0f, 1.0f) * 255.0f),
                            static_cast<uint8_t>(std::clamp(backgroundColor.b, 0.0f, 1.0f) * 255.0f)};
    // Pixels are three packed bytes. The bound skips an incomplete last pixel: with 8 bytes, only
    // 0 to 5 are written.
    for (size_t i = 0; i + 2 < target->pixels.size(); i += 3)
        for (int c = 0; c < 3; ++c) target->pixels[i + static_cast<size_t>(c)] = rgb[c];
}

void Camera::OnEnable() {
    auto& l = S().live;
    // Keeps each camera listed once; one that is disabled and enabled again moves to the end.
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}
void Camera::OnDisable() {
    auto& l = S().live;
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void Camera::SetFieldOfView(float degrees) {
    // A NaN would pass through the clamp, so non-finite input leaves the old value.
    if (!std::isfinite(degrees)) return;
    fieldOfView = std::clamp(degrees, 1e-4f, 179.9f);
}

void Camera::SetScreenSizeSource(std::function<glm::ivec2()> source) { S().screen = std::move(source); }
glm::ivec2 Camera::ScreenSize() {
    glm::ivec2 s = S().screen ? S().screen() : glm::ivec2(1920, 1080);
    // At least one pixel each way, so a zero-sized screen cannot cause a division by zero.
    return glm::max(s, glm::ivec2(1));
}

float Camera::PixelWidth() const { return std::max(1.0f, ScreenSize().x * rect.z); }
float Camera::PixelHeight() const { return std::max(1.0f, ScreenSize().y * rect.w); }
float Camera::Aspect() const { return PixelWidth() / PixelHeight(); }

Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
    const float th = TanHalf(fieldOfView);
    // Maps 0..1 to -1..1 on the plane one unit ahead. With z at 1, scaling by `nearClipPlane`
    // lands on the near plane. `viewport.z` is ignored.
    const glm::vec3 local((viewport.x * 2.0f - 1.0f) * th * Aspect(), (viewport.y * 2.0f - 1.0f) * th, 1.0f);
    const Transform& t = GetTransform();
    const glm::quat rot = t.Rotation();
    Ray ray;
    ray.origin = t.Position() + rot * (local * nearClipPlane);
    ray.direction = glm::normalize(rot * local);
    return ray;
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    const glm::ivec2 s = ScreenSize();
    // With `rect` x and width both 0.5 on a 1920 wide screen, pixel 1440 gives (1440 - 960) / 960
    // = 0.5.
    return {(screen.x - rect.x * s.x) / PixelWidth(), (screen.y - rect.y * s.y) / PixelHeight(), screen.z};
}
glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    const glm::ivec2 s = ScreenSize();
    return {viewport.x * PixelWidth() + rect.x * s.x, viewport.y * PixelHeight() + rect.y * s.y, viewport.z};
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const Transform& t = GetTransform();
    const glm::vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
    const float th = TanHalf(fieldOfView);
    // A point at or behind the camera plane has no place on the screen; keep it finite.
    const float z = std::abs(local.z) > 1e-6f ? local.z : 1e-6f;
    // Returns the unadjusted depth, so a negative z tells callers the point is behind the camera,
    // where x and y come out mirrored.
    return {(local.x / (z * th * Aspect()) + 1.0f) * 0.5f, (local.y / (z * th) + 1.0f) * 0.5f, local.z};
}
glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const float th = TanHalf(fieldOfView);
    // `viewport.z` is depth along the view axis, not distance along the ray.
    const glm::vec3 local((viewport.x * 2.0f - 1.0f) * th * Aspect() * viewport.z,
                          (viewport.y * 2.0f - 1.0f) * th * viewport.z, viewport.z);
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * local;
}
glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Camera* Camera::Main() {
    // Follows enable order and ignores `depth`; tags are checked on every call.
    for (Camera* c : S().live)
        if (c->GetGameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    // Sorts a copy, so the enable order that Main relies on stays intact.
    std::vector<Camera*> out = S().live;
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

void Camera::Describe(FieldSet<Camera>& f) {
    f.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("rect", &Camera::rect);
}
void MotionBlur::Describe(FieldSet<MotionBlur>& f) { f.Field("blurAmount", &MotionBlur::blurAmount); }

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Camera)
ENGINE_REGISTER_COMPONENT(engine::MotionBlur)
