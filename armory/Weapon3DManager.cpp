/*
 * Shows the selected weapon as a slowly turning 3D model in the menu, mounts its part models and
 * flies the camera to a part and back. SetGun3D stores the weapon key and requests the model; its
 * completion replaces the old model under gunRotation and calls SetAllGunParts, which requests the
 * parts of the stored levels and mounts them when they arrive. SetGunParts puts a single part's
 * next level on the same gun. Completions may come late, so they reach the manager through a Ref.
 * One handle, gunRotTweenr, serves both the model's turn and the camera's, so starting either ends
 * the other. Weapon3DEasyTouchDrag feeds finger movement in as extra yaw, which Update applies.
 */
#include "armory/Weapon3DManager.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "armory/ArmoryServices.h"
#include "content/GameAssetBundleManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/MainMenu.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/input/Touch.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "player/Gun.h"

ENGINE_REGISTER_COMPONENT(Weapon3DManager)
ENGINE_REGISTER_COMPONENT(Weapon3DEasyTouchDrag)

using GameDefine::PartsType;

namespace {
GameAssetBundleManager* Content() {
    MainCore* core = MainCore::Instance();
    return core ? core->gameAssetBundleManager : nullptr;
}

// Part types and their anchors in mounting order; `full` marks the types the full refresh mounts.
struct PartSlot {
    PartsType type;
    // Pointers to members let one constant table serve whichever gun is on display; the anchor is
    // read from that gun with g->*s.anchor.
    engine::Ref<engine::Transform> Sniper::Gun::* anchor;
    engine::Ref<engine::Transform> Sniper::Gun::* camera;
    const char* modelPrefix;  // menu model names of the type begin with it
    bool full;
};
// The first matching prefix wins when models are mounted, so no prefix may be the beginning of
// another. Body and Grip are not mounted by the full refresh; SetGunParts, which ignores `full`,
// does mount them.
constexpr PartSlot kSlots[] = {
    {PartsType::Silencer, &Sniper::Gun::SilencerPos, &Sniper::Gun::CameraPos_PartsSilencer, "UI_Silencer", true},
    {PartsType::Muzzle, &Sniper::Gun::MuzzlePos, &Sniper::Gun::CameraPos_PartsMuzzle, "UI_Muzzle", true},
    {PartsType::Ammo, &Sniper::Gun::AmmoPos, &Sniper::Gun::CameraPos_PartsAmmo, "UI_Ammo", true},
    {PartsType::Body, &Sniper::Gun::BodyPos, &Sniper::Gun::CameraPos_PartsBody, "UI_Body", false},
    {PartsType::Grip, &Sniper::Gun::GripPos, &Sniper::Gun::CameraPos_PartsGrip, "UI_Grip", false},
    {PartsType::Scope, &Sniper::Gun::ScopeOriginPos, &Sniper::Gun::CameraPos_PartsScope, "UI_Scope", true},
    {PartsType::Magazine, &Sniper::Gun::MagazinePos_1, &Sniper::Gun::CameraPos_PartsMagazine, "UI_Magazine", true},
};
// Null for a type without a row, such as None; callers then do nothing.
const PartSlot* SlotOf(PartsType type) {
    for (const PartSlot& s : kSlots)
        if (s.type == type) return &s;
    return nullptr;
}

void DestroyChildren(engine::Transform* t) {
    if (!t) return;
    // Works on a copy of the child list, so destroying children cannot disturb the loop.
    const std::vector<engine::Transform*> children = t->Children();
    for (engine::Transform* c : children) engine::GameObject::Destroy(c->GetGameObject());
}

bool InPartCatalogue(const std::string& name) {
    GameAssetBundleManager* content = Content();
    return content && content->WeaponPartsBundleList.count(name) > 0;
}
}  // namespace

Weapon3DManager::~Weapon3DManager() = default;
Weapon3DEasyTouchDrag::~Weapon3DEasyTouchDrag() = default;

void Weapon3DManager::Describe(engine::FieldSet<Weapon3DManager>& f) {
    f.Field("weapon3D", &Weapon3DManager::weapon3D)
        .Field("gunPos", &Weapon3DManager::gunPos)
        .Field("gunRotation", &Weapon3DManager::gunRotation)
        .Field("gunCamera", &Weapon3DManager::gunCamera);
}

void Weapon3DEasyTouchDrag::Describe(engine::FieldSet<Weapon3DEasyTouchDrag>&) {}

void Weapon3DManager::Awake() {
    // Remembers the camera's home for ResetMoveGunCamera. This has to happen before the first
    // flight, or the camera would return to a part instead.
    if (engine::Transform* cam = gunCamera.Get()) gunCameraOriginPos = cam->Position();
}

// Starts the endless turn on every enable. GunAutoRotation kills the running tween first, so
// repeated enabling does not stack turns.
void Weapon3DManager::OnEnable() { GunAutoRotation(); }

void Weapon3DManager::SetGun3D(const std::string& weaponKey) {
    GameUtils::Log("SetGun3D () / " + weaponKey);
    // Stored before the request because the completion reads the key from here. After two quick
    // calls the handler therefore asks for the later weapon, whichever package has just arrived.
    SetGun3D_WeaponKey = weaponKey;
    GameAssetBundleManager* content = Content();
    if (!content) return;
    content->lastLoad_DownloadStart_Weapon_ForUI.clear();
    engine::Ref<Weapon3DManager> self(this);
    content->OnDownloading_Weapon_ForUI_Complete = [self] {
        if (Weapon3DManager* m = self.Get()) m->OnDownloading_Weapon_ForUI_Complete();
    };
    content->DownloadStart_Weapon_ForUI(weaponKey);
}

void Weapon3DManager::SetGunPos_Center() {
    if (engine::Transform* t = gunPos.Get()) t->SetLocalPosition({0.0f, 0.0f, 0.0f});
}

void Weapon3DManager::SetGunPos_Shop() {
    if (engine::Transform* t = gunPos.Get()) t->SetLocalPosition({1.91f, 0.0f, 0.0f});
}

void Weapon3DManager::OnDownloading_Weapon_ForUI_Complete() {
    GameUtils::Log("OnDownloading_Weapon_Complete ()");
    GameAssetBundleManager* content = Content();
    engine::Transform* holder = gunRotation.Get();
    // Take the model before clearing the old one: an early completion (another screen's weapon, a
    // bundle still on its way) must leave the display as it is.
    engine::GameObject* model = content && holder ? content->GetWeaponPrefab_ForUI(SetGun3D_WeaponKey) : nullptr;
    if (!model) {
        engine::Log::Warn("Weapon3DManager: no loaded menu model for '" + SetGun3D_WeaponKey +
                          "'; the display keeps its weapon");
        return;
    }
    if (engine::GameObject* root = weapon3D.Get()) root->SetActive(true);
    // Must come before the new model is parented: it destroys everything under the holder and
    // would take the new model with it.
    DestroyGun();
    engine::Transform& t = model->GetTransform();
    t.SetParent(holder, false);
    t.SetLocalPosition({0.0f, 0.0f, 0.0f});
    t.SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    t.SetLocalScale({7.0f, 7.0f, 7.0f});
    ChangeLayersRecursively(&t, "Gun");
    // Null when the model carries no Sniper::Gun. The weapon is still shown, but without anchors
    // no part can be mounted.
    gun = engine::Ref<Sniper::Gun>(model->GetComponent<Sniper::Gun>());
    if (!gun) engine::Log::Warn("Weapon3DManager: menu model '" + model->Name() + "' has no Sniper::Gun; no parts");
    SetAllGunParts();
}

// Collects the model names for the stored levels, empties the anchors at once and mounts the
// models when their package completes. A slot that yields no name thus ends up empty instead of
// keeping the last part.
void Weapon3DManager::SetAllGunParts() {
    UserSecureDataManager* progress = armory::Progress();
    BalanceDataManager_v2* balance = armory::Balance();
    const std::string key = SetGun3D_WeaponKey;
    std::vector<std::string> names;
    const auto tables = balance ? balance->GetWeaponPartsData(key + "_Parts") : std::nullopt;
    for (const PartSlot& s : kSlots) {
        const int32_t level = progress ? progress->GetSelectedWeaponParts(key, s.type) : 0;
        const auto* rows = tables ? tables->List(s.type) : nullptr;
        // The level is an index into the part's rows: with 3 rows, levels 0 to 2 are valid, while
        // 3 or -1 skips the slot. Without a progress store level 0 is used.
        if (!rows || level < 0 || level >= static_cast<int32_t>(rows->size())) continue;
        const std::string& name = (*rows)[static_cast<size_t>(level)].prefab_UI;
        // A row naming "0" or nothing has no model to show, which is normal and not worth a
        // warning.
        if (name == "0" || name.empty()) continue;
        if (!InPartCatalogue(name)) {
            engine::Log::Warn("Weapon3DManager: part model '" + name + "' of '" + key + "' is not catalogued; skipped");
            continue;
        }
        names.push_back(name);
    }
    Sniper::Gun* g = gun.Get();
    if (g)
        for (const PartSlot& s : kSlots)
            if (s.full) DestroyChildren((g->*s.anchor).Get());
    GameAssetBundleManager* content = Content();
    if (!content) return;
    engine::Ref<Weapon3DManager> self(this);
    // Key and names are captured by value, because this runs after the method has returned and the
    // display may have moved on to another weapon.
    content->OnDownloading_Weapon_Parts_ForUI_Complete = [self, key, names] {
        Weapon3DManager* m = self.Get();
        // A later SetGun3D replaced the model these parts were for.
        if (!m || m->SetGun3D_WeaponKey != key) return;
        GameUtils::Log("SetGunParts / AssetBundle Load Completed");
        Sniper::Gun* gun = m->gun.Get();
        m->mountedParts_.clear();
        for (const std::string& name : names) {
            for (const PartSlot& s : kSlots) {
                // Finds the anchor from the start of the model name: "UI_Scope_2" goes to the
                // Scope slot. rfind with position 0 accepts the prefix only at the very beginning.
                if (!s.full || name.rfind(s.modelPrefix, 0) != 0) continue;
                m->SetGunPartObject(gun ? (gun->*s.anchor).Get() : nullptr, name);
                m->mountedParts_.push_back(name);
                break;
            }
        }
        engine::EventLog::Emit("weapon_shown", {{"weapon", key}, {"parts", m->mountedParts_}},
                               "weapon shown: " + key);
    };
    // The request goes out even when no names were collected, since mountedParts_ is refreshed and
    // weapon_shown emitted only in the handler.
    content->DownloadStart_Weapon_Parts_ForUI(names);
}

// Shows the part one level above the stored one; the last two arguments have no effect. The model
// goes onto whatever gun is on display when it arrives, so weaponKey should be that of the weapon
// shown.
void Weapon3DManager::SetGunParts(const std::string& weaponKey, PartsType partsType, int32_t, bool) {
    const PartSlot* slot = SlotOf(partsType);
    UserSecureDataManager* progress = armory::Progress();
    BalanceDataManager_v2* balance = armory::Balance();
    if (!slot || !progress || !balance) return;
    const int32_t stored = progress->GetSelectedWeaponParts(weaponKey, partsType);
    const auto tables = balance->GetWeaponPartsData(weaponKey + "_Parts");
    const auto* rows = tables ? tables->List(partsType) : nullptr;
    // A stored 2 gives row 3, and a stored -1 gives row 0. Clamping at -1 before the cast keeps
    // lower values from wrapping into a huge index: -5 also gives 0.
    const size_t next = static_cast<size_t>(std::max(stored, -1) + 1);
    // At the last row there is no next level, so the part on display stays as it is.
    if (!rows || next >= rows->size()) return;
    const std::string name = (*rows)[next].prefab_UI;
    GameUtils::Log("SetGunParts / " + name);
    if (!InPartCatalogue(name)) return;
    GameAssetBundleManager* content = Content();
    if (!content) return;
    engine::Ref<Weapon3DManager> self(this);
    content->OnDownloading_Weapon_Parts_ForUI_Complete = [self, slot, name] {
        Weapon3DManager* m = self.Get();
        if (!m) return;
        GameUtils::Log("SetGunParts / AssetBundle Load Completed");
        Sniper::Gun* gun = m->gun.Get();
        m->SetGunPartObject(gun ? (gun->*(slot->anchor)).Get() : nullptr, name);
    };
    content->DownloadStart_Weapon_Parts_ForUI({name});
}

// Empties the anchor first, so it holds at most the new part; if the model cannot be had, the
// anchor stays empty.
void Weapon3DManager::SetGunPartObject(engine::Transform* anchor, const std::string& partName) {
    if (!anchor) return;
    DestroyChildren(anchor);
    GameAssetBundleManager* content = Content();
    engine::GameObject* part = content ? content->GetWeaponPartsPrefab_ForUI(partName) : nullptr;
    if (!part) return;
    engine::Transform& t = part->GetTransform();
    t.SetParent(anchor, false);
    t.SetLocalPosition({0.0f, 0.0f, 0.0f});
    t.SetLocalScale({1.0f, 1.0f, 1.0f});
    t.SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    // The part arrives with its own layers and must join the weapon's "Gun" layer, as the model
    // itself did on loading.
    ChangeLayersRecursively(&t, "Gun");
}

void Weapon3DManager::DestroyGun() {
    DestroyChildren(gunRotation.Get());
    // Dropping the reference along with the model makes PartAnchor and PartCameraPoint return null
    // until the next model is in.
    gun.Reset();
}

void Weapon3DManager::ChangeLayersRecursively(engine::Transform* trans, const std::string& name) {
    if (!trans) return;
    GameUtils::SetLayerRecursively(trans->GetGameObject(), armory::LayerNumber(name));
}

// Turns the holder by 10 degrees in one second and starts itself again on completion, so a full
// turn takes 36 seconds. Linear easing keeps the speed even across the restarts, and turning by a
// relative amount lets a drag add to it.
void Weapon3DManager::GunAutoRotation() {
    gunRotTweenr.Kill();
    engine::Transform* t = gunRotation.Get();
    if (!t) return;
    engine::Ref<Weapon3DManager> self(this);
    gunRotTweenr = engine::Tweens::LocalRotateBy(*t, {0.0f, 10.0f, 0.0f}, 1.0f)
                       .SetEase(engine::Ease::Linear)
                       .OnComplete([self] {
                           if (Weapon3DManager* m = self.Get()) m->GunAutoRotation();
                       });
}

// Adds up the movement until the next Update: deltas of 3 and 2 give a yaw of -5 degrees. The
// vertical delta is ignored.
void Weapon3DManager::GunRotation_Touch(float delta_x, float) { pendingDragYaw_ -= delta_x; }

void Weapon3DManager::Update() {
    // The drag's turn lands over the frame after the finger moved, on top of the endless turn: what a
    // one-frame additive tween would do, without making one for every touch event.
    if (pendingDragYaw_ == 0.0f) return;
    if (engine::Transform* t = gunRotation.Get()) t->Rotate({0.0f, pendingDragYaw_, 0.0f});
    // Cleared even when there is no holder, so old movement does not pile up and spin a later one.
    pendingDragYaw_ = 0.0f;
}

// Stops the motion, brings the model back to zero rotation and only then flies the camera. A
// target point that belongs to the gun turns with it, so its position is read after the model has
// come to rest. The second argument is not used.
void Weapon3DManager::MoveGunCamera(engine::Transform* moveWorldPos, engine::Transform*) {
    gunMovTweenr.Kill();
    gunRotTweenr.Kill();
    engine::Transform* holder = gunRotation.Get();
    if (!holder) return;
    // Exact comparison is meant: the completion below leaves the angles at exactly zero, so moving
    // on to another part, if nothing turned the model meanwhile, skips the half-second turn.
    if (holder->LocalEulerAngles() == glm::vec3(0.0f)) {
        CameraFlight(moveWorldPos);
        return;
    }
    engine::Ref<Weapon3DManager> self(this);
    engine::Ref<engine::Transform> target(moveWorldPos);
    // glm::quat takes w first, so (1, 0, 0, 0) is the identity.
    gunRotTweenr = engine::Tweens::LocalRotate(*holder, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 0.5f)
                       .SetEase(engine::Ease::Linear)
                       .OnComplete([self, target] {
                           Weapon3DManager* m = self.Get();
                           if (!m) return;
                           // The tween ends on the identity; make the angles read exactly zero.
                           if (engine::Transform* h = m->gunRotation.Get())
                               h->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
                           m->CameraFlight(target.Get());
                       });
}

// From here gunRotTweenr drives the camera and no longer the model. A target that vanished during
// the turn arrives as null and leaves the camera where it is.
void Weapon3DManager::CameraFlight(engine::Transform* moveWorldPos) {
    engine::Transform* cam = gunCamera.Get();
    if (!cam || !moveWorldPos) return;
    gunMovTweenr = engine::Tweens::Move(*cam, moveWorldPos->Position(), 1.0f);
    gunRotTweenr = engine::Tweens::Rotate(*cam, moveWorldPos->Rotation(), 1.0f);
}

// Flies the camera home in one second while its view swings round to world +Z. It does not restart
// the model's turn; GunAutoRotation does that.
void Weapon3DManager::ResetMoveGunCamera() {
    gunMovTweenr.Kill();
    engine::Transform* cam = gunCamera.Get();
    if (!cam) return;
    const glm::vec3 lookFrom = cam->Position() + cam->Forward();
    // Held by shared_ptr so that the elapsed time survives between updates and is common to all
    // copies of the callback.
    auto counter = std::make_shared<float>(0.0f);
    engine::Ref<engine::Transform> camRef(cam);
    gunMovTweenr = engine::Tweens::Move(*cam, gunCameraOriginPos, 1.0f).OnUpdate([camRef, lookFrom, counter] {
        engine::Transform* c = camRef.Get();
        if (!c) return;
        *counter += engine::Time::DeltaTime();
        const float k = std::min(*counter, 1.0f);
        const glm::vec3 ahead = c->Position() + glm::vec3(0.0f, 0.0f, 1.0f);
        // The look point slides from one unit ahead of the starting view to one unit along +Z from
        // the current position. At 0.25 s it is a quarter of the way; at k = 1 the camera faces
        // straight along +Z. Capping k keeps a long last frame from overshooting.
        c->LookAt(lookFrom + (ahead - lookFrom) * k);
    });
}

engine::Transform* Weapon3DManager::PartAnchor(PartsType partsType) const {
    const PartSlot* slot = SlotOf(partsType);
    const Sniper::Gun* g = gun.Get();
    return slot && g ? (g->*(slot->anchor)).Get() : nullptr;
}

// The point is part of the gun model and turns with it, so its position holds only for the moment
// it is read; MoveGunCamera takes the transform itself for that reason.
engine::Transform* Weapon3DManager::PartCameraPoint(PartsType partsType) const {
    const PartSlot* slot = SlotOf(partsType);
    const Sniper::Gun* g = gun.Get();
    return slot && g ? (g->*(slot->camera)).Get() : nullptr;
}

// -1 means that no finger owns the drag.
void Weapon3DEasyTouchDrag::Start() { fingerIndex = -1; }

void Weapon3DEasyTouchDrag::OnEnable() {
    engine::Ref<Weapon3DEasyTouchDrag> self(this);
    // The first finger down takes the drag and keeps it until lifted. If finger 0 holds it, finger
    // 1 can neither turn the weapon nor take over, even if it stays down after finger 0 is gone.
    Disposables().Add(engine::TouchGestures::OnTouchStart([self](const engine::Gesture& g) {
        if (Weapon3DEasyTouchDrag* d = self.Get())
            if (d->fingerIndex == -1) d->fingerIndex = g.fingerIndex;
    }));
    Disposables().Add(engine::TouchGestures::OnTouchDown([self](const engine::Gesture& g) {
        Weapon3DEasyTouchDrag* d = self.Get();
        if (!d || d->fingerIndex != g.fingerIndex) return;
        MainMenu* lobby = MainMenu::Instance();
        Weapon3DManager* display = lobby ? lobby->weapon3DManager.Get() : nullptr;
        engine::GameObject* root = display ? display->weapon3D.Get() : nullptr;
        // With the weapon hidden the movement is dropped rather than saved up, though the finger
        // still owns the drag.
        if (root && root->ActiveSelf()) display->GunRotation_Touch(g.delta.x, g.delta.y);
    }));
    // Only the owning finger's release frees the drag; lifting another one changes nothing.
    Disposables().Add(engine::TouchGestures::OnTouchUp([self](const engine::Gesture& g) {
        if (Weapon3DEasyTouchDrag* d = self.Get())
            if (d->fingerIndex == g.fingerIndex) d->fingerIndex = -1;
    }));
}
