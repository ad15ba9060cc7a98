/*
 * Applies one reaction to a whole list of actors, for the most part after a short delay in game
 * time. Such a public call captures its arguments and a weak reference to the manager and starts a
 * timer; when the timer fires, a private method walks personList and acts on the actors as they
 * are at that moment. StartPatrol is the exception and acts at once. The first run-away in a
 * mission with civilians also sets peopleRunAway, which CheckPeopleRun reports.
 */
#include "actors/PersonManager.h"

#include "actors/Actor.h"
#include "actors/ActorAnimationController.h"
#include "actors/ActorMoveController.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/sound/GameSoundManager.h"
#include "engine/graph/GraphOperations.h"
#include "engine/log/EventLog.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/time/Timers.h"
#include "mission/GamePlayDataManager.h"
#include "mission/Mission_X.h"

ENGINE_REGISTER_COMPONENT(Orvane::PersonManager)

ENGINE_GRAPH_OPERATION(Orvane::PersonManager, "StartPatrol", &Orvane::PersonManager::StartPatrol)
ENGINE_GRAPH_OPERATION(Orvane::PersonManager, "StartAllRunAway", &Orvane::PersonManager::StartAllRunAway)
ENGINE_GRAPH_OPERATION(Orvane::PersonManager, "StartRunAwayExceptTargetHostage",
                       &Orvane::PersonManager::StartRunAwayExceptTargetHostage)
ENGINE_GRAPH_OPERATION(Orvane::PersonManager, "StartTargetOnHitEvent", &Orvane::PersonManager::StartTargetOnHitEvent)
ENGINE_GRAPH_OPERATION(Orvane::PersonManager, "SetAllTimescale", &Orvane::PersonManager::SetAllTimescale)
ENGINE_GRAPH_OPERATION(Orvane::PersonManager, "CheckPeopleRun", &Orvane::PersonManager::CheckPeopleRun)

namespace {
constexpr double kReactionDelay = 0.5;  // seconds of game time before every group reaction
}

void Orvane::PersonManager::Describe(engine::FieldSet<PersonManager>& f) {
    f.Field("personList", &PersonManager::personList);
}

void Orvane::PersonManager::StartPatrol() {
    GameUtils::Log("StartPatrol()");
    for (size_t i = 0; i < personList.size(); ++i) {
        Actor* actor = personList[i].Get();
        if (ActorMoveController* move = actor ? actor->actorMoveController.Get() : nullptr) move->StartPatrol();
    }
}

void Orvane::PersonManager::StartAllRunAway() { AfterDelay(&PersonManager::RunAwayAllNow); }

// No one is spared here: the null spares equal no actor's object, because RunAwayNow has already
// used that object when it compares.
void Orvane::PersonManager::RunAwayAllNow() { RunAwayNow(nullptr, nullptr, true); }

void Orvane::PersonManager::StartRunAwayExceptTargetHostage(Actor* target, Actor* hostage) {
    GameUtils::Log("StartRunAwayExceptTargetHostage()");
    engine::Ref<PersonManager> self(this);
    // The spared actors are kept as references to their game objects, not as raw pointers, because
    // the delay may outlive them. One that is gone when the timer fires, or was null from the
    // start, resolves to null and spares nobody.
    engine::Ref<engine::GameObject> spareA(target ? target->GetGameObject() : nullptr);
    engine::Ref<engine::GameObject> spareB(hostage ? hostage->GetGameObject() : nullptr);
    engine::Timers::After(kReactionDelay, [self, spareA, spareB] {
        if (PersonManager* crowd = self.Get()) crowd->RunAwayNow(spareA.Get(), spareB.Get(), false);
    });
}

// Activity, sparing and the move controller are all checked at the end of the delay, so an actor
// switched off in the meantime stays where it is, and one switched on in the meantime runs.
void Orvane::PersonManager::RunAwayNow(const engine::GameObject* spareA, const engine::GameObject* spareB,
                                       bool clearConfusion) {
    int started = 0;
    // By index: a graph run by a run-away may change the list.
    for (size_t i = 0; i < personList.size(); ++i) {
        Actor* actor = personList[i].Get();
        if (!actor || !actor->GetGameObject()->ActiveInHierarchy()) continue;
        const engine::GameObject* go = actor->GetGameObject();
        if (go == spareA || go == spareB) continue;
        ActorMoveController* move = actor->actorMoveController.Get();
        if (!move) continue;
        // The run-away just started keeps the pause it read; later ones start without one.
        const bool wasRunning = actor->currentActorActionType == GameDefine::ActorActionType::RunAway;
        move->StartRunAway();
        // Counts only the actors that this call moved into RunAway. With five actors told to run,
        // two of them already running and one whose action type does not change, started is 2.
        if (!wasRunning && actor->currentActorActionType == GameDefine::ActorActionType::RunAway) ++started;
        if (clearConfusion) move->confusionTimeForRunway = 0.0f;
    }
    // Shown only when someone set off: a crowd already running shows nothing new.
    if (engine::EventLog::Heard())
        engine::EventLog::Emit("crowd", {{"reaction", "run_away"}, {"started", started}},
                               started > 0 ? "The crowd runs away" : "");
    Mission_X* mission = Mission_X::Instance();
    GamePlayDataManager* setup = mission ? mission->gamePlayDataManager.Get() : nullptr;
    // The flag limits the scream to one per manager. It is set before the sound manager is looked
    // up, so the panic counts as having happened even when no sound can be played. Without
    // civilians it stays false, however many actors run.
    if (!peopleRunAway && setup && setup->haveCitizen) {
        peopleRunAway = true;
        MainCore* core = MainCore::Instance();
        if (core && core->gameSoundManager) core->gameSoundManager->Play_RandomScreamSound();
        engine::EventLog::Emit("crowd", {{"reaction", "scream"}}, "Someone in the crowd screams");
    }
}

// Serves the reactions that take no arguments, which can be passed as a plain member pointer.
// Those with arguments start their own timer so that the lambda can carry the values.
void Orvane::PersonManager::AfterDelay(void (PersonManager::*work)()) {
    // One timer per call, so the handle is not kept (it would pile up); the weak reference keeps a timer
    // that outlives the scene from reaching its crowd.
    engine::Ref<PersonManager> self(this);
    engine::Timers::After(kReactionDelay, [self, work] {
        if (PersonManager* crowd = self.Get()) (crowd->*work)();
    });
}

void Orvane::PersonManager::StartTargetOnHitEvent() {
    GameUtils::Log("StartTargetOnHitEvent()");
    AfterDelay(&PersonManager::AlertTargetsNow);
}

void Orvane::PersonManager::AlertTargetsNow() {
    if (engine::EventLog::Heard()) engine::EventLog::Emit("crowd", {{"reaction", "target_alert"}}, "");
    // By index: a graph run by the event may change the list.
    for (size_t i = 0; i < personList.size(); ++i) {
        Actor* actor = personList[i].Get();
        // Unlike the run-away, this has no check for an active object: a listed target that is
        // switched off gets the event raised too.
        if (actor && actor->actorID == GameDefine::ActorID::Target) actor->RaiseOnActorGraphs("OnHit");
    }
}

void Orvane::PersonManager::SetAllTimescale(float timescale) {
    engine::Ref<PersonManager> self(this);
    engine::Timers::After(kReactionDelay, [self, timescale] {
        if (PersonManager* crowd = self.Get()) crowd->SetTimescaleNow(timescale);
    });
}

void Orvane::PersonManager::SetTimescaleNow(float timescale) {
    engine::EventLog::Emit("crowd", {{"reaction", "time_scale"}, {"scale", timescale}}, "");
    for (size_t i = 0; i < personList.size(); ++i) {
        Actor* actor = personList[i].Get();
        if (!actor || !actor->GetGameObject()->ActiveInHierarchy()) continue;
        // The animator is given the scale itself, while the walking speed is multiplied from its
        // present value: at a speed of 2, a scale of 0.5 sets the animator to 0.5 and the walk to
        // 1. An actor without an animation controller still has its walk scaled.
        if (ActorAnimationController* anim = actor->actorAnimationController.Get()) anim->SetAnimatorSpeed(timescale);
        ActorMoveController* move = actor->actorMoveController.Get();
        if (!move) continue;
        // Exactly 1 is the way back: the speed remembered by the last scaling.
        if (timescale != 1.0f) move->SetSpeed(move->GetSpeed() * timescale);
        else move->SetSpeed(move->currentSpeed);
    }
}

// Reads the flag from the manager the mission refers to, not from this object, so a graph may ask
// through any PersonManager. Without a mission or a manager the answer is false.
bool Orvane::PersonManager::CheckPeopleRun() const {
    Mission_X* mission = Mission_X::Instance();
    const PersonManager* crowd = mission ? mission->personManager.Get() : nullptr;
    const bool ran = crowd && crowd->peopleRunAway;
    GameUtils::Log(std::string("Check : ") + (ran ? "True" : "False"));
    return ran;
}
