#pragma once
// The rig's travel along a waypoint path laid out in the scene: the walking animation follows the nav
// agent that carries the rig (on while it moves at least 1 unit a second, off below that), and the wave
// sequencer moves the rig on with StartPathAgain. Where the path stops is the path's content.
//
// The rig's loader wires the agent, the mover and the animator (its grandparent's) and calls Init; an
// unwired controller stays idle, and StartPathAgain then only zooms out. Main thread only.
#include <glm/vec3.hpp>

#include "core/GameDefine.h"
#include "engine/object/Component.h"
#include "engine/time/Disposable.h"

namespace engine {
class Animator;
class NavMeshAgent;
class NavPathMover;
template <class T>
class FieldSet;
}  // namespace engine

class PlayerZoomControoller;

class PlayerMoveController : public engine::Component {
  public:
    static void Describe(engine::FieldSet<PlayerMoveController>& f);

    engine::Ref<engine::NavMeshAgent> navMeshAgent;
    engine::Ref<engine::NavPathMover> currentNavMove;
    engine::Ref<engine::Animator> animator;
    GameDefine::PlayerMoveType playerMoveType = GameDefine::PlayerMoveType::None;
    bool initialised = false;

    void Init();
    // One second of game time later: zoomed out to 1x, and the path goes on with the walk on.
    void StartPathAgain();
    // Unless the walk is always on: the move type becomes Move and the animator's "Move" is `checker`.
    void SetAnimationBool(bool checker);

    void OnDestroy() override;

  private:
    friend class Player;
    // The agent's travel over the last frame, per second of game time; zero while the clock stands.
    glm::vec3 AgentVelocity();

    // Same object as this component; set by Player::WireControllers.
    PlayerZoomControoller* zoom_ = nullptr;
    engine::Disposable velocityWatch_;
    engine::CompositeDisposable resumeTimers_;
    glm::vec3 lastPosition_{0.0f};
    glm::vec3 velocity_{0.0f};
    bool measured_ = false;
};
