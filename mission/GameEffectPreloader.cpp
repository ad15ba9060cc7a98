/*
 * Warms the pool by sending each listed name through GameEffectManager::Spawn, the same path that
 * played effects take, and then schedules the return of every copy it got.
 */
#include "mission/GameEffectPreloader.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/pool/Pool.h"
#include "mission/GameEffectManager.h"

ENGINE_REGISTER_COMPONENT(GameEffectPreloader)

void GameEffectPreloader::Describe(engine::FieldSet<GameEffectPreloader>& f) {
    f.Field("preLoadNames", &GameEffectPreloader::preLoadNames).Field("preLoadPos", &GameEffectPreloader::preLoadPos);
}

void GameEffectPreloader::PreLoad() {
    engine::SpawnPool* pool = engine::PoolManager::Get("GamePoolManager");
    for (const std::string& name : preLoadNames) {
        engine::GameObject* copy = GameEffectManager::Spawn(name);
        // Spawn has already logged a missing pool or entry; skipping it lets the remaining names
        // still load.
        if (!copy || !pool) continue;
        engine::Transform& t = copy->GetTransform();
        if (preLoadPos) t.SetParent(preLoadPos.Get(), false);
        t.SetLocalPosition(glm::vec3(0.0f));
        t.SetLocalScale(glm::vec3(1.0f));
        // Returned only if still out: something else may have taken it back meanwhile.
        pool->Despawn(copy, 1.0);
    }
}
