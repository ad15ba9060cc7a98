/*
 * Keeps the walking animation in step with the rig's movement and sets the rig going again along
 * its path. Init either turns the walk on for good or watches the agent's measured velocity each
 * frame and passes it on to SetAnimationBool. StartPathAgain waits a second, zooms out, then
 * resumes or starts the mover. Both kinds of callback hold a Ref to the component, and OnDestroy
 * disposes of the watch and the pending timers.
 */
#include "player/PlayerMoveController.h"

#include <glm/geometric.hpp>

#include "core/GameUtils.h"
#include "engine/animation/Animator.h"
#include "engine/log/EventLog.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavPathMover.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/time/Streams.h"
#include "engine/time/Time.h"
#include "engine/time/Timers.h"
#include "player/PlayerZoomControoller.h"
#include "player/ZoomUI.h"

ENGINE_REGISTER_COMPONENT(PlayerMoveController)

void PlayerMoveController::Describe(engine::FieldSet<PlayerMoveController>&) {}

void PlayerMoveController::Init() {
    initialised = true;
    GameUtils::Log("PlayerMoveController / Init() / " + GameDefine::ToString(playerMoveType));
    // Ends an earlier watch before the move type is looked at, so a repeated Init neither leaves
    // two watches running nor keeps one alive after a change to AlwaysMove.
    velocityWatch_.Dispose();
    if (playerMoveType == GameDefine::PlayerMoveType::AlwaysMove) {
        if (engine::Animator* a = animator.Get()) {
            a->SetBool("Move", true);
            engine::EventLog::Emit("player_move", {{"moving", true}}, "The player walks on");
        }
        return;
    }
    engine::Ref<PlayerMoveController> self(this);
    velocityWatch_ = engine::Streams::EveryUpdate()
                         .Select([self](const engine::Unit&) { return self ? self->AgentVelocity() : glm::vec3(0.0f); })
                         .DistinctUntilChanged()
                         .Subscribe([self](const glm::vec3& v) {
                             // Readings count only while the type is Move. A controller that
                             // starts as None ignores them until SetAnimationBool, for instance
                             // through StartPathAgain, has changed its type.
                             PlayerMoveController* m = self.Get();
                             if (!m || m->playerMoveType != GameDefine::PlayerMoveType::Move) return;
                             // Cut to a whole number: below 1 unit a second the rig stands.
                             m->SetAnimationBool(static_cast<int>(glm::length(v)) > 0);
                         });
}

glm::vec3 PlayerMoveController::AgentVelocity() {
    const engine::NavMeshAgent* agent = navMeshAgent.Get();
    if (!agent) return glm::vec3(0.0f);
    const glm::vec3 at = agent->GetTransform().Position();
    // The first call has no earlier position to compare with, so it stores one and returns zero
    // rather than a false jump from the origin. After that, 0.05 units in a frame of 0.02 seconds
    // read as 2.5 units a second.
    const float dt = engine::Time::DeltaTime();
    // A standing clock (pause, final kill) keeps the last reading rather than reading as a stop.
    if (measured_ && dt > 0.0f) velocity_ = (at - lastPosition_) / dt;
    lastPosition_ = at;
    measured_ = true;
    return velocity_;
}

void PlayerMoveController::SetAnimationBool(bool checker) {
    if (playerMoveType == GameDefine::PlayerMoveType::AlwaysMove) return;
    playerMoveType = GameDefine::PlayerMoveType::Move;
    engine::Animator* a = animator.Get();
    if (!a) return;
    // Read before the write, so that the event goes out on a real change only; the velocity watch
    // can call this many times with the same value.
    const bool was = a->GetBool("Move");
    a->SetBool("Move", checker);
    if (was != checker)
        engine::EventLog::Emit("player_move", {{"moving", checker}}, checker ? "The player walks on" : "The player stops");
}

void PlayerMoveController::StartPathAgain() {
    engine::Ref<PlayerMoveController> self(this);
    // Each call adds a timer of its own, so a second call within the same second does not replace
    // the first.
    resumeTimers_.Add(engine::Timers::After(1.0, [self] {
        PlayerMoveController* m = self.Get();
        if (!m) return;
        if (PlayerZoomControoller* zoom = m->zoom_) {
            zoom->SetZoom(1.0f);
            if (ZoomUI* ui = zoom->zoomUI.Get()) {
                ui->MoveSlider_Down();
                ui->CheckZoom();
            }
        }
        GameUtils::Log("Resume Wave");
        engine::NavPathMover* mover = m->currentNavMove.Get();
        if (!mover) return;
        // A path held at a stop goes on; one that has not set off yet starts.
        if (mover->IsPaused())
            mover->Resume();
        else if (!mover->IsMoving())
            mover->StartMove();
        // Reached only with a mover. Apart from starting the walk, it turns a type of None into
        // Move, which lets the velocity watch take over from here.
        m->SetAnimationBool(true);
    }));
}

void PlayerMoveController::OnDestroy() {
    velocityWatch_.Dispose();
    resumeTimers_.Dispose();
}
