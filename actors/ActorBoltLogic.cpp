/*
 * Drives an armed actor's attack on the player, with smaller operations beside it for pausing a
 * walk, turning, explosions and shot effects. An attack passes through LookAtPlayer and
 * TurnAndAim; when the turn completes, a callback starts the next delayed step, and each step
 * first checks that the component still exists. The tween fields, `timer` and effectBulletShot
 * remember what is under way so that the stop operations, StopPending and OnDead can reach it. The
 * HUD's list of watchers is filled on noticing the player and emptied by OnDead.
 */
#include "actors/ActorBoltLogic.h"

#include <algorithm>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "actors/Actor.h"
#include "actors/ActorAnimationController.h"
#include "actors/ActorEffects.h"
#include "actors/ActorMoveController.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/sound/GameSoundManager.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Solvers.h"
#include "engine/data/Format.h"
#include "engine/graph/FlowGraph.h"
#include "engine/graph/GraphOperations.h"
#include "engine/graph/SceneGraph.h"
#include "engine/log/EventLog.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavPathMover.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/time/Timers.h"
#include "mission/ControlUI.h"
#include "mission/GamePlayDataManager.h"
#include "mission/MissionFlow_End.h"
#include "mission/Mission_X.h"
#include "player/LimbSolver.h"
#include "player/Player.h"

// The quoted names are what scene graphs call, so a changed string breaks the graphs that use it.
// LookAtPlayerToIK is wrapped in a lambda that drops the tween it returns.
ENGINE_REGISTER_COMPONENT(ActorBoltLogic)

ENGINE_GRAPH_OPERATION(ActorBoltLogic, "StartFindPlayer", &ActorBoltLogic::StartFindPlayer)
ENGINE_GRAPH_OPERATION(ActorBoltLogic, "StartFindPlayerByEuler", &ActorBoltLogic::StartFindPlayerByEuler)
ENGINE_GRAPH_OPERATION(ActorBoltLogic, "LookAroundSniperTarget", &ActorBoltLogic::LookAroundSniperTarget)
ENGINE_GRAPH_OPERATION(ActorBoltLogic, "ShootPlayer", &ActorBoltLogic::ShootPlayer)
ENGINE_GRAPH_OPERATION(ActorBoltLogic, "ShootPlayerWithNoDamages", &ActorBoltLogic::ShootPlayerWithNoDamages)
ENGINE_GRAPH_OPERATION(ActorBoltLogic, "ShootPlayerDelay", &ActorBoltLogic::ShootPlayerDelay)
ENGINE_GRAPH_OPERATION(ActorBoltLogic, "ShootHostage", &ActorBoltLogic::ShootHostage)
ENGINE_GRAPH_OPERATION(ActorBoltLogic, "LookAtPlayerToIK", [](ActorBoltLogic& self) { self.LookAtPlayerToIK(); })
ENGINE_GRAPH_OPERATION(ActorBoltLogic, "LookAtTargetTransform", &ActorBoltLogic::LookAtTargetTransform)
ENGINE_GRAPH_OPERATION(ActorBoltLogic, "Rotation", &ActorBoltLogic::Rotation)
ENGINE_GRAPH_OPERATION(ActorBoltLogic, "Test_Rotation", &ActorBoltLogic::Test_Rotation)
ENGINE_GRAPH_OPERATION(ActorBoltLogic, "CanPatrol", &ActorBoltLogic::CanPatrol)
ENGINE_GRAPH_OPERATION(ActorBoltLogic, "StopNavMove", &ActorBoltLogic::StopNavMove)
ENGINE_GRAPH_OPERATION(ActorBoltLogic, "MovePause", &ActorBoltLogic::MovePause)
ENGINE_GRAPH_OPERATION(ActorBoltLogic, "MovePauseWithAnimation", &ActorBoltLogic::MovePauseWithAnimation)
ENGINE_GRAPH_OPERATION(ActorBoltLogic, "CancelTimer", &ActorBoltLogic::CancelTimer)
ENGINE_GRAPH_OPERATION(ActorBoltLogic, "EnableGunPointIK", &ActorBoltLogic::EnableGunPointIK)
ENGINE_GRAPH_OPERATION(ActorBoltLogic, "DisableGunPointIK", &ActorBoltLogic::DisableGunPointIK)
ENGINE_GRAPH_OPERATION(ActorBoltLogic, "EnableCCDIK", &ActorBoltLogic::EnableCCDIK)
ENGINE_GRAPH_OPERATION(ActorBoltLogic, "DisableCCDIK", &ActorBoltLogic::DisableCCDIK)
ENGINE_GRAPH_OPERATION(ActorBoltLogic, "Play_ScreamSound", &ActorBoltLogic::Play_ScreamSound)
ENGINE_GRAPH_OPERATION(ActorBoltLogic, "Bomb", &ActorBoltLogic::Bomb)
ENGINE_GRAPH_OPERATION(ActorBoltLogic, "BombBuilding", &ActorBoltLogic::BombBuilding)
ENGINE_GRAPH_OPERATION(ActorBoltLogic, "PlayEffectBulletShot", &ActorBoltLogic::PlayEffectBulletShot)
ENGINE_GRAPH_OPERATION(ActorBoltLogic, "PlayEffectAttackingPlayer", &ActorBoltLogic::PlayEffectAttackingPlayer)
ENGINE_GRAPH_OPERATION(ActorBoltLogic, "StopEffectBulletShot", &ActorBoltLogic::StopEffectBulletShot)
ENGINE_GRAPH_OPERATION(ActorBoltLogic, "StopEffectAttackingPlayer", &ActorBoltLogic::StopEffectAttackingPlayer)
ENGINE_GRAPH_OPERATION(ActorBoltLogic, "OnDead", &ActorBoltLogic::OnDead)

using GameDefine::ActorActionType;
using GameDefine::GunType;
using Danger = ControlUI::DangerNoticeType;

namespace {
constexpr float kAimedToFirstShot = 1.0f;  // seconds, real time
constexpr float kAimedToHarmlessEffect = 0.5f;
// Divided by the squared distance, so the raise fades quickly: 600 / 100 is 6 units at distance
// 10, 600 / 400 is 1.5 at distance 20.
constexpr float kAimRaise = 600.0f;  // over the squared distance to the player

// Null without a mission or without its HUD. It is looked up afresh at each use, because delayed
// callbacks may run long after they were set up.
ControlUI* Hud() {
    Mission_X* mission = Mission_X::Instance();
    return mission ? mission->controlUI.Get() : nullptr;
}

engine::Transform* PlayerTransform() {
    Mission_X* mission = Mission_X::Instance();
    Player* player = mission ? mission->player.Get() : nullptr;
    return player ? &player->GetTransform() : nullptr;
}

MissionFlow_End* EndRules() {
    Mission_X* mission = Mission_X::Instance();
    engine::GameObject* end = mission ? mission->B_MissionFlows_End.Get() : nullptr;
    return end ? end->GetComponent<MissionFlow_End>() : nullptr;
}

// A non-null result proves that the actor and its move controller exist too; StopNavMove relies on
// that.
engine::NavPathMover* PathMover(const Actor* actor) {
    const ActorMoveController* move = actor ? actor->actorMoveController.Get() : nullptr;
    return move ? move->currentNavMove.Get() : nullptr;
}

// Turns keep the actor upright: its local pitch stays 0.
void ZeroPitch(engine::Transform& t) {
    // Yaw and roll are kept. It runs on each tween update because a turn towards a higher or lower
    // point would otherwise tilt the whole body.
    glm::vec3 e = t.LocalEulerAngles();
    e.x = 0.0f;
    t.SetLocalEulerAngles(e);
}

// Where `effect` takes the pose of `at`.
void PlaceAt(engine::GameObject* effect, const engine::Transform& at) {
    engine::Transform& t = effect->GetTransform();
    // Unparenting first keeps the effect from following, or being switched off with, whatever it
    // hung on. Scale is not touched, so callers set their own afterwards.
    t.SetParent(nullptr);
    t.SetPosition(at.Position());
    t.SetRotation(at.Rotation());
}
}  // namespace

void ActorBoltLogic::Describe(engine::FieldSet<ActorBoltLogic>& f) {
    f.Field("person", &ActorBoltLogic::person, engine::kSetByGame)
        .Field("distance", &ActorBoltLogic::distance)
        .Field("lookAroundTime", &ActorBoltLogic::lookAroundTime)
        .Field("findPlayerTime", &ActorBoltLogic::findPlayerTime)
        .Field("shootPlayerTime", &ActorBoltLogic::shootPlayerTime)
        .Field("isStartFindPlayer", &ActorBoltLogic::isStartFindPlayer)
        .Field("findPlayerEuler", &ActorBoltLogic::findPlayerEuler)
        .Field("gunPoint", &ActorBoltLogic::gunPoint, engine::kOptional)
        .Field("lookAroundSniperTarget_Position_A", &ActorBoltLogic::lookAroundSniperTarget_Position_A, engine::kOptional)
        .Field("lookAroundSniperTarget_Position_B", &ActorBoltLogic::lookAroundSniperTarget_Position_B, engine::kOptional)
        .Field("lookAtPlayerToIK_Time", &ActorBoltLogic::lookAtPlayerToIK_Time)
        .Field("bombChecker", &ActorBoltLogic::bombChecker);
}

void ActorBoltLogic::Awake() {
    // An actor assigned beforehand is kept; otherwise the one on this same object is used.
    if (!person) person = GetComponent<Actor>();
}

void ActorBoltLogic::OnDisable() { StopPending(); }

void ActorBoltLogic::OnDestroy() { StopPending(); }

// An actor switched off (a bomb, a body back in its pool) or destroyed keeps nothing pending: its
// game-time timers go with the component's handles, its tweens are killed here.
void ActorBoltLogic::StopPending() {
    lookAroundSniperTargetTweener.Kill();
    waitForAimIKTween.Kill();
    waitForTimeTween.Kill();
    timer = engine::Disposable();
}

void ActorBoltLogic::StartTimer(float sec, std::function<void()> fire) {
    // `timer` is the latest; an earlier one still fires, and every one ends with the component's handles.
    const auto handle = std::make_shared<engine::Disposable>(engine::Timers::After(sec, std::move(fire)));
    timer = engine::Disposable::Sharing(handle);
    Disposables() += engine::Disposable::Sharing(handle);
}

// A missing actor counts as dead, so every operation guarded by this also does nothing when
// `person` is not set.
bool ActorBoltLogic::IsDead() const {
    const Actor* a = person.Get();
    return !a || a->currentActorActionType == ActorActionType::Dead;
}

// Puts the actor's name on the HUD's list once, however often it is called, and shows the first
// danger level. OnDead takes the name off again and clears the notice when no name is left.
void ActorBoltLogic::WatchPlayer() {
    ControlUI* hud = Hud();
    if (!hud) return;
    const std::string& name = GetGameObject()->Name();
    auto& list = hud->personListLookPlayer;
    if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
    hud->SetDangerNotice(Danger::Level_1);
}

// Works once per arming, since the flag is spent here. With the default times and a time scale of
// 1, the first shot comes 2 + 0.2 + 1 = 3.2 s after noticing and the lethal one 10 s later, at
// 13.2 s.
void ActorBoltLogic::StartFindPlayer() {
    if (!isStartFindPlayer || IsDead()) return;
    GameUtils::Log("ActorBoltLogic / StartFindPlayer() / " + Name());
    // The gun point sweeps while the actor is still searching; ShootPlayer ends the sweep through
    // TurnAndAim.
    LookAroundSniperTarget(lookAroundTime);
    WatchPlayer();
    isStartFindPlayer = false;
    engine::Ref<ActorBoltLogic> self(this);
    waitForTimeTween = engine::Tweens::DelayedCall(findPlayerTime, [self] {
                           ActorBoltLogic* l = self.Get();
                           // The actor may have been destroyed or killed during the wait, so both
                           // are checked before the danger level rises.
                           if (!l || l->IsDead()) return;
                           if (ControlUI* hud = Hud()) hud->SetDangerNotice(Danger::Level_2);
                           l->ShootPlayer();
                       })
                           .SetUnscaled()
                           .SetLink(this);
}

// A variant of StartFindPlayer in which a slow turn of `findTime` seconds takes the place of the
// sweep and the fixed wait. The attack begins when that turn completes.
void ActorBoltLogic::StartFindPlayerByEuler(float euler, float findTime, float shootTime) {
    if (!isStartFindPlayer || IsDead()) return;
    // Overwrites the scene's value for good, so later ShootPlayer calls on this actor use it too.
    shootPlayerTime = shootTime;
    // The gun aim is off during the search turn; TurnAndAim switches it on again once the actor
    // faces the player.
    DisableGunPointIK();
    isStartFindPlayer = false;
    WatchPlayer();
    const engine::Transform* player = PlayerTransform();
    const glm::vec3 seen = player ? player->Position() : glm::vec3(0.0f);
    // The angle turns the player's world position about the vertical axis through the world
    // origin: a player at (0, 0, 10) with 90 degrees gives the point (10, 0, 0).
    const glm::vec3 point = glm::angleAxis(glm::radians(euler), glm::vec3(0, 1, 0)) * seen;
    engine::Transform* t = &GetTransform();
    engine::Ref<ActorBoltLogic> self(this);
    engine::Tweens::LookAt(*t, point, findTime).OnUpdate([t] { ZeroPitch(*t); }).OnComplete([self] {
        ActorBoltLogic* l = self.Get();
        if (!l || l->IsDead()) return;
        if (ControlUI* hud = Hud()) hud->SetDangerNotice(Danger::Level_2);
        l->ShootPlayer();
    });
}

// Swings the gun point from A to B and back without end, `time` being one way, so 1 s means 2 s
// there and back. If A, B or the gun point is missing, a sweep already running is left as it is.
void ActorBoltLogic::LookAroundSniperTarget(float time) {
    engine::Transform* a = lookAroundSniperTarget_Position_A.Get();
    engine::Transform* b = lookAroundSniperTarget_Position_B.Get();
    engine::Transform* point = gunPoint.Get();
    if (!a || !b || !point) return;
    // Two sweeps on the same gun point would fight over its position, so the old one ends before
    // the point is put back at A.
    lookAroundSniperTargetTweener.Kill();
    point->SetPosition(a->Position());
    // B's position is read once, here; moving B later does not change a running sweep.
    lookAroundSniperTargetTweener = engine::Tweens::Move(*point, b->Position(), time)
                                        .SetEase(engine::Ease::Linear)
                                        .SetLoops(-1, engine::LoopType::Yoyo);
}

void ActorBoltLogic::StopLookAround() {
    lookAroundSniperTargetTweener.Kill();
    DisableGunPointIK();
}

// The shared first half of every aimed operation. The body turns to `point` as given at the call,
// while the gun takes the position of `aimAt` when the turn ends, so a target that moved meanwhile
// is still aimed at.
engine::Tween ActorBoltLogic::TurnAndAim(const glm::vec3& point, engine::Transform* aimAt, std::function<void()> then) {
    // Neither the sweep nor an earlier aim may act on the gun while the body turns.
    StopLookAround();
    engine::Transform* t = &GetTransform();
    engine::Ref<ActorBoltLogic> self(this);
    // Held as a Ref because the target may be destroyed during the turn; the aim target then stays
    // where it is.
    engine::Ref<engine::Transform> aim(aimAt);
    auto turned = [self, aim, then = std::move(then)] {
        ActorBoltLogic* l = self.Get();
        if (!l) return;
        if (auto* controller = l->GetGameObject()->GetComponentInChildren<engine::AimController>(true)) {
            l->EnableGunPointIK();
            if (engine::Transform* target = controller->target.Get(); target && aim) target->SetPosition(aim->Position());
        }
        // Runs even when the actor has no aim controller, so such an actor still goes on to shoot.
        if (then) then();
    };
    return engine::Tweens::LookAt(*t, point, lookAtPlayerToIK_Time).OnUpdate([t] { ZeroPitch(*t); }).OnComplete(std::move(turned));
}

engine::Tween ActorBoltLogic::LookAtPlayer(std::function<void()> then) {
    GameUtils::Log("LookAtPlayerToIK()");
    engine::Transform* player = PlayerTransform();
    return TurnAndAim(player ? player->Position() : GetTransform().Position(), player, std::move(then));
}

engine::Tween ActorBoltLogic::LookAtPlayerToIK() { return LookAtPlayer(nullptr); }

void ActorBoltLogic::LookAtTargetTransform(engine::Transform* targetTransform) {
    GameUtils::Log("ActorBoltLogic LookAtTargetTransform : " + (targetTransform ? targetTransform->GetGameObject()->Name() : std::string("null")));
    // Unlike the turn to the player, a null target leaves everything alone, including a running
    // sweep and the current aim.
    if (!targetTransform) return;
    TurnAndAim(targetTransform->Position(), targetTransform, nullptr);
}

// Shows one shot from the actor to the player through the mission's end rules. It raises no event
// itself; ShootPlayer does that after its last shot.
void ActorBoltLogic::FireAtPlayer() {
    const Actor* a = person.Get();
    engine::Transform* player = PlayerTransform();
    MissionFlow_End* end = EndRules();
    if (!a || !player || !end) return;
    // An actor with no gun position fires from its own transform.
    engine::Transform* muzzle = a->gunPosition ? a->gunPosition.Get() : &a->GetTransform();
    end->SetFireEffect(muzzle, player);
}

// A chain of three waits: the turn, one second of aiming up to the first shot, then
// shootPlayerTime up to the lethal one. The turn runs on game time and the two delays on real
// time, so slow motion stretches only the turn.
void ActorBoltLogic::ShootPlayer() {
    if (IsDead()) return;
    GameUtils::Log("PersonBoltLogic / ShootPlayer()");
    engine::Ref<ActorBoltLogic> self(this);
    LookAtPlayer([self] {
        ActorBoltLogic* l = self.Get();
        if (!l) return;
        GameUtils::Log("PersonBoltLogic / LookAtPlayerToIK() onComplete");
        l->waitForAimIKTween = engine::Tweens::DelayedCall(kAimedToFirstShot, [self] {
                                   ActorBoltLogic* s = self.Get();
                                   // Checked again after each wait, so killing the shooter at this
                                   // stage prevents the first shot and with it the whole rest of
                                   // the chain.
                                   if (!s || s->IsDead()) return;
                                   s->FireAtPlayer();
                                   s->PlayEffectAttackingPlayer();
                                   // The field is free for reuse: when StartFindPlayer began the
                                   // chain, its own wait has already fired. OnDead kills this
                                   // tween, which is how a shooter killed in time spares the
                                   // player.
                                   s->waitForTimeTween = engine::Tweens::DelayedCall(s->shootPlayerTime, [self] {
                                                             ActorBoltLogic* k = self.Get();
                                                             if (!k || k->IsDead()) return;
                                                             k->FireAtPlayer();
                                                             // This event, not the shot before it, is what
                                                             // reports the player's death to the mission's end
                                                             // flow.
                                                             if (Actor* a = k->person.Get()) a->RaiseOnEndFlow("OnPlayerDead");
                                                         })
                                                             .SetUnscaled()
                                                             .SetLink(s);
                               })
                                   .SetUnscaled()
                                   .SetLink(l);
    });
}

// Shares the turn with ShootPlayer, but fires as soon as it ends, shows the effect half a second
// later and raises no end event.
void ActorBoltLogic::ShootPlayerWithNoDamages() {
    if (IsDead()) return;
    GameUtils::Log("PersonBoltLogic / ShootPlayerWithNoDamages()");
    engine::Ref<ActorBoltLogic> self(this);
    LookAtPlayer([self] {
        ActorBoltLogic* l = self.Get();
        if (!l) return;
        l->FireAtPlayer();
        l->waitForAimIKTween = engine::Tweens::DelayedCall(kAimedToHarmlessEffect, [self] {
                                   if (ActorBoltLogic* s = self.Get()) s->PlayEffectAttackingPlayer();
                               })
                                   .SetUnscaled()
                                   .SetLink(l);
    });
}

// Takes no look at the actor's state now; ShootPlayer does so when the timer fires, and does
// nothing if the actor died meanwhile.
void ActorBoltLogic::ShootPlayerDelay(float sec) {
    engine::Ref<ActorBoltLogic> self(this);
    StartTimer(sec, [self] {
        if (ActorBoltLogic* l = self.Get()) l->ShootPlayer();
    });
}

void ActorBoltLogic::ShootHostage(float sec) {
    engine::Ref<Actor> actor = person;
    // The player sees the gun on the hostage; the line says how long there is to stop it.
    if (Actor* a = actor.Get())
        engine::EventLog::Emit("hostage_threat", {{"actor", a->GetGameObject()->Name()}, {"seconds", sec}},
                               engine::Format("{0} holds a hostage at gunpoint and fires in {1} s",
                                              a->PlayerNoun(true), sec));
    // The delay is game time, so it stretches in slow motion. OnDead disposes `timer`, which calls
    // off the event while this is still the latest one.
    StartTimer(sec, [actor] {
        if (Actor* a = actor.Get()) a->RaiseOnEndFlow("OnGameOverTimer_KillCitizen");
    });
}

// The angle is added to the current local yaw, not a heading to reach: 90 over 2 s turns at a
// steady 45 degrees per second.
void ActorBoltLogic::Rotation(float time, float angle) {
    GameUtils::Log("Rotation() / " + std::to_string(time) + " / " + std::to_string(angle));
    engine::Tweens::LocalRotateBy(GetTransform(), glm::vec3(0.0f, angle, 0.0f), time).SetEase(engine::Ease::Linear);
}

void ActorBoltLogic::Test_Rotation() { Rotation(1.0f, 180.0f); }

// False for a dead, fleeing or missing actor; in every other state a patrol may go on.
bool ActorBoltLogic::CanPatrol() const {
    const Actor* a = person.Get();
    return a && a->currentActorActionType != ActorActionType::Dead && a->currentActorActionType != ActorActionType::RunAway;
}

void ActorBoltLogic::StopNavMove() {
    const Actor* a = person.Get();
    if (ActorAnimationController* anim = a ? a->actorAnimationController.Get() : nullptr) anim->Play_Idle();
    if (engine::NavPathMover* mover = PathMover(a)) {
        mover->Stop();
        // The actor was not checked on its own, but a mover is found only through an actor with a
        // move controller. An actor without a mover just goes idle and sends no "stop".
        a->actorMoveController->EmitMove("stop");
    }
}

// The mover receives the length of the pause itself; the timer here only brings back the walk pose
// after the same time, whatever the actor played before.
void ActorBoltLogic::MovePause(float sec) {
    GameUtils::Log("MovePause() / " + std::to_string(sec));
    const Actor* a = person.Get();
    if (engine::NavPathMover* mover = PathMover(a)) mover->Pause(sec);
    if (ActorAnimationController* anim = a ? a->actorAnimationController.Get() : nullptr) anim->Play_Idle();
    engine::Ref<Actor> actor = person;
    StartTimer(sec, [actor] {
        Actor* p = actor.Get();
        if (ActorAnimationController* anim = p ? p->actorAnimationController.Get() : nullptr) anim->Play_Walk();
    });
}

// Differs from MovePause in showing a chosen pose, in picking run or walk afterwards by the
// agent's speed, and in resuming the mover itself.
void ActorBoltLogic::MovePauseWithAnimation(float sec, const std::string& stringAnim) {
    GameUtils::Log("MovePauseWithAnimation() / " + std::to_string(sec));
    const Actor* a = person.Get();
    if (engine::NavPathMover* mover = PathMover(a)) mover->Pause(sec);
    if (ActorAnimationController* anim = a ? a->actorAnimationController.Get() : nullptr) anim->Play_AnimationByString(stringAnim);
    engine::Ref<Actor> actor = person;
    StartTimer(sec, [actor] {
        Actor* p = actor.Get();
        if (!p) return;
        const auto* agent = p->GetComponent<engine::NavMeshAgent>();
        // An actor without an agent counts as speed 0, which leads to the walk unless its run
        // speed is 0 as well.
        const float speed = agent ? agent->speed : 0.0f;
        GameUtils::Log("NavMesh Speed / " + std::to_string(speed));
        const ActorMoveController* move = p->actorMoveController.Get();
        if (ActorAnimationController* anim = p->actorAnimationController.Get()) {
            // The comparison is exact: with a run speed of 4, an agent at 4 runs on and one at 3.9
            // walks.
            if (move && speed == move->runSpeed) anim->Play_Run();
            else anim->Play_Walk();
        }
        if (engine::NavPathMover* mover = PathMover(p)) mover->Resume();
    });
}

// Reaches only the latest game-time timer. The attack chain's delays are tweens and keep running.
void ActorBoltLogic::CancelTimer() {
    engine::NavPathMover* mover = PathMover(person.Get());
    // A mover that is switched off is not resumed.
    if (mover && mover->IsActiveAndEnabled()) mover->Resume();
    timer.Dispose();
    timer = engine::Disposable();
    StopLookAround();
}

namespace {
// Acts on one solver found on the object or its children, and does nothing when there is none.
template <class Solver>
void SwitchSolver(engine::GameObject* go, bool on) {
    if (auto* solver = go->GetComponentInChildren<Solver>(true)) solver->SetEnabled(on);
}
}  // namespace

void ActorBoltLogic::EnableGunPointIK() {
    GameUtils::Log("EnableGunPointIK");
    // The aim solver decides for both parts: without one, the aim controller is not touched
    // either. DisableGunPointIK keeps the same rule, so the two switch together.
    if (!GetGameObject()->GetComponentInChildren<engine::AimSolver>(true)) return;
    SwitchSolver<engine::AimSolver>(GetGameObject(), true);
    SwitchSolver<engine::AimController>(GetGameObject(), true);
}

void ActorBoltLogic::DisableGunPointIK() {
    GameUtils::Log("DisableGunPointIK");
    if (!GetGameObject()->GetComponentInChildren<engine::AimSolver>(true)) return;
    SwitchSolver<engine::AimSolver>(GetGameObject(), false);
    SwitchSolver<engine::AimController>(GetGameObject(), false);
}

void ActorBoltLogic::EnableCCDIK() { SwitchSolver<LimbSolver>(GetGameObject(), true); }
void ActorBoltLogic::DisableCCDIK() { SwitchSolver<LimbSolver>(GetGameObject(), false); }

void ActorBoltLogic::Play_ScreamSound() {
    Mission_X* mission = Mission_X::Instance();
    const GamePlayDataManager* setup = mission ? mission->gamePlayDataManager.Get() : nullptr;
    // Only missions whose data include citizens have anyone to scream.
    if (!setup || !setup->haveCitizen) return;
    MainCore* core = MainCore::Instance();
    if (core && core->gameSoundManager) core->gameSoundManager->Play_RandomScreamSound();
}

// Shares bombChecker with BombBuilding, so an actor sets off one explosion in all, whichever is
// called first.
void ActorBoltLogic::Bomb() {
    if (bombChecker) return;
    GameUtils::Log("Bomb()");
    if (engine::GameObject* fx = ActorEffects::Spawn("VFX_TerrorExplosion")) {
        // The pose is taken before the actor is switched off, and the effect stands free of it, so
        // it stays visible afterwards.
        PlaceAt(fx, GetTransform());
        fx->GetTransform().SetLocalScale(glm::vec3(2.0f));
    }
    // This also leads to OnDisable, which ends the actor's pending timers and tweens.
    GetGameObject()->SetActive(false);
    if (Actor* a = person.Get()) a->RaiseOnEndFlow("OnKillCitizen");
    bombChecker = true;
}

// The actor stays active here. Without a building no effect is shown, but the event still goes out
// and the bomb counts as used.
void ActorBoltLogic::BombBuilding(engine::Transform* building) {
    if (bombChecker) return;
    GameUtils::Log("VFX_BuildingExplosion()");
    if (engine::GameObject* fx = building ? ActorEffects::Spawn("VFX_BuildingExplosion") : nullptr) {
        PlaceAt(fx, *building);
        fx->GetTransform().SetLocalScale(glm::vec3(15.0f));
    }
    if (Actor* a = person.Get()) a->RaiseOnEndFlow("OnKillCitizen");
    bombChecker = true;
}

// Agrees with BulletShotEffectName for the four guns named in the two methods; they part only in
// the default, where any other gun gets 001 here and 000 there.
const char* ActorBoltLogic::AttackingEffectName(GunType gun) {
    switch (gun) {
        case GunType::SniperRifle: return "VFX_NPCvsNPC_BulletShot000";
        case GunType::ShotGun: return "VFX_NPCvsNPC_BulletShot002";
        case GunType::Pistol: return "VFX_NPCvsNPC_BulletShot003";
        default: return "VFX_NPCvsNPC_BulletShot001";
    }
}

const char* ActorBoltLogic::BulletShotEffectName(GunType gun) {
    switch (gun) {
        case GunType::AssaultRifle: return "VFX_NPCvsNPC_BulletShot001";
        case GunType::ShotGun: return "VFX_NPCvsNPC_BulletShot002";
        case GunType::Pistol: return "VFX_NPCvsNPC_BulletShot003";
        default: return "VFX_NPCvsNPC_BulletShot000";
    }
}

void ActorBoltLogic::PlayEffectBulletShot(GunType gunType, engine::Transform* target, engine::Transform* gunPos) {
    if (!target || !gunPos) return;
    engine::GameObject* fx = ActorEffects::Spawn(BulletShotEffectName(gunType));
    if (!fx) return;
    effectBulletShot = &fx->GetTransform();
    // Turns the gun position itself, and it stays turned. This must come before PlaceAt, which
    // copies that rotation to the effect.
    gunPos->LookAt(target->Position());
    PlaceAt(fx, *gunPos);
}

glm::vec3 ActorBoltLogic::AttackAimPoint(const Actor& actor, const glm::vec3& playerPosition) {
    if (const engine::Transform* muzzle = actor.gunPosition.Get()) return muzzle->Position();
    const glm::vec3 at = actor.GetTransform().Position();
    const glm::vec3 d = at - playerPosition;
    const float squared = glm::dot(d, d);
    // A shooter on the player's own spot has no height to aim from; 600 / 0 would throw the marker away.
    if (squared <= 0.0f) return at;
    return at + glm::vec3(0.0f, kAimRaise / squared, 0.0f);
}

// Shows a shot arriving from the shooter's side. With the player at (0, 0, 0), the muzzle at (0,
// 0, 50) and a distance of 10, the effect stands at (0, 0, 10) and faces the player.
void ActorBoltLogic::PlayEffectAttackingPlayer() {
    engine::Transform* player = PlayerTransform();
    const Actor* a = person.Get();
    if (!player || !a) return;
    engine::GameObject* marker = engine::GameObject::Create("targetAttacking");
    engine::Transform& m = marker->GetTransform();
    m.SetParent(player, false);
    m.SetLocalPosition(glm::vec3(0.0f));
    m.SetLocalRotation(glm::quat(1, 0, 0, 0));
    m.SetLocalScale(glm::vec3(1.0f));
    // Facing the shooter first gives the direction for the step outwards; the second LookAt then
    // turns the marker back to the player.
    m.LookAt(AttackAimPoint(*a, player->Position()));
    m.SetPosition(m.Position() + m.Forward() * distance);
    m.LookAt(player->Position());
    if (IsDead()) return;
    engine::GameObject* fx = ActorEffects::Spawn(AttackingEffectName(a->haveGunType));
    if (!fx) return;
    effectBulletShot = &fx->GetTransform();
    PlaceAt(fx, m);
}

// Takes back the effect remembered last, whichever of the two play operations spawned it.
void ActorBoltLogic::StopEffectBulletShot() {
    if (engine::Transform* fx = effectBulletShot.Get()) ActorEffects::Return(fx->GetGameObject());
}

void ActorBoltLogic::StopEffectAttackingPlayer() {
    engine::Transform* fx = effectBulletShot.Get();
    if (fx && fx->GetGameObject()->ActiveSelf()) ActorEffects::Return(fx->GetGameObject());
    // Calls off a first shot, or a harmless shot's effect, that is still waiting. After the first
    // shot the lethal one waits in the other tween and is not stopped here.
    if (waitForAimIKTween.IsPlaying()) waitForAimIKTween.Kill();
}

// Does not set the Dead state itself. The aiming delay is not killed here either; its callbacks
// depend on IsDead to do nothing.
void ActorBoltLogic::OnDead() {
    Actor* a = person.Get();
    // The graphs hear of the death while they still run; they are stopped further down.
    if (a) a->RaiseOnActorGraphs("OnDead");
    else engine::Graphs::TriggerEvent(GetGameObject(), "OnDead");
    if (auto* animator = GetComponent<engine::Animator>()) animator->applyRootMotion = true;
    timer.Dispose();
    timer = engine::Disposable();
    DisableGunPointIK();
    StopLookAround();
    waitForTimeTween.Kill();
    // A graph that calls this itself has its waiting steps dropped here, not only when the death routine
    // switches the graph off.
    for (engine::SceneGraph* graph : GetComponents<engine::SceneGraph>()) graph->StopRuns();
    if (engine::FlowGraphController* graph = a ? a->flow.Get() : nullptr) graph->StopGraph();
    Mission_X* mission = Mission_X::Instance();
    // In this mission type the watchers' list and the danger notice are left as they are.
    if (mission && mission->missionType == GameDefine::MissionType::MultiKill) return;
    ControlUI* hud = Hud();
    if (!hud) return;
    GameUtils::Log("controlUI.gameObject.name " + Name());
    auto& list = hud->personListLookPlayer;
    list.erase(std::remove(list.begin(), list.end(), Name()), list.end());
    GameUtils::Log("controlUI.Count " + std::to_string(list.size()));
    // With two watchers, the first death leaves one name and the notice stays; the second empties
    // the list and clears it.
    if (list.empty()) hud->SetDangerNotice(Danger::None);
}
