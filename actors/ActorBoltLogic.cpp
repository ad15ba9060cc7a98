#include "actors/ActorBoltLogic.h"

#include "actors/Actor.h"
#include "core/GameUtils.h"
#include "engine/navigation/NavPathMover.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "mission/ControlUI.h"
#include "mission/Mission_X.h"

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
    if (Mission_X* m = Mission_X::Instance())
        if (ControlUI* hud = m->controlUI.Get()) {
            hud->personListLookPlayer.push_back(a->GetGameObject()->Name());
            hud->SetDangerNotice(ControlUI::DangerNoticeType::Level_1);
        }
}

void ActorBoltLogic::CancelTimer() {
    const Actor* a = person.Get();
    engine::NavPathMover* mover = a ? a->GetComponent<engine::NavPathMover>() : nullptr;
    if (mover && mover->IsActiveAndEnabled()) mover->Resume();
}
