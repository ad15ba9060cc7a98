/*
 * Takes named effects from one shared pool and gives them back, doing nothing when the pool, the
 * entry or the effect is not there.
 */
#include "actors/ActorEffects.h"

#include "core/GameUtils.h"
#include "engine/object/GameObject.h"
#include "engine/pool/Pool.h"
#include "player/EffectLayers.h"

engine::GameObject* ActorEffects::Spawn(const std::string& name) {
    engine::SpawnPool* pool = engine::PoolManager::Get(kPool);
    // Asking HasTemplate first keeps an unknown name from reaching the pool's Spawn.
    if (!pool || !pool->HasTemplate(name)) return nullptr;
    engine::GameObject* go = pool->Spawn(name);
    if (!go) return nullptr;
    GameUtils::SetLayerRecursively(go, ProjectLayer("DynamicObjects"));
    return go;
}

void ActorEffects::Return(engine::GameObject* effect) {
    engine::SpawnPool* pool = engine::PoolManager::Get(kPool);
    if (pool && effect && pool->IsSpawned(effect)) pool->Despawn(effect);
}
