/*
 * Keeps at most one instance of each pop-up, keyed by name, and reuses it between shows. Spawn
 * creates or finds the instance and switches it on, Despawn switches it off but leaves it cached,
 * and Dispose destroys it so that the next Spawn loads it afresh.
 */
#include "core/ui/PopUpPools.h"

#include "core/GameUtils.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"

namespace {

void ResetPose(engine::Transform& t) {
    // Local values, so the instance sits exactly on its parent; glm's quaternion takes w first,
    // which makes this the identity rotation.
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
}

}  // namespace

PopUpPools::~PopUpPools() = default;

void PopUpPools::Describe(engine::FieldSet<PopUpPools>&) {}

void PopUpPools::Awake() { spawnPopUpList.clear(); }

engine::Transform* PopUpPools::Spawn(const std::string& popupName) {
    GameUtils::Log("PopUpPools popupName : " + popupName);
    engine::Transform* instance = nullptr;
    if (auto it = spawnPopUpList.find(popupName); it != spawnPopUpList.end()) {
        instance = it->second.Get();
        if (!instance || instance->GetGameObject()->IsDestroying()) {
            // Destroyed behind the cache's back: forget it; the next show makes a new one.
            spawnPopUpList.erase(it);
            return nullptr;
        }
    } else {
        engine::GameObject* go = engine::Resources::Instantiate("PopUpPools/" + popupName, &GetTransform());
        // A failed load caches nothing and returns null, so the next call tries again.
        if (go) {
            instance = &go->GetTransform();
            ResetPose(*instance);
            spawnPopUpList[popupName] = instance;
            GameUtils::Log("PopUpPools Spawn Success : " + popupName);
        }
    }
    if (instance) instance->GetGameObject()->SetActive(true);
    return instance;
}

void PopUpPools::Despawn(engine::Transform* popUpTransform) {
    if (!popUpTransform) return;
    popUpTransform->GetGameObject()->SetActive(false);
    // The pop-up may have been moved under another parent while shown; it returns to the pool
    // before its local pose is reset.
    popUpTransform->SetParent(&GetTransform(), false);
    ResetPose(*popUpTransform);
}

// Compares against the cached instances, so a despawned pop-up that is still cached also counts as
// spawned.
bool PopUpPools::IsSpawned(const engine::Transform* popUpTransform) const {
    if (!popUpTransform) return false;
    for (const auto& [name, t] : spawnPopUpList)
        if (t.Get() == popUpTransform) return true;
    return false;
}

void PopUpPools::Dispose(const std::string& popupName) {
    auto it = spawnPopUpList.find(popupName);
    if (it == spawnPopUpList.end()) return;
    if (engine::Transform* t = it->second.Get()) engine::GameObject::Destroy(t->GetGameObject());
    spawnPopUpList.erase(it);
}

ENGINE_REGISTER_COMPONENT(PopUpPools)
