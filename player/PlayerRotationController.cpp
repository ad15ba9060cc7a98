/*
 * Turns the drag gathered in mouseDirection into yaw and pitch once per update, and writes them to
 * the transform relative to the rotation captured in Start. Sensitivity, zoom and time scale set
 * the size of the turn, sway is added while zoomed, and the limits are applied last. The
 * default-rotation setters all lead to SetDefaultRotationByDetail, which changes the limits at
 * once but may queue the rotation behind the zoom's callbacks. Setters change only the angles; the
 * transform follows in the next Update.
 */
#include "player/PlayerRotationController.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <glm/gtc/quaternion.hpp>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/GameDataManager.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "player/Player.h"
#include "player/PlayerMission.h"
#include "player/PlayerShootController.h"
#include "player/PlayerZoomControoller.h"

ENGINE_REGISTER_COMPONENT(PlayerRotationController)

void PlayerRotationController::Describe(engine::FieldSet<PlayerRotationController>& f) {
    f.Field("sensitivityX", &PlayerRotationController::sensitivityX)
        .Field("sensitivityY", &PlayerRotationController::sensitivityY)
        .Field("sensitivityXMult", &PlayerRotationController::sensitivityXMult)
        .Field("sensitivityYMult", &PlayerRotationController::sensitivityYMult)
        .Field("delayMouse", &PlayerRotationController::delayMouse)
        .Field("minimumX", &PlayerRotationController::minimumX)
        .Field("maximumX", &PlayerRotationController::maximumX)
        .Field("minimumY", &PlayerRotationController::minimumY)
        .Field("maximumY", &PlayerRotationController::maximumY)
        .Field("noiseX", &PlayerRotationController::noiseX)
        .Field("noiseY", &PlayerRotationController::noiseY)
        .Field("sensitivityZoomX", &PlayerRotationController::sensitivityZoomX)
        .Field("sensitivityZoomY", &PlayerRotationController::sensitivityZoomY);
}

namespace {
// A missing core or data manager counts as not inverted.
bool YAxisInverted() {
    MainCore* core = MainCore::Instance();
    return core && core->gameDataManager && core->gameDataManager->GetIsYAxisInvert();
}
}  // namespace

void PlayerRotationController::Awake() {
    player = GetComponent<Player>();
    mTransform = &GetTransform();
    // The rig's loader enables the look once the firing position's limits are known.
    SetEnabled(false);
}

// The local rotation is zeroed before it is captured, so originalRotation is the neutral frame
// that Update multiplies by. rotationX and rotationY are left alone, so angles set before Start
// still apply in the first update.
void PlayerRotationController::Start() {
    mTransform->SetLocalEulerAngles(glm::vec3(0.0f));
    originalRotation = mTransform->LocalRotation();
    mouseDirection = glm::vec2(0.0f);
    lookEvent_.Prime(std::array<float, 2>{rotationX, rotationY});
}

void PlayerRotationController::Update() {
    // Held still during the final-kill camera; the gathered input waits.
    if (shoot_ && shoot_->LastShot) {
        engine::GameObject* hud = PlayerMission::HudObject();
        if (hud && !hud->ActiveInHierarchy()) {
            // Readers of GetRotationDelta see no movement during the hold. mouseDirection is not
            // cleared on this path, so drags made meanwhile add up and turn the rig in the first
            // update after it.
            appliedDirection_ = glm::vec2(0.0f);
            return;
        }
    }

    const PlayerZoomControoller* zoom = zoom_;
    float fx = 1.0f, fy = 1.0f;
    if (zoom && zoom->isZoom) {
        // At zoomCount 4 with sensitivityZoomX 1 the factor is 0.25, so the same drag turns the
        // view a quarter as far. Both values must be non-zero.
        fx = 1.0f / (zoom->zoomCount * sensitivityZoomX);
        fy = 1.0f / (zoom->zoomCount * sensitivityZoomY);
    }
    sensitivityZoomXTemp = fx;
    sensitivityZoomYTemp = fy;

    const float s = engine::Time::TimeScale();
    if (zoom && zoom->isZoom) {
        const float t = static_cast<float>(engine::Time::TimeSinceStart());
        const float kx = static_cast<float>(random_.Range(-10, 10));
        // The sway moves a hundredth of the way towards a random target on each update, which
        // smooths the jumps of the random factor. With noiseX 1, cosine 1 and kx 10 the target is
        // 2, so from rest the first step is 0.02 at time scale 1. A time scale of 0 freezes it.
        noisedeltaX += s * (noiseX * std::cos(t) * kx / 5.0f - noisedeltaX) / 100.0f;
        const float ky = static_cast<float>(random_.Range(-10, 10));
        noisedeltaY += s * (noiseY * std::sin(t) * ky / 5.0f - noisedeltaY) / 100.0f;
    } else {
        // Clearing the sway lets the next zoom begin from a still view instead of the last offset.
        noisedeltaX = 0.0f;
        noisedeltaY = 0.0f;
    }

    // With the defaults and no zoom, a drag of 12 gives 3 here, and dividing by delayMouse 3 turns
    // the view 1 degree at time scale 1. The zoom factor scales only the drag; the sway is scaled
    // by breathHolderVal instead.
    const float ix = mouseDirection.x * sensitivityX * sensitivityXMult * fx + noisedeltaX * breathHolderVal;
    rotationX += s * ix / delayMouse;
    const float iy = mouseDirection.y * sensitivityY * sensitivityYMult * fy + noisedeltaY * breathHolderVal;
    if (YAxisInverted())
        rotationY -= s * iy / delayMouse;
    else
        rotationY += s * iy / delayMouse;

    // A full turn either way restarts the yaw at 0 before the limits apply. The overshoot is
    // dropped: 361 becomes 0, not 1.
    if (rotationX >= 360.0f || rotationX <= -360.0f) rotationX = 0.0f;
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    rotationY = ClampAngle(rotationY, minimumY, maximumY);

    const glm::quat yaw = glm::angleAxis(glm::radians(rotationX), glm::vec3(0, 1, 0));
    // The axis is negative X so that a larger rotationY looks up, matching the limits, where the
    // upward half raises maximumY. Yaw stands left of pitch in the product, so pitch tilts about
    // the already turned side axis and the view does not roll.
    const glm::quat pitch = glm::angleAxis(glm::radians(rotationY), glm::vec3(-1, 0, 0));
    mTransform->SetLocalRotation(originalRotation * yaw * pitch);

    rotationXtemp = rotationX;
    rotationYtemp = rotationY;
    // The input must be copied before it is cleared, or GetRotationDelta would report zero after
    // each update.
    appliedDirection_ = mouseDirection;
    mouseDirection = glm::vec2(0.0f);

    // Rounding to hundredths of a degree keeps tiny sway movements from counting as a change of
    // the reported look.
    const std::array<float, 2> shown{std::round(rotationX * 100.0f) / 100.0f,
                                     std::round(rotationY * 100.0f) / 100.0f};
    lookEvent_.Offer(shown, [&] {
        char line[64];
        std::snprintf(line, sizeof line, "look yaw %.2f pitch %.2f", shown[0], shown[1]);
        return std::pair{nlohmann::json{{"yaw", shown[0]}, {"pitch", shown[1]}}, std::string(line)};
    });
}

void PlayerRotationController::SetRotation(glm::vec2 rot) {
    GameUtils::Log("SetPlayerRotation");
    rotationX = rotationXtemp = rot.x;
    rotationY = rotationYtemp = rot.y;
}

void PlayerRotationController::SetPlayerRotation() {
    GameUtils::Log("PlayerRotationController SetPlayerRotation");
    SetRotation(tempRotation);
}

namespace {
// Moves a pair of limits back within one turn, keeping their span.
void WrapLimits(float& lo, float& hi) {
    // Both ends move together: limits of -400 and -300 become -40 and 60.
    if (lo < -360.0f) {
        lo += 360.0f;
        hi += 360.0f;
    }
    if (hi > 360.0f) {
        lo -= 360.0f;
        hi -= 360.0f;
    }
    // The ends can arrive reversed when a half limit is negative, so they are put back in order.
    if (hi < lo) std::swap(lo, hi);
}
}  // namespace

void PlayerRotationController::SetDefaultRotationByDetail(glm::vec2 rotation, float halfLimitHorizontalLeft,
                                                          float halfLimitHorizontalRight,
                                                          float halfLimitVerticalUp,
                                                          float halfLimitVerticalDown) {
    // The halves are measured outwards from the rest rotation: a yaw of 90 with 30 to the left and
    // 45 to the right allows 60 to 135.
    minimumX = rotation.x - halfLimitHorizontalLeft;
    maximumX = rotation.x + halfLimitHorizontalRight;
    minimumY = rotation.y - halfLimitVerticalDown;
    maximumY = rotation.y + halfLimitVerticalUp;
    WrapLimits(minimumX, maximumX);
    WrapLimits(minimumY, maximumY);
    tempRotation = rotation;

    // While the scope is still being mounted the rest rotation waits behind the start rotation.
    PlayerZoomControoller* zoom = zoom_;
    if (zoom && !zoom->OnSetZoomPos_Complete.empty()) {
        engine::Ref<PlayerRotationController> self(this);
        // The callback reads tempRotation when it runs, not now, so if several defaults are set
        // during the wait the last one wins.
        zoom->OnSetZoomPos_Complete.push_back([self] {
            if (self) self->SetPlayerRotation();
        });
    } else {
        SetPlayerRotation();
    }
}

void PlayerRotationController::SetDefualtRotationFromEulerByDetail(glm::vec3 euler,
                                                                   float halfLimitHorizontalLeft,
                                                                   float halfLimitHorizontalRight,
                                                                   float halfLimitVerticalUp,
                                                                   float halfLimitVerticalDown) {
    // Yaw comes from the Euler y. Pitch is the negated Euler x because rotationY grows upwards:
    // Euler (10, 90, 0) becomes yaw 90, pitch -10.
    SetDefaultRotationByDetail(glm::vec2(euler.y, -euler.x), halfLimitHorizontalLeft,
                               halfLimitHorizontalRight, halfLimitVerticalUp, halfLimitVerticalDown);
}

void PlayerRotationController::SetDefaultRotation(glm::vec2 rotation, float halfLimitHorizontal,
                                                  float halfLimitVertical) {
    SetDefaultRotationByDetail(rotation, halfLimitHorizontal, halfLimitHorizontal, halfLimitVertical,
                               halfLimitVertical);
}

void PlayerRotationController::SetDefualtRotationFromEuler(glm::vec3 euler, float halfLimitHorizontal,
                                                           float halfLimitVertical) {
    SetDefaultRotationByDetail(glm::vec2(euler.y, -euler.x), halfLimitHorizontal, halfLimitHorizontal,
                               halfLimitVertical, halfLimitVertical);
}

// At most one turn is added or removed before the clamp, so 370 becomes 10, while -730 becomes
// -370 and then ends at the minimum.
float PlayerRotationController::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    // Written out so limits given the wrong way round still give a defined angle.
    return angle < min ? min : (angle > max ? max : angle);
}

// Sets the sway's strength for Update: breathVal 5 and stability 0.4 give 0.5 * 0.6 = 0.3, and a
// stability of 1 removes the sway entirely.
void PlayerRotationController::Test_Logic() { breathHolderVal = breathVal / 10.0f * (1.0f - stability); }
