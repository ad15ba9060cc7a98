#pragma once
// The operations an actor's scene graphs call by name: notice the player and shoot back, shoot after a
// delay or harmlessly, threaten a hostage, pause a walk with or without a pose, turn, look at a point,
// switch the gun aim, scream, set off a bomb and show shot effects; and the actor's clean-up at death.
// Operations that would make a dead actor act do nothing once it is Dead. Real-time delays (the attack
// chain) run on unscaled tweens; game-time timers and all turns and sweeps stop at time scale 0. A new
// game-time timer replaces `timer` without cancelling the one before it: both fire. Switching the actor
// off or destroying it ends every pending timer and tween. Main thread.
#include <functional>
#include <string>

#include "core/GameDefine.h"
#include "engine/object/Component.h"
#include "engine/time/Disposable.h"
#include "engine/tween/Tween.h"

namespace engine {
template <class T>
class FieldSet;
class Transform;
}  // namespace engine
class Actor;

class ActorBoltLogic : public engine::Component {
  public:
    static void Describe(engine::FieldSet<ActorBoltLogic>& f);

    engine::Ref<Actor> person;
    // The latest game-time timer of ShootPlayerDelay, ShootHostage, MovePause or MovePauseWithAnimation.
    engine::Disposable timer;
    // The last shot effect taken from the pool.
    engine::Ref<engine::Transform> effectBulletShot;
    engine::Tween findSniperTargetTweener;
    // The step after aiming (1 s before the first shot, or 0.5 s before the harmless one's effect).
    engine::Tween waitForAimIKTween;
    // The step after noticing (find to shoot) or after the first shot (to the lethal one).
    engine::Tween waitForTimeTween;
    // Distance from the player at which the incoming-shot effect shows.
    float distance = 10.0f;
    // Seconds of one sweep of the look-around.
    float lookAroundTime = 1.0f;
    // Seconds from noticing the player to aiming at it.
    float findPlayerTime = 2.0f;
    // Seconds from the first shot at the player to the lethal one.
    float shootPlayerTime = 10.0f;
    // Arms the find-the-player reaction; set by the scene, spent by the reaction.
    bool isStartFindPlayer = false;
    // Scene value only; StartFindPlayerByEuler takes its own argument.
    float findPlayerEuler = 0.0f;
    engine::Ref<engine::Transform> gunPoint;
    engine::Ref<engine::Transform> lookAroundSniperTarget_Position_A;
    engine::Ref<engine::Transform> lookAroundSniperTarget_Position_B;
    engine::Tween lookAroundSniperTargetTweener;
    // Seconds of the turn towards the player or a transform.
    float lookAtPlayerToIK_Time = 0.2f;
    // A bomb of this actor has gone off.
    bool bombChecker = false;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Graph operations, in the order they are registered.
    void StartFindPlayer();
    void StartFindPlayerByEuler(float findPlayerEuler, float findTime, float shootTime);
    void LookAroundSniperTarget(float time);
    void ShootPlayer();
    void ShootPlayerWithNoDamages();
    void ShootPlayerDelay(float sec);
    void ShootHostage(float sec);
    engine::Tween LookAtPlayerToIK();
    void LookAtTargetTransform(engine::Transform* targetTransform);
    void Rotation(float time, float angle);
    void Test_Rotation();
    bool CanPatrol() const;
    void StopNavMove();
    void MovePause(float sec);
    void MovePauseWithAnimation(float sec, const std::string& stringAnim);
    // A run-away overrides a pause on the path: the actor's path mover goes on, and the pending timer,
    // the look-around and the gun aim end.
    void CancelTimer();
    void EnableGunPointIK();
    void DisableGunPointIK();
    void EnableCCDIK();
    void DisableCCDIK();
    void Play_ScreamSound();
    void Bomb();
    void BombBuilding(engine::Transform* building);
    void PlayEffectBulletShot(GameDefine::GunType gunType, engine::Transform* target, engine::Transform* gunPos);
    void PlayEffectAttackingPlayer();
    void StopEffectBulletShot();
    void StopEffectAttackingPlayer();
    void OnDead();

    // The pooled shot effects: the incoming shot by the shooter's gun, and a shot between two points.
    static const char* AttackingEffectName(GameDefine::GunType gun);
    static const char* BulletShotEffectName(GameDefine::GunType gun);
    // Where the incoming-shot marker looks from: the muzzle, or the actor raised by 600 over the squared
    // distance to the player (not raised at all when it stands on the player).
    static glm::vec3 AttackAimPoint(const Actor& actor, const glm::vec3& playerPosition);

  private:
    bool IsDead() const;
    void StopPending();
    void StartTimer(float sec, std::function<void()> fire);
    // Turns towards `point` over `lookAtPlayerToIK_Time`, pitch held at 0; then aims the gun at where the
    // player (or `aimAt`) stands at that moment.
    engine::Tween TurnAndAim(const glm::vec3& point, engine::Transform* aimAt, std::function<void()> then);
    engine::Tween LookAtPlayer(std::function<void()> then);
    void StopLookAround();
    // Danger notice and watchers' list of the HUD.
    void WatchPlayer();
    void FireAtPlayer();
};
