#pragma once
// Applies a zoom count to the rig: the main camera's field of view, the arm up to the eye, the switch
// between crosshair and scope overlay, and the scope's click.
#include <functional>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/object/Component.h"
#include "engine/time/Disposable.h"
#include "engine/tween/Tween.h"
#include "player/ThrottledEvent.h"

namespace engine {
class Camera;
template <class T>
class FieldSet;
}  // namespace engine
class ZoomUI;

class PlayerGunSelectController;

class PlayerZoomControoller : public engine::Component {
  public:
    static void Describe(engine::FieldSet<PlayerZoomControoller>& f);

    engine::Ref<engine::Camera> MainCamera;
    engine::Ref<engine::Camera> FPSCamera;
    engine::Ref<engine::GameObject> NormalAim;
    engine::Ref<engine::GameObject> ScopeAim;
    float MinZoomFov = 45.0f;
    engine::Ref<ZoomUI> zoomUI;
    bool isZoom = false;
    float zoomCount = 1.0f;
    glm::vec3 PlayerArmNormalPos{0.0f};
    glm::vec3 PlayerArmZoomPos{0.0f};
    engine::Ref<engine::Transform> playerArm;
    engine::Ref<engine::Transform> scopeGuidePos;
    engine::Tween fovTweener;
    engine::Tween playerArmTweenr;
    bool IsZoomAnim = false;
    bool zoomSound = true;
    float distance = 45.0f;
    float currentHeight = 0.0f;
    // Waiting for the scope to be placed; run once, in order, and cleared by SetZoomPos.
    std::vector<std::function<void()>> OnSetZoomPos_Complete;

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void SetZoom(float _zoomCount);
    void SetZoomPos();
    void InitZoomData();
    // The field of view for a zoom count: the view's angular size shrinks by the count.
    float FovForZoom(float zoom) const;

  private:
    void ShowCrosshair();
    void ShowScope();
    engine::Disposable clickTimer_;
    ThrottledEvent zoomEvent_{"zoom", 0.25};

    // Siblings on the rig's own object, wired by Player::Awake; null only when the rig template lacks one.
    friend class Player;
    PlayerGunSelectController* gunSelect_ = nullptr;
};
