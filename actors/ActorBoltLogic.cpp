#include "actors/ActorBoltLogic.h"

#include "actors/Actor.h"
#include "core/GameUtils.h"
#include "engine/object/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(ActorBoltLogic)

void ActorBoltLogic::Describe(engine::FieldSet<ActorBoltLogic>& f) {
    f.Field("person", &ActorBoltLogic::person)
        .Field("findPlayerTime", &ActorBoltLogic::findPlayerTime)
        .Field("isStartFindPlayer", &ActorBoltLogic::isStartFindPlayer);
}

void ActorBoltLogic::Awake() {
    if (!person) person = GetComponent<Actor>();
}

void ActorBoltLogic::StartFindPlayer() {
    const Actor* a = person.Get();
    if (!isStartFindPlayer || !a || a->currentActorActionType == GameDefine::ActorActionType::Dead) return;
    isStartFindPlayer = false;
    GameUtils::Log("ActorBoltLogic / StartFindPlayer() / " + a->GetGameObject()->Name());
}
