#include "actors/PersonManager.h"

#include "actors/Actor.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/sound/GameSoundManager.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/time/Timers.h"
#include "mission/GamePlayDataManager.h"
#include "mission/Mission_X.h"

ENGINE_REGISTER_COMPONENT(Orvane::PersonManager)

void Orvane::PersonManager::Describe(engine::FieldSet<PersonManager>& f) {
    f.Field("personList", &PersonManager::personList);
}

void Orvane::PersonManager::StartAllRunAway() {
    // One timer per shot, so the handle is not kept (it would pile up over a mission); the weak reference
    // keeps a timer that outlives the scene from reaching its crowd.
    engine::Ref<PersonManager> self(this);
    engine::Timers::After(0.5, [self] {
        PersonManager* crowd = self.Get();
        if (!crowd) return;
        // Each person's flight is its mover's; actors without one stay where they are.
        Mission_X* mission = Mission_X::Instance();
        GamePlayDataManager* setup = mission ? mission->gamePlayDataManager.Get() : nullptr;
        if (!crowd->isPlayedScream && setup && setup->haveCitizen) {
            crowd->isPlayedScream = true;
            MainCore* core = MainCore::Instance();
            if (core && core->gameSoundManager) core->gameSoundManager->Play_RandomScreamSound();
        }
    });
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
