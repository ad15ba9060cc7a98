#pragma once
// Sets an actor's animator triggers by name (idle, walk, run, drive, the shooting and kneeling poses,
// or any trigger a graph names), remembers the last one, and holds a pose for a while before going back
// to what the actor was doing. A pose hold that ends after the actor died plays nothing. Main thread.
#include <string>

#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
class Animator;
}  // namespace engine

class ActorAnimationController : public engine::Component {
public:
    static void Describe(engine::FieldSet<ActorAnimationController>& f);

    // Set when the actor is created; "Idle" sets nothing (the animator starts idle).
    std::string startAnimTriggerName;
    // The last trigger set through this component.
    std::string currentAnimName;
    engine::Ref<engine::Animator> anim;

    void Awake() override;

    // Graph operations: the Play_* calls, Play_AnimationByString, Check_CurrentAnimation and both pose holds.
    void Play_Idle();
    // The confused stand of a target before it runs: the idle pose.
    void Play_Confusing();
    void Play_Drive();
    void Play_Walk();
    void Play_Run();
    void Play_SquatShoot();
    void Play_StandShoot();
    void Play_StandPistol();
    void Play_OnKneesHandsOn();
    void Play_AnimationByString(const std::string& stringAnim);
    // Whether the animator's first layer is in the named state.
    bool Check_CurrentAnimation(const std::string& stringAnim) const;
    // Pauses the actor's path mover and shows `stringAnim` for `sec` seconds of game time, then plays
    // again what was playing (or what was started meanwhile) and resumes the mover.
    void AnimationPauseWithAnimation(float sec, const std::string& stringAnim);
    void AnimationPauseWithAnimation_5_Idle();
    // The animator's playback speed (the crowd's slow motion).
    void SetAnimatorSpeed(float speed);

private:
    // `resetIdle`: walking and the poses first clear a pending "Idle", so they are not undone by it.
    void SetTrigger(const std::string& name, bool resetIdle, bool logIt);
};
