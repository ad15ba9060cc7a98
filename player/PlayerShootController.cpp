/*
 * Prepares what a trigger pull does and casts the rays for it. SetShootAction puts one strategy
 * component on the rig and stores its Shoot call in ShootAction, while SetFireSound stores the
 * matching sound in FireSoundAction. Both read the weapon type at the time of the call, so it must
 * be set first and they must run again after it changes. The ray methods start at the player's
 * transform, or at this component's own when there is no player, and differ only in how they aim.
 */
#include "player/PlayerShootController.h"

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/sound/GameSoundManager.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/physics/Camera.h"
#include "mission/MissionReward.h"
#include "mission/Mission_X.h"
#include "player/BuckshotActionManager.h"
#include "player/NormalActionManager.h"
#include "player/PenetrationActionManager.h"
#include "player/Player.h"
#include "player/PlayerHolders.h"
#include "player/PlayerZoomControoller.h"
#include "player/Scope.h"

ENGINE_REGISTER_COMPONENT(PlayerShootController)

void PlayerShootController::Describe(engine::FieldSet<PlayerShootController>& f) {
    f.Field("player", &PlayerShootController::player);
}

void PlayerShootController::Init() {
    MainCore* core = MainCore::Instance();
    if (!core || !core->balanceDataManager_v2) return;
    const std::string rate = core->balanceDataManager_v2->GetData("HeadShot_DamageRate", std::string());
    // Parsing runs without exceptions. The rate may be a plain number or a quoted one, so 2.5 and
    // "2.5" both give 2.5; anything else leaves headShotDamage unchanged.
    const auto j = nlohmann::json::parse(rate, nullptr, false);
    if (j.is_number())
        headShotDamage = j.get<float>();
    else if (j.is_string())
        headShotDamage = std::strtof(j.get<std::string>().c_str(), nullptr);
}

void PlayerShootController::SetShootAction() {
    Init();
    engine::Ref<PlayerShootController> self(this);
    // The stored function can outlive the component. In that case it empties the output, so the
    // caller does not read hits left over from an earlier cast.
    RaycastAll = [self](const glm::quat& q, float d, std::vector<engine::RaycastHit>& out) {
        if (self) self->RaycastAll_Transform(q, d, out);
        else out.clear();
    };
    GameUtils::Log("SetShootAction()");
    // An earlier strategy stays on the rig but is no longer fired.
    engine::GameObject* rigObject = player ? player->GetGameObject() : GetGameObject();
    // The gun type is tested before the mission, so a shotgun fires buckshot even on a piercing
    // mission.
    if (weaponType == GameDefine::GunType::ShotGun)
        Arm(rigObject->AddComponent<BuckshotActionManager>());
    else if (IsPiercingMission())
        Arm(rigObject->AddComponent<PenetrationActionManager>());
    else
        Arm(rigObject->AddComponent<NormalActionManager>());
}

// The strategy is wired to the rig before its Init runs, so Init can already rely on that wiring.
// Assigning ShootAction replaces the earlier strategy's call, and the ref turns a shot into a
// no-op once the component is gone.
template <class Strategy>
void PlayerShootController::Arm(Strategy* strategy) {
    Player* rig = player ? player.Get() : GetComponent<Player>();
    if (rig) rig->WireStrategy(*strategy);
    strategy->Init();
    engine::Ref<Strategy> fire(strategy);
    ShootAction = [fire] {
        if (fire) fire->Shoot();
    };
}

bool PlayerShootController::IsPiercingMission() {
    const Mission_X* mission = Mission_X::Instance();
    const MissionReward* reward = mission ? mission->missionReward.Get() : nullptr;
    // A negative level has to be turned away before the cast below, where -1 would become a huge
    // unsigned index.
    if (!reward || !reward->dataMission || mission->level < 0) return false;
    const std::string* pierce = DataMission::At(reward->dataMission->Pierce, static_cast<size_t>(mission->level));
    // A level with no entry yields null and counts as not piercing, as does text other than
    // exactly "1".
    return pierce && *pierce == "1";
}

std::vector<engine::RaycastHit> PlayerShootController::RaycastAll_Transform(const glm::quat& rotation,
                                                                            float distance) {
    std::vector<engine::RaycastHit> hits;
    RaycastAll_Transform(rotation, distance, hits);
    return hits;
}

std::vector<engine::RaycastHit> PlayerShootController::RaycastAll_Mark(const glm::quat& rotation, float distance) {
    std::vector<engine::RaycastHit> hits;
    RaycastAll_Mark(rotation, distance, hits);
    return hits;
}

void PlayerShootController::RaycastAll_Transform(const glm::quat& rotation, float distance,
                                                 std::vector<engine::RaycastHit>& out) {
    engine::Transform& rig = player ? player->GetTransform() : GetTransform();
    // The rotation is applied on top of the rig's forward direction, so an identity rotation fires
    // straight ahead and another one bends the shot by that much.
    engine::Physics::RaycastAll(rig.Position(), rotation * rig.Forward(), out, distance);
}

// Finds the direction from the camera through the scope overlay's mark, so that a shot can follow
// the mark when it is off the centre of the view.
glm::vec3 PlayerShootController::MarkRayDirection() const {
    const engine::Transform& rig = player ? player->GetTransform() : GetTransform();
    const PlayerZoomControoller* zoom = zoom_;
    const ScopeAim* overlay = zoom && zoom->ScopeAim ? zoom->ScopeAim->GetComponent<ScopeAim>() : nullptr;
    const ScopeAim_Mark* mark = overlay ? overlay->scopeAim_Mark.Get() : nullptr;
    const engine::GameObject* camObject = cameras_ ? cameras_->MainCamera.Get() : nullptr;
    const engine::Camera* camera = camObject ? camObject->GetComponent<engine::Camera>() : nullptr;
    // The camera controller's main camera comes first; the zoom's own is used only when that gives
    // none.
    if (!camera && zoom) camera = zoom->MainCamera.Get();
    // Without an overlay mark or a camera there is no mark ray; the rig's own ray is what the player sees.
    if (!mark || !camera) return rig.Forward();
    return camera->ViewportPointToRay(mark->GetViewportPos()).direction;
}

void PlayerShootController::RaycastAll_Mark(const glm::quat& rotation, float distance,
                                            std::vector<engine::RaycastHit>& out) {
    const engine::Transform& rig = player ? player->GetTransform() : GetTransform();
    // Only the direction comes from the camera; the ray still starts at the rig's position, as in
    // RaycastAll_Transform.
    engine::Physics::RaycastAll(rig.Position(), rotation * MarkRayDirection(), out, distance);
}

void PlayerShootController::SetFireSound() {
    MainCore* core = MainCore::Instance();
    GameSoundManager* sound = core ? core->gameSoundManager : nullptr;
    // Without a sound manager, or with a gun type not listed below, the previous FireSoundAction
    // stays in place.
    if (!sound) return;
    using Play = void (GameSoundManager::*)();
    Play plain = nullptr, silenced = nullptr;
    switch (weaponType) {
        case GameDefine::GunType::SniperRifle:
            plain = &GameSoundManager::Play_ES_InGame_Fire_SniperRifle;
            silenced = &GameSoundManager::Play_ES_InGame_Fire_SniperRifle_Silencer;
            break;
        case GameDefine::GunType::AssaultRifle:
            plain = &GameSoundManager::Play_ES_InGame_Fire_AssaultRifle;
            silenced = &GameSoundManager::Play_ES_InGame_Fire_AssaultRifle_Silencer;
            break;
        case GameDefine::GunType::ShotGun:
            plain = &GameSoundManager::Play_ES_InGame_Fire_Shotgun;
            silenced = &GameSoundManager::Play_ES_InGame_Fire_Shotgun_Silencer;
            break;
        case GameDefine::GunType::Pistol:
            plain = &GameSoundManager::Play_ES_InGame_Fire_Pistol;
            silenced = &GameSoundManager::Play_ES_InGame_Fire_Pistol_Silencer;
            break;
        default:
            return;
    }
    // The silencer is read once here and fixed in the stored action, so fitting or removing one
    // needs another call. With no player the plain sound is used.
    const bool quiet = player && player->haveSilencer;
    const Play chosen = quiet ? silenced : plain;
    FireSoundAction = [chosen] {
        // The manager is looked up at each shot, so the action holds no pointer to it and plays
        // nothing when it is gone.
        MainCore* c = MainCore::Instance();
        if (c && c->gameSoundManager) (c->gameSoundManager->*chosen)();
    };
}
