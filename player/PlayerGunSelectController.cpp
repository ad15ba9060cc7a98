/*
 * Equips the rig with the mission's weapon. SetGunFeature picks one table row by weapon type and
 * hands its arm pose, particle and effects to the sibling controllers. SetGun hangs the weapon
 * model under the gun anchor, then goes on to the left arm, the list of part keys and their
 * download. When the download completes, SetGunPartsLoadComplete mounts each part by its key
 * prefix, places the scope view and reports to the hub. The gun reference links these steps:
 * SetGun has to set it before parts can be mounted.
 */
#include "player/PlayerGunSelectController.h"

#include "content/GameAssetBundleManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/DataParts.h"
#include "core/data/DataWeapon.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/animation/Animator.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Layers.h"
#include "engine/pool/Pool.h"
#include "player/Gun.h"
#include "player/GunLayer.h"
#include "player/LimbSolver.h"
#include "player/Player.h"
#include "player/PlayerBulletController.h"
#include "player/PlayerDecalController.h"
#include "player/PlayerHolders.h"  // PlayerCameraController
#include "player/PlayerMission.h"
#include "player/PlayerShootController.h"
#include "player/PlayerZoomControoller.h"
#include "player/Scope.h"

ENGINE_REGISTER_COMPONENT(PlayerGunSelectController)

void PlayerGunSelectController::Describe(engine::FieldSet<PlayerGunSelectController>& f) {
    f.Field("player", &PlayerGunSelectController::player).Field("gunPos", &PlayerGunSelectController::gunPos);
}

namespace {
// What one weapon type changes on the rig. The particle entry is a pointer to a member, so the
// table stores which field of the decal controller to read, not its text, and a name changed on
// the component is still honoured.
struct GunTypeRow {
    const char* weaponType;
    const char* armState;
    GameDefine::GunType gunType;
    std::string PlayerDecalController::*particle;
    const char* fireEffect;
    const char* shellEffect;
};
// A weapon type that is none of "1" to "4" matches no row, and SetGunFeature then leaves the
// controllers as they were.
const GunTypeRow kGunTypes[] = {
    {"1", "Idle", GameDefine::GunType::SniperRifle, &PlayerDecalController::sniperRifleHitParticle,
     "SniperFire", "VFX_BulletShells000"},
    {"2", "Idle", GameDefine::GunType::AssaultRifle, &PlayerDecalController::assaultRifleHitParticle,
     "AssaultFire", "VFX_BulletShells100"},
    {"3", "Idle", GameDefine::GunType::ShotGun, &PlayerDecalController::shotGunHitParticle, "ShotgunFire",
     "VFX_BulletShells200"},
    {"4", "Pistol Idle", GameDefine::GunType::Pistol, &PlayerDecalController::pistolHitParticle, "PistolFire",
     "VFX_BulletShells300"},
};

// The parent is set first because the local values after it are relative to that parent. Zero
// position and angles with a scale of one put the object exactly on its anchor, whatever pose it
// had before.
void ZeroPose(engine::Transform& t, engine::Transform* parent) {
    t.SetParent(parent, false);
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
    t.SetLocalEulerAngles(glm::vec3(0.0f));
}

// Searching backwards from position 0 can only match at the very start, so "Scope01" passes for
// "Scope" while "MyScope" does not, and the rest of the string is not scanned.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

void PlayerGunSelectController::SetGunFeature() {
    GameUtils::Log("SetGunFeature()");
    Player* hub = hub_;
    const DataWeapon* w = PlayerMission::SumWeaponData();
    if (!hub || !w) return;
    for (const GunTypeRow& row : kGunTypes) {
        if (w->weaponType != row.weaponType) continue;
        if (hub->PlayerArm_Anim) hub->PlayerArm_Anim->Play(row.armState, -1, 0.0f);
        if (shoot_) shoot_->weaponType = row.gunType;
        PlayerBulletController* bullets = bullets_;
        // Pellets first, before the particle and effects.
        if (row.gunType == GameDefine::GunType::ShotGun && bullets) bullets->SpawnBullet();
        // The row's member pointer is applied to the live component: weapon type "2" copies
        // assaultRifleHitParticle, by default "VFX_Impact100", and PlayHitEffect spawns that name
        // from then on.
        if (PlayerDecalController* decals = decals_)
            decals->particle = decals->*row.particle;
        if (bullets) {
            bullets->FireEffect = row.fireEffect;
            bullets->ShellEffect = row.shellEffect;
        }
        if (row.gunType == GameDefine::GunType::Pistol && bullets) {
            bullets->bulletCameraPos_Start = glm::vec3(0.1f, 0.01f, -0.6f);
            // The list must hold two entries before indexes 0 and 1 are written. A longer list
            // keeps its further entries.
            if (bullets->bulletCameraPos_Moving.size() < 2) bullets->bulletCameraPos_Moving.resize(2);
            bullets->bulletCameraPos_Moving[0] = glm::vec3(0.1f, 0.0f, -0.05f);
            bullets->bulletCameraPos_Moving[1] = glm::vec3(0.02f, 0.0f, -0.2f);
            // Hiding the left arm needs no gun model, so a pistol does it already here. SetGun
            // applies the same rule again for every type.
            SetLeftShoulder();
        }
        return;
    }
}

void PlayerGunSelectController::SetGun(engine::Transform* model) {
    Player* hub = hub_;
    if (!model || !hub || !gunPos) {
        engine::Log::Error(
            "PlayerGunSelectController: no weapon model or no gun anchor; the rig stays unarmed");
        return;
    }
    Sniper::Gun* anchors = model->GetGameObject()->GetComponent<Sniper::Gun>();
    if (!anchors) {
        engine::Log::Warn("PlayerGunSelectController: weapon model '" + model->GetGameObject()->Name() +
                          "' has no anchors; its parts go to its origin");
        anchors = model->GetGameObject()->AddComponent<Sniper::Gun>();
    }
    // Runs for a model that brought its own anchors as well as for one just given the component,
    // and before any anchor is read, both below and when the parts are mounted.
    anchors->FillMissingAnchors();
    gun = anchors;
    ZeroPose(*model, gunPos.Get());
    // The layer is spread from the gun anchor downwards, so this has to follow ZeroPose, which
    // puts the model under it. Parts arrive later and get the layer one by one in
    // SetGunPartsLoadComplete.
    GameUtils::SetLayerRecursively(gunPos->GetGameObject(), GunLayer());
    if (PlayerBulletController* bullets = bullets_) {
        bullets->BulletPos = gun->BulletPos;
        bullets->FirePos = gun->FirePos;
    }
    SetLeftShoulder();
    // By now gun is set, which the completion step depends on: without it SetGunPartsLoadComplete
    // returns before mounting anything or reporting to the hub.
    SetGunParts();
}

void PlayerGunSelectController::SetLeftShoulder() {
    GameUtils::Log("SetLeftShoulder()");
    Player* hub = hub_;
    const DataWeapon* w = PlayerMission::SumWeaponData();
    if (!hub || !hub->l_Shoulder) return;
    // Type "4" is the pistol row of the table and hides the left arm. Any other case, a missing
    // record included, shows the arm; its target moves to the gun's left-hand anchor only once a
    // gun is set, and otherwise stays as it was.
    if (w && w->weaponType == "4") {
        hub->l_Shoulder->GetGameObject()->SetActive(false);
        return;
    }
    hub->l_Shoulder->GetGameObject()->SetActive(true);
    if (gun) hub->l_Shoulder->target = gun->LeftHandPos;
}

void PlayerGunSelectController::SetGunParts() {
    GameUtils::Log("SetGunParts()");
    Player* hub = hub_;
    MainCore* core = MainCore::Instance();
    if (!hub || !core || !core->userSecureDataManager || !core->balanceDataManager_v2 ||
        !core->gameAssetBundleManager) {
        engine::Log::Error("PlayerGunSelectController: the core services are missing; parts not mounted");
        return;
    }
    // The part table is found under the weapon key plus a suffix, so a weapon "W1" looks for
    // "W1_Parts".
    const std::string weaponKey = core->userSecureDataManager->GetSelectedWeapon();
    const std::optional<DataParts> parts =
        core->balanceDataManager_v2->GetWeaponPartsData(weaponKey + "_Parts");
    static constexpr GameDefine::PartsType kOrder[] = {
        GameDefine::PartsType::Silencer, GameDefine::PartsType::Muzzle, GameDefine::PartsType::Ammo,
        GameDefine::PartsType::Body,     GameDefine::PartsType::Grip,   GameDefine::PartsType::Scope,
        GameDefine::PartsType::Magazine};
    // A missing table is not fatal: no keys are added, but the sound set-up and the download
    // request still follow.
    if (!parts) engine::Log::Warn("PlayerGunSelectController: no part table for '" + weaponKey + "'");
    for (GameDefine::PartsType type : kOrder) {
        if (!parts) break;
        // The saved level is an index into the list for this part type. With three entries, 0 to 2
        // are accepted, while -1 or 3 skips the part; the warning is kept for lists that have
        // entries.
        const int32_t index = core->userSecureDataManager->GetSelectedWeaponParts(weaponKey, type);
        const std::vector<DataParts_Spec>* list = parts->List(type);
        // A saved level beyond the table (an older table) mounts nothing rather than reading past it.
        if (!list || index < 0 || index >= static_cast<int32_t>(list->size())) {
            if (list && !list->empty())
                engine::Log::Warn("PlayerGunSelectController: part level " + std::to_string(index) + " of " +
                                  GameDefine::ToString(type) + " is not in the table of '" + weaponKey + "'");
            continue;
        }
        const std::string& key = (*list)[static_cast<size_t>(index)].prefab_InGame;
        // A prefab key of "0" is a valid level that has no model. Skipping it here also leaves
        // haveSilencer untouched for a silencer of that kind.
        if (key == "0") continue;
        SetGunParts_LoadKeys.push_back(key);
        if (type == GameDefine::PartsType::Silencer) hub->haveSilencer = true;
    }
    // Has to wait for the loop, because haveSilencer is settled there.
    PlayerMission::SetSound();

    // The callback is stored in the asset manager, which can outlast this component, so it holds a
    // Ref and does nothing once the component is gone. It is assigned before the download starts,
    // so that a completion reported at once is not missed.
    engine::Ref<PlayerGunSelectController> self(this);
    core->gameAssetBundleManager->OnDownloading_Weapon_Parts_ForInGame_Complete = [self] {
        if (self) self->SetGunPartsLoadComplete();
    };
    core->gameAssetBundleManager->DownloadStart_Weapon_Parts_ForInGame(SetGunParts_LoadKeys);
}

void PlayerGunSelectController::SetGunPartsLoadComplete() {
    Player* hub = hub_;
    if (!hub || !gun) return;
    hub->GetTransform().SetLocalEulerAngles(glm::vec3(0.0f));
    GameUtils::Log("SetGunPartsLoadComplete()");
    MainCore* core = MainCore::Instance();
    GameAssetBundleManager* content = core ? core->gameAssetBundleManager : nullptr;
    bool scopePlaced = false;
    for (const std::string& key : SetGunParts_LoadKeys) {
        GameUtils::Log("SetGunParts_LoadKeys = " + key);
        engine::GameObject* part = content ? content->GetWeaponPartsPrefab_ForGame(key) : nullptr;
        // One model that is not loaded is reported and skipped; the remaining parts and the final
        // report to the hub still go ahead.
        if (!part) {
            engine::Log::Warn("PlayerGunSelectController: part model '" + key + "' is not loaded");
            continue;
        }
        engine::Transform& t = part->GetTransform();
        // The key's prefix alone decides the anchor. When the weapon has a built-in scope, a
        // "Scope" key matches no branch: that part gets the gun layer but is not attached, and the
        // weapon's own scope is looked up after the loop.
        if (StartsWith(key, "Silencer")) {
            ZeroPose(t, gun->SilencerPos.Get());
        } else if (StartsWith(key, "Muzzle")) {
            ZeroPose(t, gun->MuzzlePos.Get());
        } else if (StartsWith(key, "Ammo")) {
            ZeroPose(t, gun->AmmoPos.Get());
        } else if (StartsWith(key, "Body") || StartsWith(key, "Grip")) {
            // Left where made: the weapon's body and grip anchors serve the lobby's close-ups only.
        } else if (StartsWith(key, "Scope") && !builtInScope) {
            ZeroPose(t, gun->ScopeOriginPos.Get());
            gun->scope = part->GetComponent<Scope>();
            if (!gun->scope)
                engine::Log::Warn("PlayerGunSelectController: scope part '" + key + "' has no scope");
            // Placed either way, so what waits for the scope (the start rotation) still runs.
            PlaceScopeView();
            scopePlaced = true;
        } else if (StartsWith(key, "Magazine")) {
            ZeroPose(t, gun->MagazinePos_1.Get());
        }
        GameUtils::SetLayerRecursively(part, GunLayer());
    }
    if (builtInScope && !scopePlaced) {
        // The built-in scope is expected on the first child of the scope anchor. If the anchor,
        // the child or its Scope component is absent, gun->scope becomes null, and PlaceScopeView
        // is still called.
        engine::Transform* own = gun->ScopeOriginPos ? gun->ScopeOriginPos->GetChild(0) : nullptr;
        gun->scope = own ? own->GetGameObject()->GetComponent<Scope>() : nullptr;
        if (!gun->scope)
            engine::Log::Warn("PlayerGunSelectController: the weapon's built-in scope is missing");
        PlaceScopeView();
    }
    // Comes last, when the parts that could be mounted are in place. Missing models or scopes only
    // produced warnings, so they do not hold this back.
    hub->OnPlayerAssetLoadComplete();
}

void PlayerGunSelectController::PlaceScopeView() {
    Scope* scope = gun ? gun->scope.Get() : nullptr;
    if (scope && hub_ && hub_->playerCameraController) scope->fpsCamera_ = hub_->playerCameraController->FPSCamera;
    // Each pointer depends on the one before it: no scope means no pool and so no view. A view
    // that is not null therefore implies a scope, which the block below uses without testing it
    // again.
    engine::SpawnPool* pool = scope ? engine::PoolManager::Get("GamePoolManager") : nullptr;
    engine::GameObject* view = pool ? pool->Spawn("ScopeView") : nullptr;
    if (view) {
        engine::Transform& t = view->GetTransform();
        // Attached before the local values are written, since those are relative to the parent. A
        // scope without a ScopeRoot carries the view on its own transform.
        t.SetParent(scope->ScopeRoot ? scope->ScopeRoot.Get() : &scope->GetTransform(), false);
        t.SetLocalPosition(scope->ScopeView_Pos);
        t.SetLocalEulerAngles(scope->ScopeView_Rot);
        t.SetLocalScale(scope->ScopeView_Scale);
        if (ScopeView* sv = view->GetComponent<ScopeView>()) {
            if (sv->RearLens) {
                sv->RearLens->SetLocalPosition(scope->RearLens_Pos);
                sv->RearLens->SetLocalEulerAngles(scope->RearLens_Rot);
                sv->RearLens->SetLocalScale(scope->RearLens_Scale);
            }
            if (sv->ScopeCamera) {
                sv->ScopeCamera->SetLocalPosition(scope->ScopeCamera_Pos);
                sv->ScopeCamera->SetLocalEulerAngles(scope->ScopeCamera_Rot);
                sv->ScopeCamera->SetLocalScale(scope->ScopeCamera_Scale);
            }
        }
    } else if (scope) {
        engine::Log::Warn("PlayerGunSelectController: no \"ScopeView\" in the pool \"GamePoolManager\"");
    }
    // Stands outside both branches, so a missing scope or an empty pool does not keep the zoom
    // controller from setting its position.
    if (zoom_) zoom_->SetZoomPos();
}
