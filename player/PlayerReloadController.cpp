/*
 * Runs a reload as a two-step timed sequence over the rig's sibling components. The start step
 * plays the sound, swings the arm into its reload pose, sets the zoom to 1 and raises the notice;
 * the end step refills the magazine and brings arm, zoom and notice back. CheckReload enters the
 * same path once the magazine has run out. Both steps share the reloading flag and look the
 * component up again through a ref before touching it.
 */
#include "player/PlayerReloadController.h"

#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/log/EventLog.h"
#include "engine/ui/Text.h"
#include "mission/ControlUI.h"
#include "mission/GamePlayDataManager.h"
#include "mission/Mission_X.h"
#include "player/Player.h"
#include "player/PlayerBulletController.h"
#include "player/PlayerRotationGun.h"
#include "player/PlayerShootController.h"
#include "player/PlayerZoomControoller.h"
#include "player/ZoomUI.h"

namespace {
// With no mission instance the answer is false, so a reload then runs both steps.
bool MissionDecided() {
    const Mission_X* m = Mission_X::Instance();
    return m && (m->currentGamePlayState == GameDefine::GamePlayState::Success ||
                 m->currentGamePlayState == GameDefine::GamePlayState::Fail);
}

// The type is compared as text, and a missing link on the way to the weapon record gives false,
// which selects the plain "Idle" clip.
bool PistolInHand() {
    const Mission_X* m = Mission_X::Instance();
    const GamePlayDataManager* setup = m ? m->gamePlayDataManager.Get() : nullptr;
    return setup && setup->sumWeaponData && setup->sumWeaponData->weaponType == "4";
}

// The HUD's reload notice, shown from the reload's start step to its end step.
void ReloadNotice(bool shown, const PlayerBulletController* bullets, const char* phase) {
    if (Mission_X* m = Mission_X::Instance())
        if (ControlUI* hud = m->controlUI.Get()) hud->SetReloadNotice(shown);
    const int count = bullets ? bullets->CurrentBulletCount : 0;
    engine::EventLog::Emit("reload", {{"phase", phase}, {"bullets", count}},
                           std::string("reload ") + phase + " (" + std::to_string(count) + " in the magazine)");
}
}  // namespace

void PlayerReloadController::CheckReload() {
    if (bullets_ && bullets_->CurrentBulletCount <= 0) Reload();
}

void PlayerReloadController::Reload() {
    if (Button_Reload) Button_Reload->SetActive(false);
    const float recoil = shoot_ ? shoot_->ShakeScopeAim_Time : 0.0f;
    // A reload time of 2.5 with a recoil time of 0.5 leaves a wait of 2.0. A recoil longer than
    // the reload makes this negative, which is handled where the wait is added.
    const float wait = reloadTime - recoil;

    // The end step runs after a delay, when the component may be gone, so the steps hold a ref and
    // test it instead of capturing this.
    engine::Ref<PlayerReloadController> self(this);
    engine::Sequence s;
    s.Then([self] {
        PlayerReloadController* r = self.Get();
        if (!r || MissionDecided()) return;
        if (r->ReloadSoundAction) r->ReloadSoundAction();
        r->reloading = true;
        Player* p = r->hub_;
        if (!p) return;
        if (r->rotationGun_) r->rotationGun_->StartReloadRotation();
        if (p->PlayerArm_Anim) p->PlayerArm_Anim->Play("Reload", -1, 0.0f);
        if (r->zoom_) r->zoom_->SetZoom(1.0f);
        ReloadNotice(true, r->bullets_, "start");
    });
    // A zero, negative or non-finite wait is left out, so the end step then follows the start step
    // directly.
    if (std::isfinite(wait) && wait > 0.0f) s.Wait(wait);
    s.Then([self] {
        PlayerReloadController* r = self.Get();
        if (!r || MissionDecided()) return;
        r->reloading = false;
        Player* p = r->hub_;
        if (!p) return;
        if (PlayerBulletController* bullets = r->bullets_) {
            bullets->CurrentBulletCount = bullets->MaxBulletCount;
            bullets->SetUIView();
        }
        if (p->PlayerArm_Anim) p->PlayerArm_Anim->Play(PistolInHand() ? "Pistol Idle" : "Idle", -1, 0.0f);
        if (PlayerZoomControoller* zoom = r->zoom_) {
            ZoomUI* slider = zoom->zoomUI.Get();
            // The start step forced the zoom to 1, so the level to return to is read from the
            // slider; without one it stays at 1.
            zoom->SetZoom(slider ? slider->CurrentZoom : 1.0f);
            // The label shows whole steps, rounded down: a zoomCount of 3.7 reads "3x".
            if (slider && slider->ZoomLineText)
                slider->ZoomLineText->SetText(std::to_string(static_cast<int>(std::floor(zoom->zoomCount))) + "x");
        }
        if (r->rotationGun_) r->rotationGun_->EndReloadRotation();
        ReloadNotice(false, r->bullets_, "end");
    });
    sequence_.Start(s);
}

void PlayerReloadController::OnDisable() { sequence_.CancelAll(); }
