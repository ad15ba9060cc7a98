/*
 * Shows where shots land: an impact particle is taken from a pool, turned to face out of the
 * surface and handed back after five seconds, while hit decals are painted straight onto a target
 * object. OnEnable settles which decal name the two paint operations share. The particle name
 * starts empty and is filled by PlayerGunSelectController from one of the four per-gun names;
 * until then PlayHitEffect only warns. The paint operations are also registered by name for graphs
 * and differ just in the size they pass.
 */
#include "player/PlayerDecalController.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "engine/graph/GraphOperations.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/physics/Decals.h"
#include "engine/pool/Pool.h"
#include "engine/time/Timers.h"
#include "net/VelkErrorManager.h"
#include "player/EffectLayers.h"

ENGINE_REGISTER_COMPONENT(PlayerDecalController)
ENGINE_GRAPH_OPERATION(PlayerDecalController, "DrawHitDecal", &PlayerDecalController::DrawHitDecal)
ENGINE_GRAPH_OPERATION(PlayerDecalController, "DrawHitDecal_Preload",
                       &PlayerDecalController::DrawHitDecal_Preload)

namespace {
constexpr const char* kPool = "GamePoolManager";

// The rotation that turns the world up axis onto `normal`.
glm::quat UpTo(const glm::vec3& normal) {
    const float len = glm::length(normal);
    // Written as a negated comparison so that a NaN length takes this exit too, along with a zero
    // normal. Both give the identity rotation instead of a division by a useless length.
    if (!(len > 1e-6f)) return glm::quat(1, 0, 0, 0);
    const glm::vec3 n = normal / len;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const float d = glm::dot(up, n);
    // Straight down has no single shortest turn; turn about the x axis.
    if (d < -0.9999f) return glm::angleAxis(glm::pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
    // Nearly parallel to up, the cross product shrinks towards zero and has no usable direction,
    // and a dot product rounded above 1 would make acos return NaN, so no turn is made.
    if (d > 0.9999f) return glm::quat(1, 0, 0, 0);
    // For a wall normal of (1, 0, 0), d is 0, the angle is a quarter turn and the axis is (0, 0,
    // -1), which carries up onto +x.
    return glm::angleAxis(std::acos(d), glm::normalize(glm::cross(up, n)));
}
}  // namespace

void PlayerDecalController::Describe(engine::FieldSet<PlayerDecalController>& f) {
    f.Field("hitDecal_Hard", &PlayerDecalController::hitDecal_Hard)
        .Field("hitDecal_Light", &PlayerDecalController::hitDecal_Light)
        .Field("sniperRifleHitParticle", &PlayerDecalController::sniperRifleHitParticle)
        .Field("assaultRifleHitParticle", &PlayerDecalController::assaultRifleHitParticle)
        .Field("shotGunHitParticle", &PlayerDecalController::shotGunHitParticle)
        .Field("pistolHitParticle", &PlayerDecalController::pistolHitParticle)
        .Field("decalSize", &PlayerDecalController::decalSize)
        .Field("hitDecalSize", &PlayerDecalController::hitDecalSize)
        .Field("hitDecalSize_Preload", &PlayerDecalController::hitDecalSize_Preload);
}

void PlayerDecalController::OnEnable() {
    MainCore* core = MainCore::Instance();
    const LocalizationDataManager_v2* texts = core ? core->localizationDataManager_v2 : nullptr;
    // Without a core or its localization data the hard decal is used. The language is read only
    // here, so a later change of it shows at the next enable.
    hitDecal = texts && texts->language == "Korean" ? hitDecal_Light : hitDecal_Hard;
}

void PlayerDecalController::OnDestroy() {
    // Reaches only the latest particle's timer, since earlier handles were replaced. Those timers
    // may still fire after this component is gone, which works because their callback captures
    // nothing of it.
    effectDelayTimer.Dispose();
    effectDelayTimer = engine::Disposable();
}

void PlayerDecalController::PlayHitEffect(const glm::vec3& position, const glm::vec3& normal,
                                          engine::Transform* parent) {
    engine::SpawnPool* pool = engine::PoolManager::Get(kPool);
    if (!pool || particle.empty() || !pool->HasTemplate(particle)) {
        engine::Log::Warn("PlayerDecalController: no impact particle '" + particle + "' in the pool \"" +
                          kPool + "\"");
        return;
    }
    engine::GameObject* fx = pool->Spawn(particle);
    if (!fx) return;
    GameUtils::SetLayerRecursively(fx, ProjectLayer("DynamicObjects"));
    engine::Transform& t = fx->GetTransform();
    t.SetPosition(position);
    t.SetRotation(UpTo(normal));
    t.SetLocalScale(decalSize);
    if (parent) t.SetParent(parent, true);
    // The callback keeps a Ref rather than the raw pointer and looks the pool up again when it
    // runs, because either may have gone in the five seconds between; it then ends quietly.
    engine::Ref<engine::GameObject> ref(fx);
    // Dropping the previous handle leaves its timer running: every particle goes back on its own.
    effectDelayTimer = engine::Timers::After(5.0, [ref] {
        engine::SpawnPool* p = engine::PoolManager::Get(kPool);
        engine::GameObject* go = ref.Get();
        if (!p || !go) return;
        // A particle the pool holds no key for (given back early): reported, and the mission goes on.
        if (!p->IsSpawned(go)) {
            VelkErrorManager::SendLog(VelkErrorManager::ErrorTitle::AdmobManager,
                                      "The given key '" + go->Name() + "' was not present in the pool \"" +
                                          std::string(kPool) + "\"");
            return;
        }
        p->Despawn(go);
    });
}

void PlayerDecalController::DrawHitDecal(engine::GameObject* target, const glm::vec3& spotPosition,
                                         const glm::quat& spotRotation) {
    engine::DecalPainter::Paint(target, spotPosition, spotRotation, hitDecal, hitDecalSize);
}

void PlayerDecalController::DrawHitDecal_Preload(engine::GameObject* target, const glm::vec3& spotPosition,
                                                 const glm::quat& spotRotation) {
    engine::DecalPainter::Paint(target, spotPosition, spotRotation, hitDecal, hitDecalSize_Preload);
}
