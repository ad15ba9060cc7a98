#pragma once
// The instance cache of the screens: every screen is made once from its template "PopUpPools/{name}"
// and kept, inactive under this object, while it is closed.
#include <map>
#include <string>

#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
}

class PopUpPools : public engine::Component {
public:
    ~PopUpPools() override;
    static void Describe(engine::FieldSet<PopUpPools>& f);

    void Awake() override;

    // The instance for the name, made from its template on first use, activated; null when there is no
    // template, or when the known instance was destroyed meanwhile (forgotten; the next call makes one).
    engine::Transform* Spawn(const std::string& popupName);
    // Deactivates the instance and puts it back under this object with a reset pose.
    void Despawn(engine::Transform* popUpTransform);
    bool IsSpawned(const engine::Transform* popUpTransform) const;
    // Destroys the named instance (when still alive) and forgets it.
    void Dispose(const std::string& popupName);

    // Every instance ever made, by name, open or not.
    std::map<std::string, engine::Ref<engine::Transform>> spawnPopUpList;
};
