#pragma once
// Pooled effects placed and removed under whole-number keys by the scene graphs; and the one way a
// played effect goes back to the mission's pool.
#include <string>
#include <unordered_map>

#include <glm/vec3.hpp>

#include "engine/object/Component.h"

namespace engine {
class SpawnPool;
}

class GameEffectManager : public engine::Component {
public:
    std::unordered_map<int, engine::Ref<engine::Transform>> effectPools;

    void Start() override;

    // A key already in use is logged and leaves the placed effect as it is.
    void PlayEffect(int uniqNum, const std::string& effectName, engine::Transform* target, glm::vec3 localPosition);
    // An unknown key does nothing.
    void StopEffect(int uniqNum);

    // "GamePoolManager"'s instance of `name` on the moving-objects layer, or null (logged) when the pool
    // or the entry is missing.
    static engine::GameObject* Spawn(const std::string& name);
    // Returns the instance to its pool once its particles have played (5 s without any), unless
    // something returned it first.
    static void ReturnWhenPlayed(engine::GameObject* instance);
};

// The scene's "GamePlay" object; it has no behaviour of its own.
class GamePlay : public engine::Component {
public:
    static GamePlay* Instance();
    void Awake() override;
    void OnDestroy() override;
};
