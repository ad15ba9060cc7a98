/*
 * Resolves a shot that tests a single candidate along the player's forward vector. Shoot hands
 * CheckShootRayCast to the base class's Fire; the check stores the hit in the shared record,
 * reports the shot and then branches on what was struck. A target goes to the hub's ModeAction,
 * while a building or open sky goes to the bullet controller and the miss count.
 */
#include "player/NormalActionManager.h"

#include "core/GameUtils.h"
#include "engine/object/ComponentRegistry.h"
#include "player/HitAction.h"
#include "player/Player.h"
#include "player/PlayerBulletController.h"
#include "player/PlayerShootController.h"

ENGINE_REGISTER_COMPONENT(NormalActionManager)

void NormalActionManager::Describe(engine::FieldSet<NormalActionManager>&) {}

void NormalActionManager::Shoot() {
    Fire([this] { CheckShootRayCast(); }, false);
}

void NormalActionManager::CheckShootRayCast() {
    Player* p = player.Get();
    HitAction* record = hitAction.Get();
    if (!p || !record) return;
    PlayerShootController* hub = shoot_;
    engine::RaycastHit candidate;
    const bool found = FindCandidate(p->GetTransform().Forward(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), Range(),
                                     candidate, true);
    // RangeStep can write to the candidate, so it runs before the copy into the record and before
    // the tag tests below.
    RangeStep(p->GetTransform().Forward(), Range(), candidate);
    record->hit = candidate;

    const engine::GameObject* struck = found ? candidate.GetGameObject() : nullptr;
    EmitShot("Normal", struck ? &candidate : nullptr, struck && struck->CompareTag("Target"), 1, {});
    if (!found) {
        ShootSky(record);
        CountMiss();
        return;
    }
    // A hit without an object ends here, already reported but with no bullet and no miss; an
    // object with any other tag ends the same way.
    if (!struck) return;
    GameUtils::Log("PlayerShootController / CheckShootRayCast () / " + struck->Name());
    if (struck->CompareTag("Target")) {
        if (hub && hub->ModeAction) hub->ModeAction(record);
    } else if (struck->CompareTag("Building")) {
        ShootBuilding(record);
        CountMiss();
    }
}

void NormalActionManager::ShootBuilding(HitAction* hit) {
    GameUtils::Log("PlayerShootController / CheckShootRayCast () / Building");
    if (bullets_) bullets_->ThrowBullet_Building(hit->hit);
}

void NormalActionManager::ShootSky(HitAction*) {
    GameUtils::Log("PlayerShootController / CheckShootRayCast () / Sky");
    if (bullets_) bullets_->ThrowBullet_Sky();
}

