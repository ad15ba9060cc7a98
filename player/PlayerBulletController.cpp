/*
 * Flies the visible bullets: each named ThrowBullet form packs a Flight and hands it to
 * ThrowBullet(const Flight&), which takes a bullet, puts it at the muzzle, shows a flash and
 * starts a move whose completion calls Land. The kStruck table decides how kinds of struck things
 * differ in scale, easing and landing effects. Single bullets come from the pool and return to it
 * on landing, while pellets stay in pellets_ and are parked, so SpawnBullet has to run before
 * pellets can fly. A final kill also hangs the rig's cameras on the bullet and, at the landing,
 * frees them for a closing move and brings the time scale back to 1. lastShot_Start and
 * lastShot_End let that ride begin and end once.
 */
#include "player/PlayerBulletController.h"
#include "player/Scope.h"

#include <glm/glm.hpp>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/sound/GameSoundManager.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/physics/Camera.h"
#include "engine/pool/Pool.h"
#include "engine/time/Time.h"
#include "engine/time/Timers.h"
#include "player/Bullet.h"
#include "player/Button_Shoot.h"
#include "player/EffectLayers.h"
#include "player/HitAction.h"
#include "player/ImpactPoint.h"
#include "player/Player.h"
#include "player/PlayerDecalController.h"
#include "player/PlayerHolders.h"
#include "player/PlayerShootController.h"
#include "player/PlayerZoomControoller.h"

ENGINE_REGISTER_COMPONENT(PlayerBulletController)

namespace {
constexpr const char* kPool = "GamePoolManager";
constexpr const char* kBullet = "Bullet_000";
constexpr const char* kPellet = "ShotgunBullet_000";
constexpr const char* kProbe = "ImpactPoint";
// A sky shot has no hit to fly to, so EndOf puts its end this far from the rig's position.
constexpr float kSkyDistance = 100.0f;
// Where pellets wait between volleys, out of sight below the ground.
const glm::vec3 kParking(0.0f, -10.0f, 0.0f);

using GoRef = engine::Ref<engine::GameObject>;

engine::SpawnPool* Pool() { return engine::PoolManager::Get(kPool); }

// The IsSpawned test makes a second return of the same object do nothing, and an empty ref, such
// as the flash of a pellet's landing, is passed over.
void Return(const GoRef& ref) {
    engine::SpawnPool* pool = Pool();
    engine::GameObject* go = ref.Get();
    if (pool && go && pool->IsSpawned(go)) pool->Despawn(go);
}

// Pellets stay in the scene: sparks off and out of sight until the next volley.
void Park(const GoRef& pellet) {
    engine::GameObject* go = pellet.Get();
    if (!go) return;
    if (Bullet* b = go->GetComponent<Bullet>()) b->StopParticle();
    go->GetTransform().SetPosition(kParking);
}

// The object's own system wins over one found in its children.
engine::ParticleSystem* ParticleOf(engine::GameObject* go) {
    if (!go) return nullptr;
    if (auto* p = go->GetComponent<engine::ParticleSystem>()) return p;
    return go->GetComponentInChildren<engine::ParticleSystem>(true);
}

GameSoundManager* Sound() {
    MainCore* core = MainCore::Instance();
    return core ? core->gameSoundManager : nullptr;
}

engine::MotionBlur* BlurOf(engine::GameObject* camera) {
    return camera ? camera->GetComponent<engine::MotionBlur>() : nullptr;
}
}  // namespace

// Binds text names to the tunable members and anchors. Run state such as the bullet counts, the
// lastShot flags and fireEffected is not bound here.
void PlayerBulletController::Describe(engine::FieldSet<PlayerBulletController>& f) {
    f.Field("player", &PlayerBulletController::player)
        .Field("BulletPos", &PlayerBulletController::BulletPos)
        .Field("FirePos", &PlayerBulletController::FirePos)
        .Field("FireEffect", &PlayerBulletController::FireEffect)
        .Field("ShellEffect", &PlayerBulletController::ShellEffect)
        .Field("throwBulletTime", &PlayerBulletController::throwBulletTime)
        .Field("throwBulletSpeed", &PlayerBulletController::throwBulletSpeed)
        .Field("throwBulletSize_Target", &PlayerBulletController::throwBulletSize_Target)
        .Field("throwBulletSize_Building", &PlayerBulletController::throwBulletSize_Building)
        .Field("throwBulletSize_Sky", &PlayerBulletController::throwBulletSize_Sky)
        .Field("throwBulletEaseType", &PlayerBulletController::throwBulletEaseType)
        .Field("bulletLookAt_Start", &PlayerBulletController::bulletLookAt_Start)
        .Field("bulletLookAt_End", &PlayerBulletController::bulletLookAt_End)
        .Field("bulletCameraPos_Start", &PlayerBulletController::bulletCameraPos_Start)
        .Field("bulletCameraPos_Moving", &PlayerBulletController::bulletCameraPos_Moving)
        .Field("bulletCameraPos_Ending", &PlayerBulletController::bulletCameraPos_Ending)
        .Field("bulletCameraPos_EndingTime", &PlayerBulletController::bulletCameraPos_EndingTime);
}

std::string PlayerBulletController::IndexText(int index) {
    // 7 gives "07" and 12 gives "12". IndexOf reads both back to the same number; a negative
    // number keeps its minus sign, which IndexOf turns down.
    return index >= 0 && index < 10 ? "0" + std::to_string(index) : std::to_string(index);
}

void PlayerBulletController::SetUIView() {
    if (button_Shoot) button_Shoot->SetBulletView(CurrentBulletCount, MaxBulletCount);
}

// ---------------------------------------------------------------------------------------------- pellets

void PlayerBulletController::SpawnBullet() {
    // Clamped at zero because the count is cast to size_t below, where -1 would become a huge
    // size.
    spawnedPellets = shoot_ ? std::max(0, shoot_->oneShotQuantity) : 0;
    GameUtils::Log("PlayerBulletController / SpawnBullet() / " + std::to_string(spawnedPellets));
    engine::SpawnPool* pool = Pool();
    // The pool is checked only when pellets are wanted, so a weapon without them gives no warning.
    if (spawnedPellets > 0 && (!pool || !pool->HasTemplate(kPellet))) {
        engine::Log::Warn(std::string("PlayerBulletController: no \"") + kPellet + "\" in the pool \"" +
                          kPool + "\"; the volley flies no pellets");
        return;
    }
    const size_t wanted = static_cast<size_t>(spawnedPellets);
    // The list grows but does not shrink: after a set-up for 8, one for 5 keeps the other three
    // pellets for later use.
    if (pellets_.size() < wanted) pellets_.resize(wanted);
    for (int i = 0; i < spawnedPellets; ++i) {
        if (pellets_[static_cast<size_t>(i)]) continue;  // made by an earlier set-up of the same rig
        engine::GameObject* go = pool->Spawn(kPellet, kParking, glm::quat(1, 0, 0, 0));
        // A failed spawn leaves this slot and the empty ones after it unfilled. PelletAt then
        // gives null for them, and a later call tries again, since filled slots are skipped.
        if (!go) return;
        GameUtils::SetLayerRecursively(go, ProjectLayer("DynamicObjects"));
        // Index 3 is named "ShotgunBullet_003" and index 12 "ShotgunBullet_012".
        go->SetName("ShotgunBullet_0" + IndexText(i));
        pellets_[static_cast<size_t>(i)] = go;
    }
}

int PlayerBulletController::IndexOf(const std::string& text) {
    // Six digits at most keep n below 1,000,000, so the sum cannot overflow an int.
    if (text.empty() || text.size() > 6) return -1;
    int n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        // "12" goes 0, 1, 12; a leading zero adds nothing, so "07" gives 7.
        n = n * 10 + (c - '0');
    }
    return n;
}

engine::GameObject* PlayerBulletController::PelletAt(int index) const {
    // The -1 that IndexOf gives for unreadable text ends here as null.
    if (index < 0 || static_cast<size_t>(index) >= pellets_.size()) return nullptr;
    return pellets_[static_cast<size_t>(index)].Get();
}

engine::GameObject* PlayerBulletController::Pellet(const std::string& index) const {
    return PelletAt(IndexOf(index));
}

// Readies a pellet for a new flight: its old flight is finished first, then the flash flag is put
// right and the layer set. Callers must read the shot's state after this call, because the old
// landing may change it.
engine::GameObject* PlayerBulletController::PelletFor(int index, int layer) {
    engine::GameObject* go = PelletAt(index);
    if (!go) {
        engine::Log::Error("PlayerBulletController: no pellet \"ShotgunBullet_0" + IndexText(index) +
                           "\"; its flight is not shown");
        return nullptr;
    }
    // A volley fired before the last one landed: that flight lands now, so its landing cannot park the
    // pellet in the middle of this one.
    engine::Tweens::Kill(&go->GetTransform(), true);
    // The landing just forced sets fireEffected to true again. In a volley of three on frame 100,
    // pellet 0 flashes and stores 100; pellet 1 then lands its old flight, finds the same frame
    // and clears the flag, so no second flash appears.
    if (flashFrame_ == engine::Time::FrameCount()) fireEffected = false;  // this volley has shown its flash
    GameUtils::SetLayerRecursively(go, layer);
    return go;
}

engine::Ease PlayerBulletController::PelletEase() {
    if (shoot_ && shoot_->LastShot) {
        // This writes the rig's own field, not a value for one flight, so flights started
        // afterwards last 5 seconds too. ThrowBullet asks for the ease before it reads
        // throwBulletTime, so the present flight already gets the new length.
        throwBulletTime = 5.0f;
        return throwBulletEaseType;
    }
    return engine::Ease::Linear;
}

// ------------------------------------------------------------------------------------------- placement

engine::Transform& PlayerBulletController::Anchor(const engine::Ref<engine::Transform>& anchor) {
    // Before a weapon is mounted the rig's own origin stands in for its anchors.
    return anchor ? *anchor.Get() : GetTransform();
}

engine::GameObject* PlayerBulletController::NewBullet(int layer) {
    engine::SpawnPool* pool = Pool();
    if (!pool) {
        engine::Log::Warn(std::string("PlayerBulletController: no pool \"") + kPool +
                          "\"; the bullet is not shown");
        return nullptr;
    }
    engine::GameObject* go = pool->Spawn(kBullet);
    if (go) GameUtils::SetLayerRecursively(go, layer);
    return go;
}

void PlayerBulletController::Place(engine::GameObject* bullet, const glm::vec3& end, const glm::vec3& scale) {
    // The anchor itself is left unturned: on a weapon model without anchors it is the model's root.
    engine::Transform& t = bullet->GetTransform();
    // Hanging the bullet on the anchor for a moment gives it the muzzle's position and makes the
    // scale relative to the anchor: 3 under an anchor scaled 0.5 ends as 1.5 in the world. It is
    // then detached with its world pose kept, so later movement of the gun does not drag it along.
    t.SetParent(&Anchor(BulletPos), false);
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalRotation(glm::quat(1, 0, 0, 0));
    t.SetLocalScale(scale);
    t.SetParent(nullptr, true);
    // Turned last, since the direction to the end depends on the position taken from the anchor.
    t.LookAt(end);
}

engine::GameObject* PlayerBulletController::ShowFlash(const glm::vec3& end) {
    engine::SpawnPool* pool = Pool();
    // A flash is optional: with no pool, no effect name or no such template the bullet still
    // flies.
    if (!pool || FireEffect.empty() || !pool->HasTemplate(FireEffect)) return nullptr;
    engine::GameObject* flash = pool->Spawn(FireEffect);
    if (!flash) return nullptr;
    engine::Transform& t = flash->GetTransform();
    // Unlike the bullet, the flash stays under its anchor and follows the muzzle until it goes
    // back to the pool.
    t.SetParent(&Anchor(FirePos), false);
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalRotation(glm::quat(1, 0, 0, 0));
    t.LookAt(end);
    if (engine::ParticleSystem* p = ParticleOf(flash)) {
        // A pooled system may still be partway through its last run, so it is stopped before it
        // plays again.
        p->Stop(true);
        p->Play(true);
    }
    return flash;
}

engine::GameObject* PlayerBulletController::PelletFlash(const glm::vec3& end) {
    if (!fireEffected) return nullptr;
    // The flag and the frame are set before the flash is tried, so a volley whose flash cannot be
    // shown does not try again with its next pellet.
    fireEffected = false;
    flashFrame_ = engine::Time::FrameCount();
    engine::GameObject* flash = ShowFlash(end);
    if (flash) {
        GoRef ref(flash);
        // A pellet's landing record holds no flash, so this timer is what returns it. A single
        // bullet's flash goes back in Land instead.
        engine::Timers::After(2.0, [ref] { Return(ref); });
    }
    return flash;
}

void PlayerBulletController::PlayImpact(const glm::vec3& point, const glm::vec3& normal,
                                        engine::Transform* parent) {
    if (decals_) decals_->PlayHitEffect(point, normal, parent);
}

void PlayerBulletController::Probe(const glm::vec3& point) {
    engine::SpawnPool* pool = Pool();
    engine::GameObject* go = pool ? pool->Spawn(kProbe, point, glm::quat(1, 0, 0, 0)) : nullptr;
    if (!go) return;
    if (ImpactPoint* probe = go->GetComponent<ImpactPoint>()) {
        // The rig is handed over before CheckArea runs. An object without the component goes
        // straight back to the pool, as nothing else here would return it.
        probe->rig_ = player;
        probe->CheckArea();
    } else {
        Return(GoRef(go));
    }
}

// ------------------------------------------------------------------------------------------- flights

namespace {
// What sets one struck kind's flight apart: its scale, whether pellets ease by the shot's state, and its
// landing (an impact at the hit on the struck object, a probe there, an impact on the pierced wall).
struct StruckRow {
    // A pointer to a member, not a value, so each flight reads the rig's present scale and one
    // constant table serves every rig.
    glm::vec3 PlayerBulletController::*size;
    bool pelletEaseFromShot;
    bool impactAtHit;
    bool probe;
    bool wallImpact;
};
using S = PlayerBulletController;
// The rows must stand in the order of the Struck enum, because RowOf uses the enum value as the
// index: Building is 1 and takes the second row. A new kind needs its row at the matching place.
constexpr StruckRow kStruck[] = {
    /* Sky */ {&S::throwBulletSize_Sky, true, false, false, false},
    /* Building */ {&S::throwBulletSize_Building, true, true, true, false},
    /* Actor */ {&S::throwBulletSize_Target, false, false, false, false},
    /* Penetration */ {&S::throwBulletSize_Target, false, false, false, true},
};
const StruckRow& RowOf(PlayerBulletController::Struck struck) { return kStruck[static_cast<int>(struck)]; }
}  // namespace

// A struck flight ends at its hit. A sky pellet follows its own ray, made unit length: (0, 0, 2)
// becomes (0, 0, 1) and ends 100 units along z from the rig. A single bullet, or a ray too short
// to divide by, uses the rig's forward instead.
glm::vec3 PlayerBulletController::EndOf(const Flight& flight) const {
    if (flight.struck != Struck::Sky) return flight.hit.point;
    const float len = glm::length(flight.direction);
    const glm::vec3 dir =
        flight.pellet >= 0 && len > 1e-6f ? flight.direction / len : GetTransform().Forward();
    return GetTransform().Position() + dir * kSkyDistance;
}

// The order of the tests is the rule: a final kill outranks the caller's ease, which outranks the
// shot's state. A pellet on an actor without a given ease flies linearly, as its row does not ask
// PelletEase.
engine::Ease PlayerBulletController::EaseOf(const Flight& flight) {
    if (flight.finalKill) return throwBulletEaseType;
    if (flight.ease) return *flight.ease;
    if (flight.pellet >= 0 && RowOf(flight.struck).pelletEaseFromShot) return PelletEase();
    return engine::Ease::Linear;
}

void PlayerBulletController::ThrowBullet(const Flight& flight) {
    const StruckRow& row = RowOf(flight.struck);
    const bool pellet = flight.pellet >= 0;
    const int layer = ProjectLayer(flight.finalKill ? "Gun" : "DynamicObjects");
    engine::GameObject* bullet = pellet ? PelletFor(flight.pellet, layer) : NewBullet(layer);
    if (!bullet) {
        // No bullet means no landing, and it is the landing that would have restarted the world's
        // clock.
        if (flight.finalKill) ClockBackWithoutBullet();
        return;
    }
    // After the pellet is taken: taking it lands its previous flight, which may change the shot's state.
    const engine::Ease ease = EaseOf(flight);
    const glm::vec3 end = EndOf(flight);
    Place(bullet, end, this->*row.size);

    engine::GameObject* flashObject = nullptr;
    if (pellet) {
        PelletFlash(end);  // returns itself to the pool
    } else {
        if (flight.finalKill) {
            // These steps are timed to thirds of the flight: with throwBulletTime at 5 they get
            // about 1.67 and 3.33 seconds.
            if (Bullet* look = bullet->GetComponent<Bullet>()) {
                look->RotationStart();
                look->BottomOut(throwBulletTime / 3.0f);
                look->MiddleOut(throwBulletTime / 3.0f * 2.0f);
            }
        }
        flashObject = ShowFlash(end);
        if (flashObject && flight.finalKill) GameUtils::SetLayerRecursively(flashObject, layer);
    }
    // Several pellets of one volley may each be a final kill; the first one carries the cameras
    // and the rest just fly. Place has to come first, because the cameras are aimed from the
    // bullet's position.
    if (flight.finalKill && lastShot_Start) {
        LastShootCameraWalking_Start(&bullet->GetTransform());
        lastShot_Start = false;
    }

    // A pooled bullet flies again and again: its tween (with the callback that lands it) and its landing
    // record are made once and reused, unless its last flight is somehow still under way.
    Bullet* look = bullet->GetComponent<Bullet>();
    std::shared_ptr<BulletLanding> landing;
    // The reused tween's callback holds this same record, so overwriting it below redirects the
    // landing. A flight still under way keeps its old record, and the new one gets its own.
    if (look && look->landing && !look->flight.IsActive()) landing = look->landing;
    else landing = std::make_shared<BulletLanding>();
    *landing = {.rig = this,
                .bullet = bullet,
                .flash = flashObject,
                .struck = flight.struck,
                .pellet = pellet,
                .finalKill = flight.finalKill,
                .hasWall = flight.buildingHit,
                .hit = flight.hit,
                .wall = flight.building};
    // A bullet without a Bullet component has nowhere to keep its tween, so a local handle stands
    // in and nothing is reused.
    engine::Tween spare;
    engine::Tween& tween = look ? look->flight : spare;
    if (look) look->landing = landing;
    const bool again = engine::Tweens::MoveAgain(tween, bullet->GetTransform(), end, throwBulletTime);
    // Ease and clock are set again for each flight, as the ease can differ from the last one.
    // Unscaled time is needed because a final kill starts with the time scale at 0, where a scaled
    // move would stand still.
    tween.SetEase(ease).SetUnscaled();
    // A reused tween already has its callback, so it is set only on a new one.
    if (!again) tween.OnComplete([landing] { Land(*landing); });
}

// The rig may be gone by the time a bullet lands. Effects, probe and flash flag are then skipped,
// but the bullet is still parked or returned.
void PlayerBulletController::Land(BulletLanding landing) {
    const StruckRow& row = RowOf(landing.struck);
    const engine::Ref<PlayerBulletController>& self = landing.rig;
    const engine::RaycastHit& hit = landing.hit;
    // Must come before the bullet is returned: the closing move takes the cameras off it, and
    // otherwise they would go into the pool with it.
    if (self && landing.finalKill) self->FinalLanding(hit);
    if (self && row.impactAtHit) self->PlayImpact(hit.point, hit.normal, hit.GetTransform());
    if (self && row.wallImpact && landing.hasWall) self->PlayImpact(landing.wall.point, landing.wall.normal, nullptr);
    if (landing.pellet) {
        Park(landing.bullet);
    } else {
        Return(landing.bullet);
        Return(landing.flash);
    }
    if (self && row.probe) self->Probe(hit.point);
    // Gives the next volley its flash; PelletFor takes it back when this landing was forced in the
    // middle of a volley.
    if (self && landing.pellet) self->fireEffected = true;
}

namespace {
PlayerBulletController::Flight Record(const HitPenetration& record, bool finalKill) {
    PlayerBulletController::Flight f;
    f.struck = PlayerBulletController::Struck::Penetration;
    // The bullet flies to the last thing hit, straight through the wall; the wall's impact is
    // played when the flight lands.
    f.hit = record.hit_LastOne;
    f.buildingHit = record.buildingHit;
    f.building = record.hit_Building;
    f.finalKill = finalKill;
    return f;
}
}  // namespace

void PlayerBulletController::ThrowBullet_Sky() { ThrowBullet({}); }

void PlayerBulletController::ThrowBullet_Building(const engine::RaycastHit& hit) {
    ThrowBullet({.struck = Struck::Building, .hit = hit});
}

void PlayerBulletController::ThrowBullet_Citizen(const engine::RaycastHit& hit) {
    ThrowBullet({.struck = Struck::Actor, .hit = hit});
}

void PlayerBulletController::ThrowBullet_Target(const engine::RaycastHit& hit) { ThrowBullet_Citizen(hit); }

void PlayerBulletController::ThrowBullet_Penetration(const HitPenetration& record) {
    ThrowBullet(Record(record, false));
}

void PlayerBulletController::ThrowBullet_Sky(const glm::vec3& direction, const std::string& index) {
    // A text that IndexOf turns down gives -1, so the flight goes out as a single bullet along the
    // rig's forward.
    ThrowBullet({.direction = direction, .pellet = IndexOf(index)});
}

void PlayerBulletController::ThrowBullet_Building(const engine::RaycastHit& hit, const glm::vec3&,
                                                  const std::string& index) {
    // The direction is left unnamed because a struck flight ends at its hit point. It is kept so
    // the pellet forms take the same leading arguments.
    ThrowBullet({.struck = Struck::Building, .hit = hit, .pellet = IndexOf(index)});
}

void PlayerBulletController::ThrowBullet_Citizen(const engine::RaycastHit& hit, const glm::vec3&,
                                                 const std::string& index, engine::Ease ease) {
    ThrowBullet({.struck = Struck::Actor, .hit = hit, .pellet = IndexOf(index), .ease = ease});
}

void PlayerBulletController::ThrowBullet_Target(const engine::RaycastHit& hit, const glm::vec3& direction,
                                                const std::string& index, engine::Ease ease) {
    ThrowBullet_Citizen(hit, direction, index, ease);
}

void PlayerBulletController::ThrowBullet_LastShot_Target(const engine::RaycastHit& hit) {
    ThrowBullet({.struck = Struck::Actor, .hit = hit, .finalKill = true});
}

void PlayerBulletController::ThrowBullet_LastShot_Target(const engine::RaycastHit& hit, const glm::vec3&,
                                                         const std::string& index) {
    ThrowBullet({.struck = Struck::Actor, .hit = hit, .pellet = IndexOf(index), .finalKill = true});
}

void PlayerBulletController::ThrowBullet_LastShot_Target(const HitPenetration& record) {
    ThrowBullet(Record(record, true));
}

void PlayerBulletController::ClockBackWithoutBullet() {
    // The kill rule has stopped the world for the ride; without a bullet to ride, time still comes back
    // when the bullet would have landed.
    if (!lastShot_End) return;
    // The flag is shared with FinalLanding, so whichever comes first restarts the clock and the
    // other does nothing.
    lastShot_End = false;
    // Runs on unscaled time, since the world's clock is stopped. The ending time is copied, so the
    // callback does not need the rig.
    engine::Timers::After(
        throwBulletTime, [ending = bulletCameraPos_EndingTime] { ReturnTheClock(ending); },
        engine::TimeKind::Unscaled);
}

// Eases the time scale from its present value to 1 over twice the ending time: with 1.0 that is 2
// real seconds. On scaled time a start from 0 would not advance.
void PlayerBulletController::ReturnTheClock(float endingTime) {
    // Not tied to the rig: whatever happens to it, the world's clock comes all the way back.
    engine::Tweens::To([] { return engine::Time::TimeScale(); },
                       [](float v) { engine::Time::SetTimeScale(v); }, 1.0f, endingTime * 2.0f)
        .SetUnscaled();
}

void PlayerBulletController::FinalLanding(const engine::RaycastHit& hit) {
    // The closing move must run once, because it shifts bulletCameraPos_Ending in place and a
    // second run would add the struck position again.
    if (!lastShot_End) return;
    LastShootCameraWalking_End(hit);
    lastShot_End = false;
}

// ---------------------------------------------------------------------------------------- bullet camera

void PlayerBulletController::LastShootCameraWalking_Start(engine::Transform* bullet) {
    if (!bullet) return;
    PlayerCameraController* cams = cameras_;
    if (GameSoundManager* sound = Sound()) sound->AllStop_AMB();
    engine::GameObject* action = cams ? cams->ActionCamera.Get() : nullptr;
    engine::GameObject* fps = cams ? cams->FPSCamera.Get() : nullptr;
    if (engine::MotionBlur* blur = BlurOf(action)) {
        const engine::Ref<engine::MotionBlur> ref(blur);
        engine::Tweens::To([ref] { return ref ? ref->blurAmount : 0.0f; },
                           [ref](float v) {
                               if (ref) ref->blurAmount = v;
                           },
                           0.2f, throwBulletTime)
            .SetEase(engine::Ease::Linear)
            .SetUnscaled()
            .SetLink(blur);
    }
    if (cams && cams->MainCamera) cams->MainCamera->SetActive(false);
    if (PlayerZoomControoller* zoom = zoom_) {
        if (zoom->ScopeAim) {
            if (auto* overlay = zoom->ScopeAim->GetComponent<ScopeAim>())
                if (overlay->scopeAim_Mark) overlay->scopeAim_Mark->GetGameObject()->SetActive(false);
            zoom->ScopeAim->SetActive(false);
        }
        if (zoom->NormalAim) zoom->NormalAim->SetActive(false);
    }

    // Whatever an earlier ride left in the lists and the counter is dropped, so the look-at blend
    // starts from its first offset.
    rideCameras_.clear();
    rideTweens_.clear();
    rideElapsed_ = 0.0f;

    const engine::Ref<PlayerBulletController> self(this);
    const engine::Ref<engine::Transform> carrier(bullet);
    for (engine::GameObject* cam : {action, fps}) {
        if (!cam) continue;
        cam->SetActive(true);
        engine::Transform& t = cam->GetTransform();
        t.SetParent(bullet, false);
        t.SetLocalPosition(bulletCameraPos_Start);
        t.SetLocalRotation(glm::quat(1, 0, 0, 0));
        // The offset is added to the bullet's world position without its rotation, so it runs
        // along the world's axes.
        t.LookAt(bullet->Position() + bulletLookAt_Start);
        rideCameras_.emplace_back(cam);
    }
    for (const GoRef& cam : rideCameras_) {
        const engine::Ref<engine::Transform> view(&cam->GetTransform());
        // The path is asked for in local space, so the points are offsets from the moving bullet;
        // the closing move passes false and uses world points.
        rideTweens_.push_back(engine::Tweens::Path(cam->GetTransform(), bulletCameraPos_Moving,
                                                   throwBulletTime, engine::PathType::CatmullRom, true, 10)
                                  .SetUnscaled()
                                  .OnUpdate([self, view, carrier] {
                                      PlayerBulletController* c = self.Get();
                                      if (!c || !view || !carrier) return;
                                      // Both cameras add to the one counter, on the world's clock.
                                      c->rideElapsed_ += engine::Time::DeltaTime();
                                      // f blends the two look-at offsets: a counter of 1.25 with a
                                      // flight time of 5 gives 0.25, a quarter of the way. A
                                      // flight time of zero gives 1, the end offset at once, and
                                      // avoids the division.
                                      const float f = c->throwBulletTime > 0
                                                          ? c->rideElapsed_ / c->throwBulletTime
                                                          : 1.0f;
                                      view->LookAt(carrier->Position() +
                                                   glm::mix(c->bulletLookAt_Start, c->bulletLookAt_End, f));
                                  }));
    }
}

void PlayerBulletController::LastShootCameraWalking_End(const engine::RaycastHit& hit) {
    PlayerCameraController* cams = cameras_;
    if (GameSoundManager* sound = Sound()) sound->Play_Public_CurrentAMB_InGame();
    ReturnTheClock(bulletCameraPos_EndingTime);

    // The ride's moves are stopped before the closing ones start, or both would drive the same
    // cameras.
    for (engine::Tween& t : rideTweens_) t.Kill();
    rideTweens_.clear();
    // From here OnDestroy no longer claims these cameras.
    rideCameras_.clear();
    engine::GameObject* action = cams ? cams->ActionCamera.Get() : nullptr;
    engine::GameObject* fps = cams ? cams->FPSCamera.Get() : nullptr;
    // Detached with the world pose kept, so the closing move begins where the ride left off.
    if (fps) fps->GetTransform().SetParent(nullptr, true);
    if (action) action->GetTransform().SetParent(nullptr, true);
    if (engine::MotionBlur* blur = BlurOf(action)) blur->SetEnabled(false);
    GameUtils::SetLayerRecursively(GetGameObject(), ProjectLayer("HidingObjects"));  // the rig's object

    const engine::Transform* struck = hit.GetTransform();
    // The points are taken from the struck object's position, or from the hit point when the hit
    // has no transform.
    const glm::vec3 origin = struck ? struck->Position() : hit.point;
    // With the struck object at (10, 0, 5), a point of (0, 2, 0) becomes (10, 2, 5).
    for (glm::vec3& p : bulletCameraPos_Ending) p += origin;
    // Copied because hit refers to the landing record, which is gone by the time the updates below
    // run.
    const glm::vec3 point = hit.point;
    for (engine::GameObject* cam : {action, fps}) {
        if (!cam) continue;
        const engine::Ref<engine::Transform> view(&cam->GetTransform());
        engine::Tweens::Path(cam->GetTransform(), bulletCameraPos_Ending, bulletCameraPos_EndingTime,
                             engine::PathType::CatmullRom, false, 10)
            .SetUnscaled()
            .OnUpdate([view, point] {
                if (view) view->LookAt(point);
            });
    }
}

void PlayerBulletController::OnDestroy() {
    // Cameras still riding a bullet belong to this rig: they go with it rather than into the pool.
    for (const GoRef& cam : rideCameras_)
        if (engine::GameObject* go = cam.Get(); go && !go->GetTransform().IsChildOf(&GetTransform()))
            engine::GameObject::Destroy(go);
    // A camera still under the rig's own transform was passed over above, since it goes along with
    // the rig's object.
    rideCameras_.clear();
    rideTweens_.clear();
}
