#pragma once
// Components on content the lobby display shows: GunParts flashes a part model yellow when the player has
// just got a new level of it; WeaponUI3DManager shows one weapon's menu model in a 3D view inside the UI,
// fetching its bundle first and queueing further keys while a fetch is pending.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
template <class T>
class FieldSet;
class MeshRenderer;
class UI3DModelView;
}  // namespace engine

class GunParts : public engine::Component {
public:
    static void Describe(engine::FieldSet<GunParts>& f);
    std::vector<engine::Ref<engine::MeshRenderer>> meshes;
    float changeColor = 0.3f;
    float effectTime = 0.25f;
    float myColor = 0.0f;

    // Up to (0.3, 0.3, 0) emission over 0.25 s and back to black over 0.25 s.
    void PlayEffect_Get();
    void Test() { PlayEffect_Get(); }

private:
    void Paint();
    engine::Tween flash_;
};

class WeaponUI3DManager : public engine::Component {
public:
    static void Describe(engine::FieldSet<WeaponUI3DManager>& f);
    engine::Ref<engine::UI3DModelView> weaponUI3D;
    std::string weaponKey;

    void SetGunUI3D(const std::string& gunKey);
    void OnDownloading_Weapon_ForUI_Complete();

private:
    void Queued();
};
