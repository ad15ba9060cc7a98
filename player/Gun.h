#pragma once
// The anchor component on the root of every weapon model: where the bullet, muzzle, parts, scope and
// hands go. It has no behaviour.
#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
}
class Scope;

namespace Sniper {

class Gun : public engine::Component {
  public:
    static void Describe(engine::FieldSet<Gun>& f);

    engine::Ref<Scope> scope;
    engine::Ref<engine::Transform> BulletPos;
    engine::Ref<engine::Transform> FirePos;
    engine::Ref<engine::Transform> SilencerPos;
    engine::Ref<engine::Transform> MuzzlePos;
    engine::Ref<engine::Transform> AmmoPos;
    engine::Ref<engine::Transform> BodyPos;
    engine::Ref<engine::Transform> GripPos;
    engine::Ref<engine::Transform> ScopeOriginPos;
    engine::Ref<engine::Transform> MagazinePos_1;
    engine::Ref<engine::Transform> MagazinePos_2;
    engine::Ref<engine::Transform> LeftHandPos;
    engine::Ref<engine::Transform> RightHandPos;
    engine::Ref<engine::Transform> CameraPos_PartsSilencer;
    engine::Ref<engine::Transform> CameraPos_PartsMuzzle;
    engine::Ref<engine::Transform> CameraPos_PartsAmmo;
    engine::Ref<engine::Transform> CameraPos_PartsBody;
    engine::Ref<engine::Transform> CameraPos_PartsGrip;
    engine::Ref<engine::Transform> CameraPos_PartsScope;
    engine::Ref<engine::Transform> CameraPos_PartsMagazine;

    // Fills every unset anchor with the model's own root, so a model that came without anchors still
    // mounts (its parts then sit at the model's origin).
    void FillMissingAnchors();
};

}  // namespace Sniper
