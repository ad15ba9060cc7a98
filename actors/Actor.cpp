/*
 * Takes an actor from alive to dead and tells the mission about it. Awake gathers the sibling
 * components and picks one of two death routines; Dead runs that pick once. Both routines mark the
 * actor, raise its scene events, halt its movers, clean up its logic, and report to the end rules
 * and the wave manager. A fallen person is lowered by timer-driven steps that share one velocity,
 * floor distance and run count. Awake has to come before Dead, which does no more than set the
 * state while DeadAction is empty.
 */
#include "actors/Actor.h"

#include <cctype>
#include <memory>

#include "actors/ActorAction.h"
#include "actors/ActorAnimationController.h"
#include "actors/ActorBoltLogic.h"
#include "actors/ActorMoveController.h"
#include "actors/ActorMoveEvent.h"
#include "actors/GameWaveManager.h"
#include "actors/PlayerTargetWaypointMutator.h"
#include "core/GameUtils.h"
#include "engine/animation/Animator.h"
#include "engine/graph/FlowGraph.h"
#include "engine/graph/GraphOperations.h"
#include "engine/graph/SceneGraph.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavPathMover.h"
#include "engine/navigation/SplineMover.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/LocalClock.h"
#include "engine/time/Time.h"
#include "engine/time/Timers.h"
#include "mission/ControlUI.h"
#include "mission/MissionFlow_End.h"
#include "mission/Mission_X.h"
#include "player/KillGroupModeManager.h"

ENGINE_REGISTER_COMPONENT(Actor)

ENGINE_GRAPH_OPERATION(Actor, "Dead", &Actor::Dead)
ENGINE_GRAPH_OPERATION(Actor, "SetPersonActionType",
                       [](Actor& self, int type) { self.SetPersonActionType(static_cast<GameDefine::ActorActionType>(type)); })
ENGINE_GRAPH_OPERATION(Actor, "OnTargetRunAway", &Actor::OnTargetRunAway)
ENGINE_GRAPH_OPERATION(Actor, "OnTargetDespawn", &Actor::OnTargetDespawn)
ENGINE_GRAPH_OPERATION(Actor, "StartShootPlayer", &Actor::StartShootPlayer)
ENGINE_GRAPH_OPERATION(Actor, "Test", &Actor::Test)

namespace {
// FloorDistance starts its ray this far above the pivot, so a body resting exactly on the floor
// reads 0.1, not 0. With kOnFloor at 0.2, a pivot less than 0.1 above the floor therefore counts
// as landed.
constexpr float kFloorRise = 0.1f;
constexpr float kFloorRay = 1000.0f;
constexpr float kOnFloor = 0.2f;

std::string KindName(GameDefine::ActorID id) { return GameDefine::ToString(id); }

// Who a player sees fall or flee: the kind of person, not the scene object's name.
std::string NounFor(GameDefine::ActorID id, const std::string& name) {
    using A = GameDefine::ActorID;
    switch (id) {
        case A::Target: return "A target";
        case A::Citizen: return "A bystander";
        case A::BriefcaseMan: return "The briefcase carrier";
        case A::Police: return "A police officer";
        default: return name;
    }
}
}  // namespace

std::string Actor::PlayerNoun(bool capital) const {
    std::string noun = NounFor(actorID, Name());
    // Only the fixed nouns are lowered: "A target" becomes "a target", while a scene object's own
    // name keeps its spelling.
    if (!capital && noun != Name() && !noun.empty()) noun[0] = static_cast<char>(std::tolower(noun[0]));
    return noun;
}

bool engine::FieldCodec<ActorSceneEvent>::Read(const nlohmann::json& j, ActorSceneEvent& v, const RefResolver& refs,
                                               std::string& error) {
    if (!j.is_object()) return error = "expected {\"on\": ..., \"trigger\": ...}", false;
    const auto name = j.find("trigger");
    if (name == j.end() || !name->is_string() || name->get<std::string>().empty())
        return error = "a scene event needs a \"trigger\" name", false;
    v.eventName = name->get<std::string>();
    v.target.Reset();
    const auto on = j.find("on");
    // A missing "on", a null and "self" all mean the actor's own object; other values go to the
    // reference reader, whose failure becomes this one's. {"trigger": "Alarm"} therefore yields
    // onSelf true and an empty target.
    v.onSelf = on == j.end() || on->is_null() || *on == "self";
    if (v.onSelf) return true;
    return FieldCodec<engine::Ref<engine::GameObject>>::Read(*on, v.target, refs, error);
}

nlohmann::json engine::FieldCodec<ActorSceneEvent>::Write(const ActorSceneEvent& v, const RefWriter& refs) {
    nlohmann::json out = {{"trigger", v.eventName}};
    out["on"] = !v.onSelf ? FieldCodec<engine::Ref<engine::GameObject>>::Write(v.target, refs) : nlohmann::json("self");
    return out;
}

void ActorSceneEvent::Invoke(engine::GameObject* self) const {
    // A wired object that is gone gets nothing.
    if (engine::GameObject* on = Target(self)) engine::Graphs::TriggerEvent(on, eventName);
}

void Actor::Describe(engine::FieldSet<Actor>& f) {
    f.Field("actorID", &Actor::actorID)
        .Field("currentActorActionType", &Actor::currentActorActionType)
        .Field("actorEnergy", &Actor::actorEnergy, engine::kSetByGame)
        .Field("isLive", &Actor::isLive)
        .Field("onDeadEvents", &Actor::onDeadEvents)
        .Field("actorHitCheck", &Actor::actorHitCheck, engine::kSetByGame)
        .Field("hitObject", &Actor::hitObject)
        .Field("objectType", &Actor::objectType)
        .Field("haveGunType", &Actor::haveGunType)
        .Field("gunPosition", &Actor::gunPosition, engine::kOptional)
        .Field("currentActorActionType_AfterDead", &Actor::currentActorActionType_AfterDead)
        .Field("flow", &Actor::flow, engine::kSetByGame);
}

void Actor::Awake() {
    // 1. The siblings on the actor's own object (a template may also set them).
    if (!actorEnergy) actorEnergy = GetComponent<ActorEnergy>();
    if (!actorHitCheck) actorHitCheck = GetComponent<ActorHitCheck>();
    if (!actorHitCheck) actorHitCheck = GetComponentInChildren<ActorHitCheck>(true);
    if (!flow) flow = GetComponent<engine::FlowGraphController>();
    if (!actorBoltLogic) actorBoltLogic = GetComponent<ActorBoltLogic>();
    if (!actorAction) actorAction = GetComponent<ActorAction>();
    if (!actorAnimationController) actorAnimationController = GetComponent<ActorAnimationController>();
    if (!actorMoveController) actorMoveController = GetComponent<ActorMoveController>();
    if (!actorMoveEvent) actorMoveEvent = GetComponent<ActorMoveEvent>();
    // 2. The hit zones and bones below carry the actor's tag, so a ray's hit tells whose it is.
    GameUtils::SetTagRecursively(GetGameObject(), GetGameObject()->Tag());
    // 3. Movement comes from the movers, never from the clips.
    if (auto* animator = GetComponent<engine::Animator>()) animator->applyRootMotion = false;
    // 4.
    Actor* self = this;
    // The choice is made once, so a later change of hitObject does not switch the routine. The
    // lambda keeps a bare pointer, which holds as long as it stays in this actor's own member.
    if (hitObject == GameDefine::HitObject::Person) DeadAction = [self] { self->Dead_Person(); };
    else DeadAction = [self] { self->Dead_ETCObject(); };
}

void Actor::OnDisable() { DisposePlayerDeadTimer(); }

void Actor::OnDestroy() {
    DisposePlayerDeadTimer();
    // OnDisable cancels the player-dead timer only; the fall's countdown and runs are cancelled
    // here.
    fallingHandles_.Dispose();
}

void Actor::Dead() {
    // The state is set before the routine runs, so a death event that calls Dead again returns
    // here. The guard reads the action state and not isLive: an actor already put into Dead
    // through SetPersonActionType gets no death routine.
    if (currentActorActionType == GameDefine::ActorActionType::Dead) return;
    currentActorActionType = GameDefine::ActorActionType::Dead;
    if (DeadAction) DeadAction();
}

void Actor::RaiseOnActorGraphs(const std::string& eventName) {
    engine::Graphs::TriggerEvent(GetGameObject(), eventName);
    if (engine::FlowGraphController* graph = flow.Get()) graph->SendEvent(eventName);
}

void Actor::RaiseOnEndFlow(const std::string& eventName) {
    Mission_X* mission = Mission_X::Instance();
    engine::GameObject* end = mission ? mission->B_MissionFlows_End.Get() : nullptr;
    if (!end) {
        engine::Log::Warn("Actor '" + Name() + "': no end-flow object for '" + eventName + "'");
        return;
    }
    engine::Graphs::TriggerEvent(end, eventName);
}

void Actor::CheckAllKill() {
    Mission_X* mission = Mission_X::Instance();
    engine::GameObject* end = mission ? mission->B_MissionFlows_End.Get() : nullptr;
    if (!end) {
        engine::Log::Warn("Actor '" + Name() + "': no end-flow object to ask for the mission's success");
        return;
    }
    if (MissionFlow_End* rules = end->GetComponent<MissionFlow_End>()) rules->CheckAllKill();
    else engine::Log::Warn("Actor '" + Name() + "': the end-flow object has no end rules");
}

void Actor::ReportWaveDeath() {
    Mission_X* mission = Mission_X::Instance();
    if (GameWaveManager* waves = mission ? mission->gameWaveManager.Get() : nullptr)
        waves->CheckWaveFinishCondition(GetGameObject());
}

void Actor::MarkDead(const std::string& how) {
    // The flag drops before the events go out, so a listener that reads isLive already sees a dead
    // actor.
    isLive = false;
    GameUtils::Log(Name() + " is Dead");
    engine::EventLog::Emit("actor_dead", {{"actor", Name()}, {"kind", KindName(actorID)}},
                           PlayerNoun(true) + " is " + how);
    for (const ActorSceneEvent& e : onDeadEvents) e.Invoke(GetGameObject());
}

void Actor::StopMovers(bool switchOff) {
    if (const ActorMoveController* move = actorMoveController.Get()) move->EmitMove("stop");
    auto* agent = GetComponent<engine::NavMeshAgent>();
    // The path mover is stopped only inside this branch: an actor whose agent is missing or
    // already off keeps its mover as it is. Dead_ETCObject has a second way to it, through an
    // active spline.
    if (agent && agent->IsActiveAndEnabled()) {
        agent->speed = 0.0f;
        agent->isStopped = true;
        if (switchOff) agent->SetEnabled(false);
        StopPathMover(switchOff);
    }
}

void Actor::StopPathMover(bool switchOff) {
    if (auto* mover = GetComponent<engine::NavPathMover>()) {
        mover->Stop();
        if (switchOff) mover->SetEnabled(false);
    }
}

void Actor::CleanUpLogic() {
    if (ActorBoltLogic* logic = actorBoltLogic.Get()) {
        logic->OnDead();
        logic->StopEffectBulletShot();
        logic->StopEffectAttackingPlayer();
    }
    // Its visual-script graph stops, so a pending wait of it never fires.
    for (engine::SceneGraph* graph : GetComponents<engine::SceneGraph>()) graph->SetEnabled(false);
}

void Actor::ReportDeathToEndRules() {
    // The three bystander kinds share one event name, so the end flow cannot tell them apart by
    // it. A map object reports nothing, and with no default case a kind not listed here would be
    // silent too.
    switch (actorID) {
        case GameDefine::ActorID::Target: CheckAllKill(); break;
        case GameDefine::ActorID::Citizen:
        case GameDefine::ActorID::BriefcaseMan:
        case GameDefine::ActorID::Police: RaiseOnEndFlow("OnKillCitizen"); break;
        case GameDefine::ActorID::MapObject: break;
    }
}

// The order counts: listeners hear of the death before the movers are halted, the fall starts only
// after StopMovers has switched an active agent off, and the wave manager is told last, after the
// end rules.
void Actor::Dead_Person() {
    MarkDead("dead");
    // After-death None leaves the agent on, only stopped; Freeze and Fallen switch it and the mover off.
    StopMovers(currentActorActionType_AfterDead != GameDefine::ActorActionType_AfterDead::None);
    CleanUpLogic();
    ReportDeathToEndRules();
    Mission_X* mission = Mission_X::Instance();
    const GameDefine::MissionType type = mission ? mission->missionType : GameDefine::MissionType::None;
    // The prison-escape body goes back to the first wave's pool.
    if (type == GameDefine::MissionType::PrisonEscape) {
        engine::Ref<Actor> self(this);
        Disposables() += engine::Timers::After(2.0, [self] {
            if (Actor* a = self.Get()) a->OnTargetDespawn();
        });
    }
    // A dead shooter's countdown must not go on to raise OnPlayerDead.
    if (type == GameDefine::MissionType::MultiKill) DisposePlayerDeadTimer();
    if (currentActorActionType_AfterDead == GameDefine::ActorActionType_AfterDead::Fallen) FallingStart();
    ReportWaveDeath();
}

// Objects take no notice of the after-death setting and always ask StopMovers to switch off. The
// object's own spline mover is halted separately, because StopMovers does not touch that component
// itself.
void Actor::Dead_ETCObject() {
    MarkDead("destroyed");
    StopMovers(true);
    auto* spline = GetComponent<engine::SplineMover>();
    if (spline && spline->IsActiveAndEnabled()) {
        spline->ChangeSpeed(0.0f);
        spline->Stop();
        spline->SetEnabled(false);
        StopPathMover(true);
    }
    CleanUpLogic();
    // A shot-down glider falls.
    if (objectType == GameDefine::ETCObjectType::HangGlider) {
        // Releasing the body to physics takes the place of the stepped fall that persons use; a
        // kinematic body would ignore gravity.
        if (auto* body = GetComponent<engine::Rigidbody>()) {
            body->isKinematic = false;
            body->useGravity = true;
        }
    }
    // A target may be driven by the spline its move controller currently holds, which need not be
    // the SplineMover found on the object above, so that one is stopped as well.
    if (actorID == GameDefine::ActorID::Target)
        if (ActorMoveController* move = actorMoveController.Get())
            if (engine::SplineMover* current = move->currentSplineMove.Get()) current->Stop();
    ReportDeathToEndRules();
    ReportWaveDeath();
}

void Actor::OnTargetRunAway() {
    GameUtils::Log("OnTargetRunAway()");
    engine::EventLog::Emit("target_run_away", {{"actor", Name()}}, PlayerNoun(true) + " escapes");
    RaiseOnEndFlow("OnTargetRunAway");
}

void Actor::OnTargetDespawn() {
    GameUtils::Log("OnTargetDespawn()");
    GameWaveManager::DespawnToPool(*this);
}

void Actor::StartShootPlayer() {
    GameUtils::Log("Person / StartShootPlayer()");
    if (currentActorActionType == GameDefine::ActorActionType::Dead) return;
    if (ActorAnimationController* anim = actorAnimationController.Get()) anim->Play_StandShoot();
    if (ActorBoltLogic* logic = actorBoltLogic.Get()) logic->ShootPlayerWithNoDamages();
    // A second start replaces the handle only: the earlier timer still fires (it goes with the actor's
    // handles when the actor is switched off or destroyed), and only the latest clears the handle.
    engine::Ref<Actor> self(this);
    // One timer has two holders: playerDeadTimer lets a death or switch-off cancel it early, and
    // Disposables ties it to the actor's lifetime. Sharing the handle means that disposing through
    // either ends the same timer.
    const auto handle = std::make_shared<engine::Disposable>(
        engine::Timers::After(PlayerTargetWaypointMutator::CurrentShootTime(), [self] {
            Actor* a = self.Get();
            Mission_X* mission = Mission_X::Instance();
            if (!a || !mission) return;
            // The handle still pending is a later timer's.
            if (!a->playerDeadTimer.Pending()) a->playerDeadTimer = engine::Disposable();
            const auto state = mission->currentGamePlayState;
            if (state == GameDefine::GamePlayState::Success || state == GameDefine::GamePlayState::Fail) return;
            a->RaiseOnEndFlow("OnPlayerDead");
        }));
    playerDeadTimer = engine::Disposable::Sharing(handle);
    Disposables() += engine::Disposable::Sharing(handle);
    // The kill rule holds the danger notice at Level_2 while a shooter's timer is pending; a mission
    // without that rule still shows the warning, once.
    if (KillGroupModeManager* rule = KillGroupModeManager::Instance()) rule->AddPlayerDeadTimer(this);
    else if (Mission_X* m = Mission_X::Instance())
        if (ControlUI* hud = m->controlUI.Get()) hud->SetDangerNotice(ControlUI::DangerNoticeType::Level_2);
}

void Actor::DisposePlayerDeadTimer() {
    // An expired or empty handle returns here, so OnDisable followed by OnDestroy reports to the
    // kill rule once. The rule is told while the timer is still live, before Dispose.
    if (!playerDeadTimer.IsLive()) return;
    GameUtils::Log("Person / DisposePlayerDeadTimer()");
    if (KillGroupModeManager* rule = KillGroupModeManager::Instance()) rule->RemovePlayerDeadTimer(this);
    playerDeadTimer.Dispose();
    playerDeadTimer = engine::Disposable();
}

void Actor::Test() {
    const glm::vec3 p = gunPosition ? gunPosition->Position() : glm::vec3(0.0f);
    GameUtils::Log("gunPosition1 : (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")");
}

// Casts down from slightly above the pivot and keeps the nearest hit by comparing them all, so the
// order of the hits does not matter. The result includes the 0.1 rise: a pivot 1.5 above the
// ground gives 1.6. With nothing below it returns 0, which the fall reads as landed, so a body
// over a void is left where it is.
float Actor::FloorDistance() const {
    const glm::vec3 origin = GetTransform().Position() + glm::vec3(0.0f, kFloorRise, 0.0f);
    // The body's own colliders are not its floor.
    float best = 0;
    bool found = false;
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(origin, glm::vec3(0.0f, -1.0f, 0.0f), kFloorRay)) {
        engine::GameObject* go = hit.GetGameObject();
        // The test is against this actor alone; another actor's body underneath does count as
        // floor.
        if (!go || go->GetComponentInParent<Actor>(true) == this) continue;
        if (!found || hit.distance < best) best = hit.distance;
        found = true;
    }
    return found ? best : 0.0f;
}

// Tests the height at about 0, 1, 2 and 3 seconds and starts a run at each test that finds the
// body above the floor. A body whose ground disappears shortly after the death is thus caught as
// well as one already in the air.
void Actor::FallingStart() {
    floorDistance_ = FloorDistance();
    // A countdown of 3: ticks at once and every second (3, 2, 1, 0), then ends.
    auto ticks = std::make_shared<int>(0);
    auto countdown = std::make_shared<engine::Disposable>();
    engine::Ref<Actor> self(this);
    auto tick = [self, ticks, countdown] {
        Actor* a = self.Get();
        if (!a) return;
        a->floorDistance_ = a->FloorDistance();
        if (a->floorDistance_ > kOnFloor) a->StartFallingRun();
        if (++*ticks == 4) {
            countdown->Dispose();
            // The countdown's end tests once more.
            a->floorDistance_ = a->FloorDistance();
            if (a->floorDistance_ > kOnFloor) a->StartFallingRun();
        }
    };
    *countdown = engine::Timers::Interval(1.0, tick, false);
    tick();
    if (countdown->IsLive()) fallingHandles_ += engine::Disposable([countdown] { countdown->Dispose(); });
}

void Actor::StartFallingRun() {
    auto run = std::make_shared<engine::Disposable>();
    engine::Ref<Actor> self(this);
    *run = engine::Timers::Interval(0.01, [self, run] {
        if (Actor* a = self.Get()) a->StepFallingRun(run);
    });
    ++fallingRuns_;
    // FallingTimer is replaced by each new run and refers to the newest; fallingHandles_ gathers
    // them all for OnDestroy.
    FallingTimer = engine::Disposable([run] { run->Dispose(); });
    fallingHandles_ += engine::Disposable([run] { run->Dispose(); });
}

// One step adds gravity to the shared velocity and then moves by it. With gravity -10 and dt 0.02,
// the first step gives -0.2 and lowers the body by 0.004, the second -0.4 and 0.008. When several
// runs are live, each takes such steps on the same velocity; a run that finds the distance already
// below 0.2 skips the move and goes straight to its end.
void Actor::StepFallingRun(const std::shared_ptr<engine::Disposable>& run) {
    // Runs started by several ticks share the velocity and end on the same frame.
    if (floorDistance_ >= kOnFloor) {
        const float dt = engine::Time::DeltaTime() * engine::LocalClock::ScaleFor(GetGameObject());
        velocity += engine::Physics::Gravity() * 1.0f * dt;
        engine::Transform& t = GetTransform();
        // Only the height changes; sideways parts of the velocity are not applied.
        t.SetPosition(t.Position() + glm::vec3(0.0f, velocity.y * dt, 0.0f));
        floorDistance_ = FloorDistance();
        GameUtils::Log("FallingStart3 : " + std::to_string(floorDistance_));
        if (floorDistance_ >= kOnFloor) return;
    }
    run->Dispose();
    // Only the last run to end resets the velocity and wakes the agent; an earlier one would take
    // the speed away from runs still falling.
    if (--fallingRuns_ > 0) return;
    fallingRuns_ = 0;
    GameUtils::Log("FallingStart4 : OnComplete");
    velocity = glm::vec3(0.0f);
    // The body lies on the floor: its agent comes back, standing still.
    if (auto* agent = GetComponent<engine::NavMeshAgent>(); agent && !agent->Enabled()) {
        agent->speed = 0.0f;
        agent->isStopped = true;
        agent->SetEnabled(true);
    }
}
