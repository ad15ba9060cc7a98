/*
 * Drives the actor's animator by triggers and remembers the last one in currentAnimName. The Play
 * methods all end in SetTrigger, which updates animator and name together; scene graphs call them
 * by name. AnimationPauseWithAnimation builds on this: it pauses the path mover, plays another
 * animation and, when its timer ends, uses the remembered name to return to the earlier one.
 * Without an animator only the name is recorded.
 */
#include "actors/ActorAnimationController.h"

#include "actors/Actor.h"
#include "actors/ActorMoveController.h"
#include "core/GameUtils.h"
#include "engine/animation/Animator.h"
#include "engine/graph/GraphOperations.h"
#include "engine/navigation/NavPathMover.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/time/Timers.h"

ENGINE_REGISTER_COMPONENT(ActorAnimationController)

ENGINE_GRAPH_OPERATION(ActorAnimationController, "Play_Idle", &ActorAnimationController::Play_Idle)
ENGINE_GRAPH_OPERATION(ActorAnimationController, "Play_Confusing", &ActorAnimationController::Play_Confusing)
ENGINE_GRAPH_OPERATION(ActorAnimationController, "Play_Drive", &ActorAnimationController::Play_Drive)
ENGINE_GRAPH_OPERATION(ActorAnimationController, "Play_Walk", &ActorAnimationController::Play_Walk)
ENGINE_GRAPH_OPERATION(ActorAnimationController, "Play_Run", &ActorAnimationController::Play_Run)
ENGINE_GRAPH_OPERATION(ActorAnimationController, "Play_SquatShoot", &ActorAnimationController::Play_SquatShoot)
ENGINE_GRAPH_OPERATION(ActorAnimationController, "Play_StandShoot", &ActorAnimationController::Play_StandShoot)
ENGINE_GRAPH_OPERATION(ActorAnimationController, "Play_StandPistol", &ActorAnimationController::Play_StandPistol)
ENGINE_GRAPH_OPERATION(ActorAnimationController, "Play_OnKneesHandsOn", &ActorAnimationController::Play_OnKneesHandsOn)
ENGINE_GRAPH_OPERATION(ActorAnimationController, "Play_AnimationByString",
                       &ActorAnimationController::Play_AnimationByString)
ENGINE_GRAPH_OPERATION(ActorAnimationController, "Check_CurrentAnimation",
                       &ActorAnimationController::Check_CurrentAnimation)
ENGINE_GRAPH_OPERATION(ActorAnimationController, "AnimationPauseWithAnimation",
                       &ActorAnimationController::AnimationPauseWithAnimation)
ENGINE_GRAPH_OPERATION(ActorAnimationController, "AnimationPauseWithAnimation_5_Idle",
                       &ActorAnimationController::AnimationPauseWithAnimation_5_Idle)

namespace {
constexpr const char* kIdle = "Idle";

// The path mover the actor's move controller drives, or null.
engine::NavPathMover* PathMover(const Actor* actor) {
    // Each link may be missing, so callers can get null instead of a mover and must test for it.
    const ActorMoveController* move = actor ? actor->actorMoveController.Get() : nullptr;
    return move ? move->currentNavMove.Get() : nullptr;
}
}  // namespace

void ActorAnimationController::Describe(engine::FieldSet<ActorAnimationController>& f) {
    f.Field("startAnimTriggerName", &ActorAnimationController::startAnimTriggerName)
        .Field("currentAnimName", &ActorAnimationController::currentAnimName)
        .Field("anim", &ActorAnimationController::anim, engine::kSetByGame);
}

void ActorAnimationController::Awake() {
    if (!anim) anim = GetComponent<engine::Animator>();
    if (startAnimTriggerName.empty()) return;
    // Idle as the start animation counts as none: the name is cleared, no trigger is set and
    // currentAnimName is left as it was.
    if (startAnimTriggerName == kIdle) {
        startAnimTriggerName.clear();
        return;
    }
    if (engine::Animator* a = anim.Get()) a->SetTrigger(startAnimTriggerName);
    currentAnimName = startAnimTriggerName;
}

void ActorAnimationController::SetTrigger(const std::string& name, bool resetIdle, bool logIt) {
    if (logIt) GameUtils::Log(Name() + " / " + name);
    if (engine::Animator* a = anim.Get()) {
        // Clears an idle trigger that is still waiting, which could otherwise pull the actor out
        // of the new animation again.
        if (resetIdle) a->ResetTrigger(kIdle);
        a->SetTrigger(name);
    }
    // Recorded even when there is no animator, so the name tells what was last asked for, not what
    // is showing.
    currentAnimName = name;
}

void ActorAnimationController::Play_Idle() { SetTrigger(kIdle, false, false); }
// Confusion has no trigger of its own here and looks the same as idle.
void ActorAnimationController::Play_Confusing() { SetTrigger(kIdle, false, false); }
void ActorAnimationController::Play_Drive() { SetTrigger("Drive", false, false); }
void ActorAnimationController::Play_Walk() {
    GameUtils::Log(Name() + " / Play_Walk()");
    SetTrigger("Walk", true, false);
}
void ActorAnimationController::Play_Run() { SetTrigger("Run", true, false); }
void ActorAnimationController::Play_SquatShoot() { SetTrigger("SquatShoot", true, false); }
void ActorAnimationController::Play_StandShoot() { SetTrigger("StandShoot", true, false); }
void ActorAnimationController::Play_StandPistol() {
    GameUtils::Log(Name() + " / Play_StandPistol()");
    SetTrigger("StandPistol", true, false);
}
void ActorAnimationController::Play_OnKneesHandsOn() {
    GameUtils::Log(Name() + " / Play_OnKneesHandsOn()");
    SetTrigger("OnKneesHandsOn", true, false);
}
void ActorAnimationController::Play_AnimationByString(const std::string& stringAnim) { SetTrigger(stringAnim, true, true); }

bool ActorAnimationController::Check_CurrentAnimation(const std::string& stringAnim) const {
    // Reads the animator's own state, not currentAnimName, so an animation just triggered may not
    // be reported yet. Without an animator the answer is false, even for an empty name.
    const engine::Animator* a = anim.Get();
    return a && a->CurrentStateName(0) == stringAnim;
}

void ActorAnimationController::SetAnimatorSpeed(float speed) {
    if (engine::Animator* a = anim.Get()) a->speed = speed;
}

void ActorAnimationController::AnimationPauseWithAnimation(float sec, const std::string& stringAnim) {
    const Actor* actor = GetComponent<Actor>();
    if (!actor) return;
    // A mover without a path has nothing to hold, so both the pause and the later resume require
    // pathContainer.
    if (engine::NavPathMover* mover = PathMover(actor); mover && mover->pathContainer) mover->Pause(sec);
    // Copied before the next call overwrites currentAnimName.
    const std::string remembered = currentAnimName;
    Play_AnimationByString(stringAnim);
    engine::Ref<ActorAnimationController> self(this);
    Disposables() += engine::Timers::After(sec, [self, remembered] {
        ActorAnimationController* c = self.Get();
        if (!c) return;
        GameUtils::Log("currentAnimName : " + remembered);
        const Actor* a = c->GetComponent<Actor>();
        // Leaving here skips both the animation and the mover, so an actor that died during the
        // hold is not set going again.
        if (!a || a->currentActorActionType == GameDefine::ActorActionType::Dead) return;
        // Another animation started during the hold wins over the one from before it.
        const std::string back = c->currentAnimName == kIdle ? remembered : c->currentAnimName;
        // Say Walk was playing and the hold used Idle: the name is still Idle now, so Walk
        // returns. Had Run started meanwhile, the name would be Run, and Run is triggered again.
        // An empty name, with no earlier animation to go back to, triggers nothing.
        if (!back.empty()) c->Play_AnimationByString(back);
        if (engine::NavPathMover* mover = PathMover(a); mover && mover->pathContainer) mover->Resume();
    });
}

void ActorAnimationController::AnimationPauseWithAnimation_5_Idle() {
    GameUtils::Log(Name() + " / AnimationPauseWithAnimation_5_Idle()");
    AnimationPauseWithAnimation(5.0f, kIdle);
}
