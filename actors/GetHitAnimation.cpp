/*
 * Sets up an actor's bones and joints once, in Awake, then answers each hit by handing the hit
 * values to the animator and playing the named state. The bone heights are passed to the hit
 * targets during Awake, so a later change to them does not reach those targets. For a living actor
 * on an active path, a timed break in aim and movement is started before the state is played.
 */
#include "actors/GetHitAnimation.h"

#include <cmath>

#include "actors/Actor.h"
#include "actors/ActorAnimationController.h"
#include "actors/ActorBoltLogic.h"
#include "actors/ActorMoveController.h"
#include "actors/WeaponTarget.h"
#include "core/GameUtils.h"
#include "engine/animation/Animator.h"
#include "engine/graph/GraphOperations.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavPathMover.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/time/Timers.h"

ENGINE_REGISTER_COMPONENT(GetHitAnimation)

ENGINE_GRAPH_OPERATION(GetHitAnimation, "PlayDeathAnimation", &GetHitAnimation::PlayDeathAnimation)

void GetHitAnimation::Describe(engine::FieldSet<GetHitAnimation>& f) {
    f.Field("chestY", &GetHitAnimation::chestY).Field("hipsY", &GetHitAnimation::hipsY).Field("footsY", &GetHitAnimation::footsY);
}

void GetHitAnimation::Awake() {
    animator = GetComponent<engine::Animator>();
    // Emptied first, so a repeated call does not list a body twice.
    rigidbodies.clear();
    for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>(true)) {
        rigidbodies.emplace_back(body);
        // The bones follow the animation; a hit never throws them about.
        body->isKinematic = true;
        body->maxDepenetrationVelocity = 0.1f;
        engine::GameObject* bone = body->GetGameObject();
        WeaponTarget* target = bone->GetComponent<WeaponTarget>();
        // A bone that already carries a target keeps it. Init runs in both cases, so this
        // component's heights apply either way.
        if (!target) target = bone->AddComponent<WeaponTarget>();
        target->Init(chestY, hipsY, footsY);
    }
    for (engine::Joint* joint : GetComponentsInChildren<engine::Joint>(true)) {
        joint->enablePreprocessing = false;
        joint->enableCollision = false;
    }
}

void GetHitAnimation::GetCurrentAnimation() {
    const ActorAnimationController* controller = GetComponent<ActorAnimationController>();
    currentAnimName = controller ? controller->currentAnimName : "Idle";
}

void GetHitAnimation::PlayDeathAnimation(float getHitAngleX, float getHitAngleY, const std::string& animName) {
    GetCurrentAnimation();
    engine::Animator* anim = animator.Get();
    if (anim) {
        anim->SetFloat("GetHitX", getHitAngleX);
        anim->SetFloat("GetHitY", getHitAngleY);
    }
    Actor* actor = GetComponent<Actor>();
    ActorAnimationController* controller = GetComponent<ActorAnimationController>();
    ActorBoltLogic* logic = GetComponent<ActorBoltLogic>();
    ActorMoveController* move = GetComponent<ActorMoveController>();
    engine::NavPathMover* mover = move ? move->currentNavMove.Get() : nullptr;
    // A missing actor counts as not living: it skips the flinch but still gets its animation.
    const bool living = actor && actor->currentActorActionType != GameDefine::ActorActionType::Dead;
    // A living actor on a path flinches: aim down, a short idle hold, and a pause when it was moving.
    if (controller && living && logic && mover && mover->IsActiveAndEnabled()) {
        logic->DisableGunPointIK();
        controller->AnimationPauseWithAnimation(kHitHold, "Idle");
        const engine::NavMeshAgent* agent = GetComponent<engine::NavMeshAgent>();
        // The fraction is dropped before the test: a speed of 0.9 becomes 0 and leaves the path
        // running, while 1.2 becomes 1 and pauses it.
        if (agent && std::trunc(agent->speed) >= 1.0f) mover->Pause(kHitHold);
        // The actor may be gone or dead when the timer fires, so the callback looks it up again
        // and leaves a dead actor's aim down. The aim comes back at 1.5 seconds, 0.7 after the
        // idle hold ends.
        engine::Ref<Actor> self(actor);
        Disposables() += engine::Timers::After(kAimBack, [self] {
            Actor* a = self.Get();
            if (!a || a->currentActorActionType == GameDefine::ActorActionType::Dead) return;
            if (ActorBoltLogic* l = a->GetComponent<ActorBoltLogic>()) l->EnableGunPointIK();
        });
    }
    GameUtils::Log("PlayAnimation : " + animName);
    if (anim) anim->Play(animName);
}
