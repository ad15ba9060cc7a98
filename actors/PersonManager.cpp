#include "actors/PersonManager.h"

#include "actors/Actor.h"
#include "actors/ActorMoveController.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/sound/GameSoundManager.h"
#include "engine/graph/GraphOperations.h"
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

void Orvane::PersonManager::StartAllRunAway() {
    // One timer per shot, so the handle is not kept (it would pile up over a mission); the weak reference
    // keeps a timer that outlives the scene from reaching its crowd.
    engine::Ref<PersonManager> self(this);
    engine::Timers::After(0.5, [self] {
        if (PersonManager* crowd = self.Get()) crowd->RunAwayNow(nullptr, nullptr, true);
    });
}

void Orvane::PersonManager::StartRunAwayExceptTargetHostage(Actor* target, Actor* hostage) {
    GameUtils::Log("StartRunAwayExceptTargetHostage()");
    engine::Ref<PersonManager> self(this);
    engine::Ref<engine::GameObject> spareA(target ? target->GetGameObject() : nullptr);
    engine::Ref<engine::GameObject> spareB(hostage ? hostage->GetGameObject() : nullptr);
    engine::Timers::After(0.5, [self, spareA, spareB] {
        if (PersonManager* crowd = self.Get()) crowd->RunAwayNow(spareA.Get(), spareB.Get(), false);
    });
}

void Orvane::PersonManager::RunAwayNow(const engine::GameObject* spareA, const engine::GameObject* spareB,
                                       bool clearConfusion) {
    // By index: a graph run by a run-away may change the list.
    for (size_t i = 0; i < personList.size(); ++i) {
        Actor* actor = personList[i].Get();
        if (!actor || !actor->GetGameObject()->ActiveInHierarchy()) continue;
        const engine::GameObject* go = actor->GetGameObject();
        if (go == spareA || go == spareB) continue;
        ActorMoveController* move = actor->actorMoveController.Get();
        if (!move) continue;
        // The run-away just started keeps the pause it read; later ones start without one.
        move->StartRunAway();
        if (clearConfusion) move->confusionTimeForRunway = 0.0f;
    }
    Mission_X* mission = Mission_X::Instance();
    GamePlayDataManager* setup = mission ? mission->gamePlayDataManager.Get() : nullptr;
    if (!isPlayedScream && setup && setup->haveCitizen) {
        isPlayedScream = true;
        MainCore* core = MainCore::Instance();
        if (core && core->gameSoundManager) core->gameSoundManager->Play_RandomScreamSound();
    }
}

void Orvane::PersonManager::StartTargetOnHitEvent() {
    GameUtils::Log("StartTargetOnHitEvent()");
    // One timer per shot, so the handle is not kept (it would pile up); the weak reference keeps a timer
    // that outlives the scene from reaching its crowd.
    engine::Ref<PersonManager> self(this);
    engine::Timers::After(0.5, [self] {
        PersonManager* crowd = self.Get();
        if (!crowd) return;
        // By index: a graph run by the event may change the list.
        for (size_t i = 0; i < crowd->personList.size(); ++i) {
            Actor* actor = crowd->personList[i].Get();
            if (actor && actor->actorID == GameDefine::ActorID::Target) actor->RaiseOnActorGraphs("OnHit");
        }
    });
}
