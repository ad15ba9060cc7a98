/*
 * Moves actors along waypoint paths, on patrol or on the run: persons with a navmesh mover,
 * objects with a spline mover. OnEnable reads the actor's kind and binds four action slots to one
 * of the two families, so StartPatrol, StartRunAway and their variants serve both. One frame later
 * DispatchStartType begins the configured move, at once or when the HUD appears. A start checks
 * the actor's state first, and gives the mover its path before any waypoint events are bound,
 * because the events are sized from the path. Waypoint events report back to the actor, which is
 * how an escape, a despawn or an attack at the end of a path comes about.
 */
#include "actors/ActorMoveController.h"

#include <algorithm>

#include "actors/Actor.h"
#include "actors/ActorAnimationController.h"
#include "actors/ActorBoltLogic.h"
#include "actors/ActorMoveEvent.h"
#include "core/GameUtils.h"
#include "engine/graph/GraphOperations.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/SplineMover.h"
#include "engine/navigation/WaypointPath.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/time/Streams.h"
#include "engine/time/Timers.h"
#include "mission/ControlUI.h"
#include "mission/Mission_X.h"

ENGINE_REGISTER_COMPONENT(ActorMoveController)

ENGINE_GRAPH_OPERATION(ActorMoveController, "StartPatrol", &ActorMoveController::StartPatrol)
ENGINE_GRAPH_OPERATION(ActorMoveController, "StartPatrol_Run", &ActorMoveController::StartPatrol_Run)
ENGINE_GRAPH_OPERATION(ActorMoveController, "StartRunAway", &ActorMoveController::StartRunAway)
ENGINE_GRAPH_OPERATION(ActorMoveController, "StartRunAway_Walk", &ActorMoveController::StartRunAway_Walk)
ENGINE_GRAPH_OPERATION(ActorMoveController, "StartPatrol_NavMove", &ActorMoveController::StartPatrol_NavMove)
ENGINE_GRAPH_OPERATION(ActorMoveController, "StartPatrol_Run_NavMove", &ActorMoveController::StartPatrol_Run_NavMove)
ENGINE_GRAPH_OPERATION(ActorMoveController, "StartRunAway_NavMove", &ActorMoveController::StartRunAway_NavMove)
ENGINE_GRAPH_OPERATION(ActorMoveController, "StartRunAway_Walk_NavMove", &ActorMoveController::StartRunAway_Walk_NavMove)
ENGINE_GRAPH_OPERATION(ActorMoveController, "Init_NavMove", &ActorMoveController::Init_NavMove)
ENGINE_GRAPH_OPERATION(ActorMoveController, "ChangeTo_Walk", &ActorMoveController::ChangeTo_Walk)
ENGINE_GRAPH_OPERATION(ActorMoveController, "ChangeTo_Run", &ActorMoveController::ChangeTo_Run)
ENGINE_GRAPH_OPERATION(ActorMoveController, "SetSpeed", &ActorMoveController::SetSpeed)
ENGINE_GRAPH_OPERATION(ActorMoveController, "GetSpeed", &ActorMoveController::GetSpeed)
ENGINE_GRAPH_OPERATION(ActorMoveController, "StartPatrol_SplineMove", &ActorMoveController::StartPatrol_SplineMove)
ENGINE_GRAPH_OPERATION(ActorMoveController, "StartPatrol_Run_SplineMove", &ActorMoveController::StartPatrol_Run_SplineMove)
ENGINE_GRAPH_OPERATION(ActorMoveController, "StartRunAway_SplineMove", &ActorMoveController::StartRunAway_SplineMove)
ENGINE_GRAPH_OPERATION(ActorMoveController, "StartRunAway_Walk_SplineMove", &ActorMoveController::StartRunAway_Walk_SplineMove)
ENGINE_GRAPH_OPERATION(ActorMoveController, "Init_SplineMove", &ActorMoveController::Init_SplineMove)
ENGINE_GRAPH_OPERATION(ActorMoveController, "ChangeSpeed_SplineMove", &ActorMoveController::ChangeSpeed_SplineMove)
ENGINE_GRAPH_OPERATION(ActorMoveController, "Stop_SplineMove", &ActorMoveController::Stop_SplineMove)
ENGINE_GRAPH_OPERATION(ActorMoveController, "Reset_SplineMove", &ActorMoveController::Reset_SplineMove)
ENGINE_GRAPH_OPERATION(ActorMoveController, "Pause_SplineMove", &ActorMoveController::Pause_SplineMove)
ENGINE_GRAPH_OPERATION(ActorMoveController, "Resume_SplineMove", &ActorMoveController::Resume_SplineMove)

using GameDefine::ActorActionType;
using LoopType = engine::NavPathMover::LoopType;

void ActorMoveController::Describe(engine::FieldSet<ActorMoveController>& f) {
    f.Field("walkSpeed", &ActorMoveController::walkSpeed)
        .Field("runSpeed", &ActorMoveController::runSpeed)
        .Field("currentSpeed", &ActorMoveController::currentSpeed)
        .Field("confusionTimeForRunway", &ActorMoveController::confusionTimeForRunway)
        .Field("person", &ActorMoveController::person, engine::kSetByGame)
        .Field("currentNavMove", &ActorMoveController::currentNavMove, engine::kSetByGame)
        .Field("patrolPath", &ActorMoveController::patrolPath, engine::kOptional)
        .Field("patrolPathLoopType", &ActorMoveController::patrolPathLoopType)
        .Field("runAwayPath", &ActorMoveController::runAwayPath, engine::kOptional)
        .Field("currentStartPatrolType", &ActorMoveController::currentStartPatrolType);
}

// Makes the actor escape when the mover reaches its last waypoint; on a path of five points that
// is events[4]. It has to follow SetPath, since it sizes the list from the loaded waypoints, and
// it throws away whatever events were there.
template <class Mover>
void ActorMoveController::HookEscapeAtLast(Mover& mover) {
    mover.events.assign(mover.waypoints.size(), engine::WaypointEvent());
    // back() on an empty vector is undefined, so a path without points gets no escape.
    if (mover.events.empty()) return;
    engine::Ref<Actor> target = person;
    mover.events.back().AddListener([target] {
        if (Actor* a = target.Get()) a->OnTargetRunAway();
    });
}

// Fills only what is not yet set. The spline mover is fetched in OnEnable instead, once the actor
// is known to be an object.
void ActorMoveController::Awake() {
    if (!person) person = GetComponent<Actor>();
    if (!currentNavMove) currentNavMove = GetComponent<engine::NavPathMover>();
}

void ActorMoveController::OnEnable() {
    // Cleared first, so an actor that is missing or of another kind at this enable is not moved by
    // slots left from the last one.
    Patrol_Action = PatrolRun_Action = RunAway_Action = RunAway_Walk_Action = nullptr;
    const Actor* actor = person.Get();
    if (!actor) {
        engine::Log::Warn("move controller on '" + Name() + "': no actor; it moves nothing");
        return;
    }
    if (actor->hitObject == GameDefine::HitObject::Person) {
        // The slots are members of this component, so they hold a plain this. The timer below
        // keeps its callback elsewhere and therefore goes through a reference.
        Patrol_Action = [this] { StartPatrol_NavMove(); };
        PatrolRun_Action = [this] { StartPatrol_Run_NavMove(); };
        RunAway_Action = [this] { StartRunAway_NavMove(); };
        RunAway_Walk_Action = [this] { StartRunAway_Walk_NavMove(); };
    } else if (actor->hitObject == GameDefine::HitObject::Object) {
        currentSplineMove = GetComponent<engine::SplineMover>();
        Patrol_Action = [this] { StartPatrol_SplineMove(); };
        PatrolRun_Action = [this] { StartPatrol_Run_SplineMove(); };
        RunAway_Action = [this] { StartRunAway_SplineMove(); };
        RunAway_Walk_Action = [this] { StartRunAway_Walk_SplineMove(); };
        // Still until its start type or a caller moves it.
        if (engine::SplineMover* spline = currentSplineMove.Get()) spline->ChangeSpeed(0.0f);
    } else {
        // An actor that is neither person nor object gets no slots and no start, so the calls to
        // start a move do nothing.
        return;
    }
    // A frame later, so the scene (or the spawner) has placed the actor and its paths.
    engine::Ref<ActorMoveController> self(this);
    Disposables() += engine::Timers::AfterFrames(1, [self] {
        if (ActorMoveController* c = self.Get()) c->DispatchStartType();
    });
}

// None leaves the actor still until someone calls a start method. The last type does two things:
// it patrols at once and runs away when the HUD shows.
void ActorMoveController::DispatchStartType() {
    switch (currentStartPatrolType) {
        case StartPatrolType::None: break;
        case StartPatrolType::Patrol_Walk: StartPatrol(); break;
        case StartPatrolType::Patrol_Run: StartPatrol_Run(); break;
        case StartPatrolType::RunAway_Walk: StartRunAway_Walk(); break;
        case StartPatrolType::RunAway_Run: StartRunAway(); break;
        case StartPatrolType::Patrol_Walk_AfterStart: WatchHud(&ActorMoveController::StartPatrol); break;
        case StartPatrolType::Patrol_And_RunAway_AfterStart:
            StartPatrol();
            WatchHud(&ActorMoveController::StartRunAway);
            break;
    }
}

// Calls onShown each time the HUD goes from hidden to shown. The state is sampled every update and
// only changes to true get through: hidden, shown, shown, hidden, shown makes two calls. A HUD
// already visible at the first sample counts as a change.
void ActorMoveController::WatchHud(void (ActorMoveController::*onShown)()) {
    engine::Ref<ActorMoveController> self(this);
    // Lives with the object, not the enable: hiding and showing the HUD again starts the move again.
    hudWatch_.Dispose();
    hudWatch_ = engine::Streams::EveryUpdate()
                    .Select([](const engine::Unit&) {
                        const Mission_X* mission = Mission_X::Instance();
                        const ControlUI* hud = mission ? mission->controlUI.Get() : nullptr;
                        return hud && hud->GetGameObject()->ActiveInHierarchy();
                    })
                    .DistinctUntilChanged()
                    .Where([](const bool& shown) { return shown; })
                    .Subscribe([self, onShown] {
                        if (ActorMoveController* c = self.Get()) (c->*onShown)();
                    });
}

// Nothing else ends the watch for good, because disabling the component leaves it running.
void ActorMoveController::OnDestroy() { hudWatch_.Dispose(); }

// The slot is empty when OnEnable found no actor to move, and the call is then ignored.
void ActorMoveController::StartPatrol() {
    if (Patrol_Action) Patrol_Action();
}

void ActorMoveController::StartPatrol_Run() {
    GameUtils::Log("StartPatrol_Run()");
    if (PatrolRun_Action) PatrolRun_Action();
}

void ActorMoveController::StartRunAway() {
    // Both ways out refuse a runner or the dead at once; every unsilenced shot alarms the whole crowd,
    // most of it already running.
    if (const Actor* actor = person.Get()) {
        const ActorActionType state = actor->currentActorActionType;
        if (state == ActorActionType::RunAway || state == ActorActionType::Dead) return;
    }
    if (RunAway_Action) RunAway_Action();
}

void ActorMoveController::StartRunAway_Walk() {
    GameUtils::Log("StartRunAway_Walk()");
    if (RunAway_Walk_Action) RunAway_Walk_Action();
}

void ActorMoveController::StartPatrol_NavMove() {
    GameUtils::Log("StartPatrol()");
    // The name is already logged here, so null keeps PatrolNavMove from writing a second line. The
    // running version passes its text and is logged only if the patrol is really started.
    PatrolNavMove(false, nullptr);
}

void ActorMoveController::StartPatrol_Run_NavMove() { PatrolNavMove(true, "StartPatrol_Run_NavMove()"); }

// The common body of walking and running patrols. It returns without a change when the path, the
// actor or the mover is missing.
void ActorMoveController::PatrolNavMove(bool run, const char* how) {
    Actor* actor = person.Get();
    engine::NavPathMover* mover = currentNavMove.Get();
    if (!patrolPath || !actor || !mover) return;
    const ActorActionType state = actor->currentActorActionType;
    // Patrolling never replaces a flight: once an actor runs away, a late patrol call from a graph
    // or the HUD is ignored.
    if (state == ActorActionType::Dead || state == ActorActionType::RunAway) return;
    if (how) GameUtils::Log(how);
    if (ActorAnimationController* anim = Anim()) run ? anim->Play_Run() : anim->Play_Walk();
    SetSpeed(run ? runSpeed : walkSpeed);
    mover->moveToPath = true;
    mover->updateRotation = true;
    mover->loopType = patrolPathLoopType;
    // A path that the mover does not accept ends the start here, before events are bound or a
    // patrol is reported.
    if (!mover->SetPath(patrolPath.Get())) return;
    // Comes after SetPath, because the number of events is taken from the waypoints just loaded.
    Init_NavMove();
    mover->StartMove();
    EmitMove("patrol");
}

void ActorMoveController::Init_NavMove() {
    if (engine::NavPathMover* mover = currentNavMove.Get()) BindWaypointEvents(mover->events, mover->waypoints.size());
}

// Gives every waypoint a fresh event and lets the first of them tell the actor's move events which
// index was reached. Replacing the list drops the old listeners, so starting again does not fire
// them twice.
void ActorMoveController::BindWaypointEvents(std::vector<engine::WaypointEvent>& events, size_t count) const {
    events.assign(count, engine::WaypointEvent());
    engine::Ref<Actor> actor = person;
    // Waypoints beyond kWaypointEvents keep an event without a listener, so passing them has no
    // effect. With three waypoints and a higher limit, indexes 0, 1 and 2 are bound.
    const size_t bound = std::min(count, static_cast<size_t>(ActorMoveEvent::kWaypointEvents));
    for (size_t i = 0; i < bound; ++i) {
        events[i].AddListener([actor, i] {
            Actor* a = actor.Get();
            if (ActorMoveEvent* moveEvents = a ? a->actorMoveEvent.Get() : nullptr)
                moveEvents->Action_NavMovePath(static_cast<int>(i));
        });
    }
}

// The common gate for persons who run away. It returns true at most once per flight, since it sets
// the RunAway state that it tests for. True also means that the path, the actor and the mover
// exist, and the callers use them without further checks.
bool ActorMoveController::BeginRunAway() {
    Actor* actor = person.Get();
    if (!runAwayPath || !actor || !currentNavMove) return false;
    const ActorActionType state = actor->currentActorActionType;
    if (state == ActorActionType::RunAway || state == ActorActionType::Dead) return false;
    actor->SetPersonActionType(ActorActionType::RunAway);
    // Stops the timer of the bolt logic, so that it does not act on the actor during the flight.
    if (ActorBoltLogic* logic = actor->actorBoltLogic.Get()) logic->CancelTimer();
    // A multi-kill target's way is to its firing spot, not away.
    const Mission_X* m = Mission_X::Instance();
    // Changes only the name of the reported event; the movement itself is chosen in
    // RunAwayDelayed.
    const bool toSpot = m && m->missionType == GameDefine::MissionType::MultiKill && actor->actorID == GameDefine::ActorID::Target;
    EmitMove(toSpot ? "to_spot" : "run_away");
    return true;
}

// Turns looping off, unlike a patrol, so that the last waypoint really is the end. Callers set
// their events after this call, as the waypoints belong to the old path until then.
bool ActorMoveController::PutOnRunAwayPath(engine::NavPathMover& mover) {
    mover.moveToPath = true;
    mover.updateRotation = true;
    mover.loopType = LoopType::None;
    return mover.SetPath(runAwayPath.Get());
}

// Everyone but a target leaves at once. A target first tells its graphs, stands confused for a
// while and then goes on in RunAwayDelayed.
void ActorMoveController::StartRunAway_NavMove() {
    if (!BeginRunAway()) return;
    Actor* actor = person.Get();
    engine::NavPathMover* mover = currentNavMove.Get();
    if (actor->actorID != GameDefine::ActorID::Target) {
        SetSpeed(runSpeed);
        if (ActorAnimationController* anim = Anim()) anim->Play_Run();
        if (!PutOnRunAwayPath(*mover)) return;
        // A briefcase man keeps his patrol's waypoint events on the way out.
        if (actor->actorID != GameDefine::ActorID::BriefcaseMan) mover->events.clear();
        mover->StartMove();
        return;
    }
    actor->RaiseOnActorGraphs("OnRunAway");
    const float confusion = confusionTimeForRunway;
    if (confusion > 0.0f) {
        // Zero speed holds the target in place while the confused animation plays, even if its
        // patrol is still under way. RunAwayDelayed sets the speed again.
        if (engine::NavMeshAgent* agent = Agent()) agent->speed = 0.0f;
        if (ActorAnimationController* anim = Anim()) anim->Play_Confusing();
    }
    // Not kept: neither a disable nor a second run-away cancels the confusion.
    engine::Ref<ActorMoveController> self(this);
    // A target without confusion time also passes through the timer, so its flight is always begun
    // by RunAwayDelayed.
    engine::Timers::After(confusion, [self] {
        if (ActorMoveController* c = self.Get()) c->RunAwayDelayed();
    });
}

// The second half of a target's run-away. Time has passed since BeginRunAway, so the actor, the
// mover and the state are all checked again.
void ActorMoveController::RunAwayDelayed() {
    Actor* actor = person.Get();
    engine::NavPathMover* mover = currentNavMove.Get();
    // A target shot while confused stays where it fell.
    if (!actor || !mover || actor->currentActorActionType == ActorActionType::Dead) return;
    SetSpeed(runSpeed);
    if (ActorAnimationController* anim = Anim()) anim->Play_Run();
    // The target is already on the path it would flee along, so it only speeds up. The path is not
    // set again and the waypoint events of the patrol stay in force.
    if (patrolPath && patrolPath == runAwayPath && mover->pathContainer) return;
    if (!PutOnRunAwayPath(*mover)) return;
    // Clears the listeners of the patrol and makes one event per waypoint, so that an index below
    // the waypoint count can be used next.
    mover->events.assign(mover->waypoints.size(), engine::WaypointEvent());
    const Mission_X* mission = Mission_X::Instance();
    const GameDefine::MissionType type = mission ? mission->missionType : GameDefine::MissionType::None;
    // With four waypoints this is index 3, the end of the path.
    const size_t last = mover->events.size() - 1;
    engine::Ref<Actor> target(actor);
    // The mission type decides what the end of the path means: the target despawns, escapes, or
    // opens fire on the player.
    switch (type) {
        case GameDefine::MissionType::PrisonEscape:
            mover->events[last].AddListener([target] { if (Actor* a = target.Get()) a->OnTargetDespawn(); });
            break;
        case GameDefine::MissionType::Wanted:
            mover->events[last].AddListener([target] { if (Actor* a = target.Get()) a->OnTargetRunAway(); });
            break;
        case GameDefine::MissionType::MultiKill:
            mover->events[last].AddListener([target] { if (Actor* a = target.Get()) a->StartShootPlayer(); });
            break;
        default:
            // The second waypoint; a one-point path escapes at its only point rather than never.
            mover->events[std::min<size_t>(1, last)].AddListener([target] {
                if (Actor* a = target.Get()) a->OnTargetRunAway();
            });
            break;
    }
    mover->StartMove();
}

// Walks away without the confusion and the "OnRunAway" graph event of the running version. A
// target escapes at the last waypoint whatever the mission type, and the others walk out with no
// waypoint events.
void ActorMoveController::StartRunAway_Walk_NavMove() {
    if (!BeginRunAway()) return;
    Actor* actor = person.Get();
    engine::NavPathMover* mover = currentNavMove.Get();
    SetSpeed(walkSpeed);
    if (ActorAnimationController* anim = Anim()) anim->Play_Walk();
    if (!PutOnRunAwayPath(*mover)) return;
    mover->events.clear();
    if (actor->actorID == GameDefine::ActorID::Target) HookEscapeAtLast(*mover);
    mover->StartMove();
}

// Objects take their pace from here and not from walkSpeed, which is for persons: 1.5 for a drone,
// 2.5 for any other object.
float ActorMoveController::SplineWalkSpeed(GameDefine::ETCObjectType type) {
    return type == GameDefine::ETCObjectType::Drone ? 1.5f : 2.5f;
}

// The running pace of objects: 3.5 for a drone and 5 for the rest.
float ActorMoveController::SplineRunSpeed(GameDefine::ETCObjectType type) {
    return type == GameDefine::ETCObjectType::Drone ? 3.5f : 5.0f;
}

// Changes the pace without touching the path, the events or the actor's state. A person needs both
// a patrol path and an agent for this, an object only its spline mover; otherwise nothing happens.
void ActorMoveController::ChangeTo_Walk() {
    const Actor* actor = person.Get();
    if (!actor) return;
    if (patrolPath && Agent() && actor->hitObject == GameDefine::HitObject::Person) {
        if (ActorAnimationController* anim = Anim()) anim->Play_Walk();
        SetSpeed(walkSpeed);
    } else if (currentSplineMove && actor->hitObject == GameDefine::HitObject::Object) {
        currentSplineMove->ChangeSpeed(SplineWalkSpeed(actor->objectType));
    }
}

// The running counterpart of ChangeTo_Walk, under the same conditions. The spline methods also use
// it to set the pace of a start.
void ActorMoveController::ChangeTo_Run() {
    const Actor* actor = person.Get();
    if (!actor) return;
    if (patrolPath && Agent() && actor->hitObject == GameDefine::HitObject::Person) {
        if (ActorAnimationController* anim = Anim()) anim->Play_Run();
        SetSpeed(runSpeed);
    } else if (currentSplineMove && actor->hitObject == GameDefine::HitObject::Object) {
        currentSplineMove->ChangeSpeed(SplineRunSpeed(actor->objectType));
    }
}

void ActorMoveController::ChangeSpeed_SplineMove(float speed) {
    engine::SplineMover* spline = currentSplineMove.Get();
    // Asking for the speed it already has does not reach the mover.
    if (spline && spline->speed != speed) spline->ChangeSpeed(speed);
}

void ActorMoveController::Stop_SplineMove() {
    engine::SplineMover* spline = currentSplineMove.Get();
    // Only a mover with a movement is stopped and reported, so repeated calls make a single event.
    if (!spline || !spline->HasMovement()) return;
    spline->Stop();
    EmitMove("stop");
}

void ActorMoveController::Reset_SplineMove() {
    engine::SplineMover* spline = currentSplineMove.Get();
    if (spline && spline->HasMovement()) spline->ResetToStart();
}

void ActorMoveController::Pause_SplineMove() {
    engine::SplineMover* spline = currentSplineMove.Get();
    // A mover that is paused or has not started is left as it is.
    if (spline && spline->IsPlaying()) spline->Pause();
}

void ActorMoveController::Resume_SplineMove() {
    engine::SplineMover* spline = currentSplineMove.Get();
    // Picks up a paused movement only. One that is already playing is not touched, and one that
    // was never started needs a start method.
    if (spline && spline->HasMovement() && !spline->IsPlaying()) spline->Resume();
}

// Like Init_NavMove, this must come after SetPath, when the waypoints of the new path are known.
void ActorMoveController::Init_SplineMove() {
    if (engine::SplineMover* spline = currentSplineMove.Get()) BindWaypointEvents(spline->events, spline->waypoints.size());
}

// The common body of object patrols; pace is ChangeTo_Walk or ChangeTo_Run. An object that already
// has a movement keeps it, so a second patrol call does not send it back to the start.
void ActorMoveController::PatrolSplineMove(void (ActorMoveController::*pace)(), const char* how) {
    engine::SplineMover* spline = currentSplineMove.Get();
    const Actor* actor = person.Get();
    if (!spline || !actor || spline->HasMovement() || !patrolPath) return;
    if (actor->currentActorActionType == ActorActionType::Dead) return;
    GameUtils::Log(how);
    spline->moveToPath = true;
    if (!spline->SetPath(patrolPath.Get())) return;
    Init_SplineMove();
    (this->*pace)();
    // The pace is set just before this because OnEnable brought the spline mover to speed 0, and
    // the object would otherwise start without moving.
    spline->StartMove();
    EmitMove("patrol");
}

void ActorMoveController::StartPatrol_SplineMove() { PatrolSplineMove(&ActorMoveController::ChangeTo_Walk, "StartPatrol()"); }

void ActorMoveController::StartPatrol_Run_SplineMove() {
    PatrolSplineMove(&ActorMoveController::ChangeTo_Run, "StartPatrol_Run_SplineMove()");
}

// The gate for objects that run away. Unlike BeginRunAway it asks for neither a path nor a mover,
// so the actor enters the RunAway state and the event goes out even if nothing can move it. The
// callers check the mover themselves.
bool ActorMoveController::BeginSplineRunAway(const char* how) {
    Actor* actor = person.Get();
    if (!actor) return false;
    const ActorActionType state = actor->currentActorActionType;
    if (state == ActorActionType::RunAway || state == ActorActionType::Dead) return false;
    actor->SetPersonActionType(ActorActionType::RunAway);
    GameUtils::Log(how);
    if (ActorBoltLogic* logic = actor->actorBoltLogic.Get()) logic->CancelTimer();
    // A multi-kill target's way is to its firing spot, not away.
    const Mission_X* m = Mission_X::Instance();
    const bool toSpot = m && m->missionType == GameDefine::MissionType::MultiKill && actor->actorID == GameDefine::ActorID::Target;
    EmitMove(toSpot ? "to_spot" : "run_away");
    return true;
}


// Sends an object along its way out at running pace, with the escape at the last waypoint and no
// confusion delay for targets.
void ActorMoveController::StartRunAway_SplineMove() {
    if (!BeginSplineRunAway("StartRunAway_SplineMove()")) return;
    engine::SplineMover* spline = currentSplineMove.Get();
    if (!spline) return;
    spline->moveToPath = true;
    // When the way out is the patrol path and it is loaded, the object just goes faster. Its
    // waypoint events stay as the patrol bound them.
    if (patrolPath && patrolPath == runAwayPath && spline->pathContainer) {
        ChangeTo_Run();
        return;
    }
    // Without a way out the object stops where it is.
    if (!spline->SetPath(runAwayPath.Get())) return;
    ChangeTo_Run();
    // Placed after SetPath so that the escape lands on the last waypoint of the new path.
    HookEscapeAtLast(*spline);
    GameUtils::Log("waypoints.Length : " + std::to_string(spline->waypoints.size()));
    spline->StartMove();
}

// The walking version differs when both paths are the same: it still replaces the events with the
// escape and calls StartMove again, where the running version only changes the pace.
void ActorMoveController::StartRunAway_Walk_SplineMove() {
    if (!BeginSplineRunAway("StartRunAway_SplineMove()")) return;
    engine::SplineMover* spline = currentSplineMove.Get();
    if (!spline) return;
    if (patrolPath && patrolPath == runAwayPath) {
        spline->moveToPath = true;
        ChangeTo_Walk();
        // A path that is already loaded is not set a second time.
        if (!spline->pathContainer && !spline->SetPath(runAwayPath.Get())) return;
    } else {
        ChangeTo_Walk();
        spline->moveToPath = true;
        if (!spline->SetPath(runAwayPath.Get())) return;
    }
    HookEscapeAtLast(*spline);
    spline->StartMove();
}

// Writes to the agent alone and does nothing without one. currentSpeed does not follow until
// GetSpeed is called.
void ActorMoveController::SetSpeed(float setSpeed) {
    // The agent applies its object's local clock itself, so slow motion reaches it either way.
    if (engine::NavMeshAgent* agent = Agent()) agent->speed = setSpeed;
}

// Refreshes currentSpeed from the agent on the way. Without an agent the result is 0, and the
// speed of a spline mover is not looked at.
float ActorMoveController::GetSpeed() {
    const engine::NavMeshAgent* agent = Agent();
    currentSpeed = agent ? agent->speed : 0.0f;
    return currentSpeed;
}

// Finds the agent on first use and remembers it. A failed search is not remembered, so an agent
// added later is still found.
engine::NavMeshAgent* ActorMoveController::Agent() const {
    if (engine::NavMeshAgent* agent = agent_.Get()) return agent;
    agent_ = GetComponent<engine::NavMeshAgent>();
    return agent_.Get();
}

// Null when there is no actor or it has no animation controller, so each caller tests the result
// and moves the actor without animation if need be.
ActorAnimationController* ActorMoveController::Anim() const {
    const Actor* actor = person.Get();
    return actor ? actor->actorAnimationController.Get() : nullptr;
}

// Reports a move to the event log and returns early when nobody listens, which saves building the
// text.
void ActorMoveController::EmitMove(const char* move) const {
    if (!engine::EventLog::Heard()) return;
    const std::string m = move;
    // A name outside the three listed, such as "to_spot", reads as " moves".
    const char* shown = m == "patrol" ? " patrols" : m == "run_away" ? " runs away" : m == "stop" ? " stops" : " moves";
    const Actor* actor = person.Get();
    // A death stops the movers: "is dead" already says it.
    const bool deadStop = m == "stop" && actor && !actor->isLive;
    // A stop caused by death is still sent with its fields, but with empty text. Without an actor
    // the object's own name takes the place of the noun.
    engine::EventLog::Emit("actor_move", {{"actor", Name()}, {"move", m}},
                           deadStop ? std::string() : (actor ? actor->PlayerNoun(true) : Name()) + shown);
}
