/*
 * Swings the weapon arm to an offset set by the latest drag and then back to rest, and holds it in
 * the reload pose while isReload is set. The turns share one tween, and the previous one is killed
 * before another starts, so two never pull on the arm at once.
 */
#include "player/PlayerRotationGun.h"

#include "engine/object/ComponentRegistry.h"
#include "player/PlayerRotationController.h"

ENGINE_REGISTER_COMPONENT(PlayerRotationGun)

void PlayerRotationGun::Describe(engine::FieldSet<PlayerRotationGun>& f) {
    f.Field("playerArm", &PlayerRotationGun::playerArm)
        .Field("playerArmPosition", &PlayerRotationGun::playerArmPosition)
        .Field("playerArmRotation", &PlayerRotationGun::restEuler_)
        .Field("playerArmRotation_Reload", &PlayerRotationGun::reloadEuler_)
        .Field("sensetive", &PlayerRotationGun::sensetive)
        .Field("animTime", &PlayerRotationGun::animTime);
}

void PlayerRotationGun::OnEnable() {
    // The Euler poses are converted again at each enable, so the quaternions must not be used
    // before the first one.
    playerArmRotation = engine::Transform::EulerToQuat(restEuler_);
    playerArmRotation_Reload = engine::Transform::EulerToQuat(reloadEuler_);
    EndReloadRotation();
    if (playerArm) {
        // EndReloadRotation has just started a turn to rest. It is killed so that the arm can be
        // placed there at once.
        tweener.Kill();
        playerArm->SetLocalPosition(playerArmPosition);
        playerArm->SetLocalRotation(playerArmRotation);
    }
}

void PlayerRotationGun::OnDestroy() { tweener.Kill(); }

float PlayerRotationGun::ClampAngle(float angle, float min, float max) {
    return PlayerRotationController::ClampAngle(angle, min, max);
}

void PlayerRotationGun::TurnTo(const glm::quat& target) {
    tweener.Kill();
    if (playerArm) tweener = engine::Tweens::LocalRotate(*playerArm, target, animTime);
}

void PlayerRotationGun::SetRotationDelta(glm::vec2 dir) {
    if (isReload) return;
    tweener.Kill();
    // The angles are replaced on each call, not accumulated: a drag of 10 at sensetive 0.5 gives 5
    // degrees from rest.
    rotationX = dir.x * sensetive;
    rotationY = -(dir.y * sensetive);
    if (rotationX >= 360.0f || rotationX <= -360.0f) rotationX = 0.0f;
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    rotationY = ClampAngle(rotationY, minimumY, maximumY);
    if (!playerArm) return;
    const glm::quat target = playerArmRotation * glm::angleAxis(glm::radians(rotationX), glm::vec3(0, 1, 0)) *
                             glm::angleAxis(glm::radians(rotationY), glm::vec3(-1, 0, 0));
    engine::Ref<PlayerRotationGun> self(this);
    tweener = engine::Tweens::LocalRotate(*playerArm, target, animTime).OnComplete([self] {
        // No drag came within the turn: settle back to rest.
        if (self) self->TurnTo(self->playerArmRotation);
    });
}

void PlayerRotationGun::StartReloadRotation() {
    // Set before the turn so that later drags return early from SetRotationDelta and cannot kill
    // the reload tween.
    isReload = true;
    TurnTo(playerArmRotation_Reload);
}

void PlayerRotationGun::EndReloadRotation() {
    isReload = false;
    TurnTo(playerArmRotation);
}
