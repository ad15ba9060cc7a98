/*
 * Turns one zoom count into everything the rig shows for it: field of view, arm position,
 * crosshair or scope, ladder layout and click. Start works out the view height that FovForZoom
 * needs, so it has to run before the first SetZoom. SetZoomPos supplies the arm's target at the
 * eye, which SetZoom then reads. SetZoom tweens the camera on every call, but moves the arm only
 * when zooming starts or ends.
 */
#include "player/PlayerZoomControoller.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/sound/GameSoundManager.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/physics/Camera.h"
#include "engine/time/Timers.h"
#include "player/Gun.h"
#include "player/Player.h"
#include "player/PlayerGunSelectController.h"
#include "player/Scope.h"

ENGINE_REGISTER_COMPONENT(PlayerZoomControoller)

void PlayerZoomControoller::Describe(engine::FieldSet<PlayerZoomControoller>& f) {
    f.Field("MainCamera", &PlayerZoomControoller::MainCamera)
        .Field("FPSCamera", &PlayerZoomControoller::FPSCamera)
        .Field("MinZoomFov", &PlayerZoomControoller::MinZoomFov)
        .Field("PlayerArmNormalPos", &PlayerZoomControoller::PlayerArmNormalPos)
        .Field("playerArm", &PlayerZoomControoller::playerArm)
        .Field("scopeGuidePos", &PlayerZoomControoller::scopeGuidePos);
}

void PlayerZoomControoller::Start() {
    InitZoomData();
    // Until a scope is placed the arm has nowhere else to go.
    PlayerArmZoomPos = PlayerArmNormalPos;
    zoomEvent_.Prime(std::array<float, 1>{1.0f});
}

void PlayerZoomControoller::InitZoomData() {
    // The height seen at distance 45 under MinZoomFov: 2 * 45 * tan(half the angle). With 45
    // degrees it is about 37.28, so FovForZoom(1) gives MinZoomFov back and FovForZoom(4) about
    // 11.8 degrees.
    distance = 45.0f;
    currentHeight = std::tan(MinZoomFov * 0.5f * 0.017453292f) * 90.0f;
}

float PlayerZoomControoller::FovForZoom(float zoom) const {
    return 2.0f * std::atan(currentHeight * 0.5f / (distance * zoom)) * 57.29578f;
}

void PlayerZoomControoller::ShowCrosshair() {
    if (FPSCamera) FPSCamera->GetGameObject()->SetActive(true);
    if (NormalAim) NormalAim->SetActive(true);
    if (ScopeAim) ScopeAim->SetActive(false);
}

void PlayerZoomControoller::ShowScope() {
    if (FPSCamera) FPSCamera->GetGameObject()->SetActive(false);
    if (NormalAim) NormalAim->SetActive(false);
    if (ScopeAim) ScopeAim->SetActive(true);
}

void PlayerZoomControoller::SetZoom(float z) {
    // A zoom count below 1 has no view; the slider never gives one, others might.
    if (!(z >= 1.0f)) z = 1.0f;
    // Clicks only when the whole number changes: 2.9 to 3.1 clicks, 3.1 to 3.9 does not. It must
    // compare before zoomCount is overwritten below. zoomSound then mutes further clicks for 0.4
    // seconds, so a fast slide doesn't stack them.
    if (zoomSound && std::floor(z) != std::floor(zoomCount)) {
        zoomSound = false;
        if (MainCore* core = MainCore::Instance(); core && core->gameSoundManager)
            core->gameSoundManager->Play_ES_InGame_Button_Scope();
        engine::Ref<PlayerZoomControoller> self(this);
        clickTimer_.Dispose();
        clickTimer_ = engine::Timers::After(0.4, [self] {
            if (self) self->zoomSound = true;
        });
    }
    zoomCount = z;
    isZoom = z != 1.0f;
    if (!isZoom) ShowCrosshair();
    // The member ScopeAim hides the class of that name, hence the leading :: in the lookup. The
    // ladders get the final count at once, while the camera still has its tween ahead.
    if (ScopeAim)
        if (auto* aim = ScopeAim->GetComponent<::ScopeAim>()) aim->SetZoom(zoomCount);

    fovTweener.Kill();
    if (MainCamera) {
        engine::Ref<engine::Camera> cam = MainCamera;
        fovTweener = engine::Tweens::To([cam] { return cam ? cam->fieldOfView : 0.0f; },
                                        [cam](float v) {
                                            if (cam) cam->SetFieldOfView(v);
                                        },
                                        FovForZoom(z), 0.2f)
                         .SetLink(this);
    }

    engine::Ref<PlayerZoomControoller> self(this);
    if (isZoom) {
        // IsZoomAnim stays set after the arm has arrived, so going from 2 to 3 changes the camera
        // and ladders without starting the arm again.
        if (IsZoomAnim) return;
        IsZoomAnim = true;
        playerArmTweenr.Kill();
        if (playerArm) {
            // The overlay comes up once the arm has reached the eye, unless the zoom went back to 1 first.
            playerArmTweenr = engine::Tweens::LocalMove(*playerArm, PlayerArmZoomPos, 0.2f)
                                  .SetEase(engine::Ease::Linear)
                                  .OnKill([self] {
                                      if (self && self->isZoom) self->ShowScope();
                                  });
        } else {
            ShowScope();
        }
    } else {
        // isZoom is already false here, so if this ends an unfinished move to the eye, that move's
        // callback leaves the scope hidden.
        playerArmTweenr.Kill();
        if (playerArm) {
            playerArmTweenr = engine::Tweens::LocalMove(*playerArm, PlayerArmNormalPos, 0.2f)
                                  .SetEase(engine::Ease::Linear)
                                  .OnKill([self] {
                                      if (self) self->IsZoomAnim = false;
                                  });
        } else {
            IsZoomAnim = false;
        }
    }
}

void PlayerZoomControoller::SetZoomPos() {
    PlayerGunSelectController* select = gunSelect_;
    Sniper::Gun* gun = select ? select->gun.Get() : nullptr;
    Scope* scope = gun ? gun->scope.Get() : nullptr;
    engine::Transform* eyepiece = scope && scope->ScopeRoot ? scope->ScopeRoot->GetChild(0) : nullptr;
    if (eyepiece && scopeGuidePos) {
        // Shifts the arm by the gap between eyepiece and guide point. The gap is measured where
        // the arm stands now but added to its normal position, so the arm should be at rest there
        // when this is called.
        PlayerArmZoomPos = PlayerArmNormalPos + (scopeGuidePos->Position() - eyepiece->Position());
    } else {
        GameUtils::Log("PlayerZoomControoller / SetZoomPos() / no scope eyepiece or guide point");
    }
    if (!OnSetZoomPos_Complete.empty()) {
        // The list is moved out before it runs, so a callback may queue another without disturbing
        // the loop; the new one waits for the next call. Waiters run even when no eyepiece was
        // found.
        auto actions = std::move(OnSetZoomPos_Complete);
        OnSetZoomPos_Complete.clear();
        for (auto& a : actions)
            if (a) a();
    }
}

void PlayerZoomControoller::LateUpdate() {
    const std::array<float, 1> shown{std::round(zoomCount * 100.0f) / 100.0f};
    zoomEvent_.Offer(shown, [&] {
        // Computed from the zoom count, so this is the angle the tween is heading for, not the one
        // on screen halfway through.
        const float fov = std::round(FovForZoom(zoomCount) * 1000.0f) / 1000.0f;
        char line[64];
        std::snprintf(line, sizeof line, "zoom %.2fx fov %.3f", shown[0], fov);
        return std::pair{nlohmann::json{{"level", shown[0]}, {"fov", fov}}, std::string(line)};
    });
}

void PlayerZoomControoller::OnDestroy() {
    clickTimer_.Dispose();
    fovTweener.Kill();
    playerArmTweenr.Kill();
}
