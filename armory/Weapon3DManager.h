#pragma once
// The lobby's 3D weapon display: fetches the menu model of a weapon and its equipped part models through
// the content front end, mounts them under the turning holder, turns the weapon without end, follows a
// horizontal drag, and flies its camera to a part's camera point for the upgrade screen and back.
// A completion that finds no loaded model leaves the display as it was. Main thread only.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/GameDefine.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/time/Disposable.h"
#include "engine/tween/Tween.h"

namespace engine {
template <class T>
class FieldSet;
class Transform;
}  // namespace engine
namespace Sniper {
class Gun;
}

class Weapon3DManager : public engine::Component {
public:
    ~Weapon3DManager() override;
    static void Describe(engine::FieldSet<Weapon3DManager>& f);

    engine::Ref<engine::GameObject> weapon3D;
    engine::Ref<engine::Transform> gunPos;
    engine::Ref<engine::Transform> gunRotation;
    engine::Ref<Sniper::Gun> gun;
    engine::Ref<engine::Transform> gunCamera;
    engine::Tween gunRotTweenr;
    engine::Tween gunMovTweenr;
    glm::vec3 gunCameraOriginPos{0.0f};
    std::string SetGun3D_WeaponKey;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void SetGun3D(const std::string& weaponKey);
    void SetGunPos_Center();
    void SetGunPos_Shop();
    virtual void OnDownloading_Weapon_ForUI_Complete();
    void SetAllGunParts();
    void SetGunParts(const std::string& weaponKey, GameDefine::PartsType partsType, int32_t level, bool isAnimation);
    void SetGunPartObject(engine::Transform* anchor, const std::string& partName);
    void DestroyGun();
    static void ChangeLayersRecursively(engine::Transform* trans, const std::string& name);
    virtual void GunAutoRotation();
    void GunRotation_Touch(float delta_x, float delta_y);
    void MoveGunCamera(engine::Transform* moveWorldPos, engine::Transform* lookWorldPos);
    void ResetMoveGunCamera();

    // The anchor of a part type on the mounted model, or null (no model, or a type without one).
    engine::Transform* PartAnchor(GameDefine::PartsType partsType) const;
    // The part camera point of a part type on the mounted model, or null.
    engine::Transform* PartCameraPoint(GameDefine::PartsType partsType) const;
    // The part models mounted by the last completed full refresh, in mounting order.
    const std::vector<std::string>& MountedParts() const { return mountedParts_; }

private:
    void CameraFlight(engine::Transform* moveWorldPos);
    std::vector<std::string> mountedParts_;
    float pendingDragYaw_ = 0.0f;  // degrees of drag not yet turned
};

// Follows the first finger that touches while the lobby display is shown and turns the weapon with the
// finger's horizontal movement; later fingers are ignored until that one lifts.
class Weapon3DEasyTouchDrag : public engine::Component {
public:
    ~Weapon3DEasyTouchDrag() override;
    static void Describe(engine::FieldSet<Weapon3DEasyTouchDrag>& f);

    int32_t fingerIndex = -1;

    void Start() override;
    void OnEnable() override;
};
