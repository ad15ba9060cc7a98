#pragma once
// Moves an actor along the waypoint paths of its scene: a patrol path followed in the mover's loop mode,
// and a run-away path followed once, whose end tells the mission that the target escaped, left or starts
// shooting. A person walks with the nav-mesh path mover on its object, an object (drone, drum, glider)
// flies with the spline mover on its own object, at the fixed spline paces. The action state lives on the
// Actor: a run-away sets RunAway, so an actor runs away at most once until a graph resets its state, and
// a nav-mesh patrol refuses a running-away or dead actor. Each start logs an `actor_move` event
// {actor, move: "patrol" or "run_away"}; a death's stop logs "stop". Main thread only.
#include <functional>
#include <vector>

#include "core/GameDefine.h"
#include "engine/navigation/NavPathMover.h"
#include "engine/object/Component.h"
#include "engine/time/Disposable.h"

namespace engine {
template <class T>
class FieldSet;
class NavMeshAgent;
class SplineMover;
class WaypointPath;
}  // namespace engine
class Actor;
class ActorAnimationController;

class ActorMoveController : public engine::Component {
public:
    enum class StartPatrolType : int {
        None = 0, Patrol_Walk = 1, Patrol_Run = 2, RunAway_Walk = 3, RunAway_Run = 4,
        Patrol_Walk_AfterStart = 5, Patrol_And_RunAway_AfterStart = 6,
    };
    static void Describe(engine::FieldSet<ActorMoveController>& f);

    float walkSpeed = 1.5f;
    float runSpeed = 3.5f;
    float currentSpeed = 0.0f;
    // Seconds a target stands confused before it runs.
    float confusionTimeForRunway = 0.0f;
    engine::Ref<Actor> person;
    engine::Ref<engine::NavPathMover> currentNavMove;
    // Taken from the actor's own object at every enable.
    engine::Ref<engine::SplineMover> currentSplineMove;
    engine::Ref<engine::WaypointPath> patrolPath;
    engine::NavPathMover::LoopType patrolPathLoopType = engine::NavPathMover::LoopType::PingPong;
    engine::Ref<engine::WaypointPath> runAwayPath;
    StartPatrolType currentStartPatrolType = StartPatrolType::None;
    // Bound to the mover kind at every enable; empty before the first.
    std::function<void()> Patrol_Action, PatrolRun_Action, RunAway_Action, RunAway_Walk_Action;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void StartPatrol();
    void StartPatrol_Run();
    void StartRunAway();
    void StartRunAway_Walk();

    void StartPatrol_NavMove();
    void StartPatrol_Run_NavMove();
    void StartRunAway_NavMove();
    void StartRunAway_Walk_NavMove();
    void Init_NavMove();

    void StartPatrol_SplineMove();
    void StartPatrol_Run_SplineMove();
    void StartRunAway_SplineMove();
    void StartRunAway_Walk_SplineMove();
    void Init_SplineMove();

    void ChangeTo_Walk();
    void ChangeTo_Run();
    void SetSpeed(float setSpeed);
    float GetSpeed();
    void ChangeSpeed_SplineMove(float speed);
    void Stop_SplineMove();
    void Reset_SplineMove();
    void Pause_SplineMove();
    void Resume_SplineMove();

    // The spline paces of objects: a drone is slower than the other kinds.
    static float SplineWalkSpeed(GameDefine::ETCObjectType type);
    static float SplineRunSpeed(GameDefine::ETCObjectType type);
    // Logs the `actor_move` event of this actor.
    void EmitMove(const char* move) const;

private:
    void DispatchStartType();
    // Runs `onShown` on each frame the HUD turns visible (and on the first, when it is visible then).
    void WatchHud(void (ActorMoveController::*onShown)());
    void PatrolNavMove(bool run, const char* how);
    // Checks and state change shared by both nav-mesh run-aways; false when the actor may not run.
    bool BeginRunAway();
    void RunAwayDelayed();
    // One pass, no loop; false (logged by the mover) when the run-away path has no points.
    bool PutOnRunAwayPath(engine::NavPathMover& mover);
    // Starts the spline patrol at one of the two paces; `how` is its log line.
    void PatrolSplineMove(void (ActorMoveController::*pace)(), const char* how);
    bool BeginSplineRunAway(const char* how);
    // Clears the mover's events and gives its current path one per waypoint, the last one escaping.
    template <class Mover>
    void HookEscapeAtLast(Mover& mover);
    // One event per waypoint; the first eight raise "Action_NavMovePath_0" to "_7" on the actor.
    void BindWaypointEvents(std::vector<engine::WaypointEvent>& events, size_t count) const;
    ActorAnimationController* Anim() const;
    engine::NavMeshAgent* Agent() const;

    engine::Disposable hudWatch_;
    // The object's first agent, kept while it lives: components are only appended and a destroyed one
    // leaves as its references clear, so it stays the first.
    mutable engine::Ref<engine::NavMeshAgent> agent_;
};
