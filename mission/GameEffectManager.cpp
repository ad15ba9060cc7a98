/*
 * Takes effect instances from the mission's pool and gives them back in two ways. PlayEffect
 * places one under a key, where it stays until StopEffect names that key; an instance taken
 * through Spawn can instead be handed to ReturnWhenPlayed, which times the return by its
 * particles. effectPools links keys to placed instances. The GamePlay part keeps a reference to
 * one scene object for lookup.
 */
#include "mission/GameEffectManager.h"

#include <algorithm>

#include "core/GameUtils.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/graph/GraphOperations.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Layers.h"
#include "engine/pool/Pool.h"

ENGINE_REGISTER_COMPONENT(GameEffectManager)
ENGINE_REGISTER_COMPONENT(GamePlay)

ENGINE_GRAPH_OPERATION(GameEffectManager, "PlayEffect",
                       [](GameEffectManager& self, int uniqNum, std::string effectName, engine::GameObject* target,
                          glm::vec3 localPosition) {
                           self.PlayEffect(uniqNum, effectName, target ? &target->GetTransform() : nullptr,
                                           localPosition);
                       })
ENGINE_GRAPH_OPERATION(GameEffectManager, "StopEffect", &GameEffectManager::StopEffect)

namespace {
constexpr const char* kPool = "GamePoolManager";
constexpr double kUnplayedLife = 5.0;  // seconds; an effect without particles is a flash of this length
engine::Ref<GamePlay> g_gamePlay;
}  // namespace

void GameEffectManager::Start() { effectPools.clear(); }

engine::GameObject* GameEffectManager::Spawn(const std::string& name) {
    engine::SpawnPool* pool = engine::PoolManager::Get(kPool);
    if (!pool || !pool->HasTemplate(name)) {
        engine::Log::Warn("GameEffectManager: no \"" + name + "\" in the pool " + kPool + "; no effect");
        return nullptr;
    }
    engine::GameObject* go = pool->Spawn(name);
    if (!go) return nullptr;
    const int layer = engine::Layers::NameToLayer("DynamicObjects");
    // A negative number means the layer name is not known; the instance then keeps the layer it
    // has.
    if (layer >= 0) GameUtils::SetLayerRecursively(go, layer);
    return go;
}

void GameEffectManager::ReturnWhenPlayed(engine::GameObject* instance) {
    engine::SpawnPool* pool = engine::PoolManager::Get(kPool);
    if (!pool || !instance) return;
    double life = 0.0;
    // The longest particle system decides: durations of 0.8 s and 2.5 s give 2.5 s.
    for (const engine::ParticleSystem* p : instance->GetComponentsInChildren<engine::ParticleSystem>(true))
        life = std::max(life, static_cast<double>(p->duration));
    pool->Despawn(instance, life > 0.0 ? life : kUnplayedLife);
}

void GameEffectManager::PlayEffect(int uniqNum, const std::string& effectName, engine::Transform* target,
                                   glm::vec3 localPosition) {
    // Checked before Spawn, so a refused call takes no instance from the pool.
    if (effectPools.count(uniqNum)) {
        engine::Log::Warn("GameEffectManager / PlayEffect / Error / uniqNum = " + std::to_string(uniqNum));
        return;
    }
    engine::GameObject* fx = Spawn(effectName);
    if (!fx) return;
    engine::Transform& t = fx->GetTransform();
    if (target) t.SetParent(target, false);
    // A reused instance may still carry the pose of its last use, so position, scale and rotation
    // are all set anew, local to the parent just given.
    t.SetLocalPosition(localPosition);
    t.SetLocalScale(glm::vec3(1.0f));
    t.SetLocalRotation(glm::quat(1, 0, 0, 0));
    effectPools[uniqNum] = &t;
    engine::EventLog::EmitDetail("effect", {{"name", effectName}, {"key", uniqNum}, {"action", "play"}},
                           "effect " + effectName + " under key " + std::to_string(uniqNum));
}

void GameEffectManager::StopEffect(int uniqNum) {
    auto it = effectPools.find(uniqNum);
    if (it == effectPools.end()) return;
    engine::Transform* t = it->second.Get();
    // The key is freed before the null check, so it can be used again even when the instance is
    // already gone.
    effectPools.erase(it);
    if (!t) return;
    engine::GameObject* fx = t->GetGameObject();
    const std::string name = fx->Name();
    // Detached before the return, so the pooled instance does not stay under the target and get
    // destroyed along with it.
    t->SetParent(nullptr, true);
    if (engine::SpawnPool* pool = engine::PoolManager::Get(kPool); pool && pool->IsSpawned(fx)) pool->Despawn(fx);
    engine::EventLog::EmitDetail("effect", {{"name", name}, {"key", uniqNum}, {"action", "stop"}},
                           "effect " + name + " under key " + std::to_string(uniqNum) + " stopped");
}

// ---- GamePlay ----

GamePlay* GamePlay::Instance() { return g_gamePlay.Get(); }

void GamePlay::Awake() {
    // The object's name decides: the component on any other object does not become the instance.
    if (GetGameObject()->Name() == "GamePlay") g_gamePlay = this;
}

void GamePlay::OnDestroy() {
    // A newer object may have registered itself by now, and its entry must survive the end of this
    // one.
    if (g_gamePlay.Get() == this) g_gamePlay.Reset();
}
