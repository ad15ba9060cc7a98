/*
 * Exposes the anchors of weapon models, scopes and scope views to the engine under their field
 * names. It also settles two fallbacks for mounting a weapon: a place for missing anchors and a
 * layer for drawing. The string and the member pointer on each Field row belong together and have
 * to be changed as a pair.
 */
#include "player/Gun.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Layers.h"
#include "player/GunLayer.h"
#include "player/Scope.h"

ENGINE_REGISTER_COMPONENT(Sniper::Gun)
ENGINE_REGISTER_COMPONENT(Scope)
ENGINE_REGISTER_COMPONENT(ScopeView)

namespace Sniper {

void Gun::Describe(engine::FieldSet<Gun>& f) {
    f.Field("scope", &Gun::scope, engine::kSetByGame)
        .Field("BulletPos", &Gun::BulletPos)
        .Field("FirePos", &Gun::FirePos)
        .Field("SilencerPos", &Gun::SilencerPos)
        .Field("MuzzlePos", &Gun::MuzzlePos)
        .Field("AmmoPos", &Gun::AmmoPos)
        .Field("BodyPos", &Gun::BodyPos)
        .Field("GripPos", &Gun::GripPos)
        .Field("ScopeOriginPos", &Gun::ScopeOriginPos)
        .Field("MagazinePos_1", &Gun::MagazinePos_1)
        .Field("MagazinePos_2", &Gun::MagazinePos_2)
        .Field("LeftHandPos", &Gun::LeftHandPos)
        .Field("RightHandPos", &Gun::RightHandPos)
        .Field("CameraPos_PartsSilencer", &Gun::CameraPos_PartsSilencer)
        .Field("CameraPos_PartsMuzzle", &Gun::CameraPos_PartsMuzzle)
        .Field("CameraPos_PartsAmmo", &Gun::CameraPos_PartsAmmo)
        .Field("CameraPos_PartsBody", &Gun::CameraPos_PartsBody)
        .Field("CameraPos_PartsGrip", &Gun::CameraPos_PartsGrip)
        .Field("CameraPos_PartsScope", &Gun::CameraPos_PartsScope)
        .Field("CameraPos_PartsMagazine", &Gun::CameraPos_PartsMagazine);
}

// The list holds addresses, so the assignment reaches the members themselves. The scope and the
// seven CameraPos anchors are left out and can stay null after this, so their users have to test
// them.
void Gun::FillMissingAnchors() {
    engine::Transform* root = &GetTransform();
    for (engine::Ref<engine::Transform>* a :
         {&BulletPos, &FirePos, &SilencerPos, &MuzzlePos, &AmmoPos, &BodyPos, &GripPos, &ScopeOriginPos,
          &MagazinePos_1, &MagazinePos_2, &LeftHandPos, &RightHandPos})
        if (!*a) *a = root;
}

}  // namespace Sniper

void Scope::Describe(engine::FieldSet<Scope>& f) {
    f.Field("ScopeRoot", &Scope::ScopeRoot)
        .Field("ScopeView_Pos", &Scope::ScopeView_Pos)
        .Field("ScopeView_Rot", &Scope::ScopeView_Rot)
        .Field("ScopeView_Scale", &Scope::ScopeView_Scale)
        .Field("RearLens_Pos", &Scope::RearLens_Pos)
        .Field("RearLens_Rot", &Scope::RearLens_Rot)
        .Field("RearLens_Scale", &Scope::RearLens_Scale)
        .Field("ScopeCamera_Pos", &Scope::ScopeCamera_Pos)
        .Field("ScopeCamera_Rot", &Scope::ScopeCamera_Rot)
        .Field("ScopeCamera_Scale", &Scope::ScopeCamera_Scale);
}

void ScopeView::Describe(engine::FieldSet<ScopeView>& f) {
    f.Field("RearLens", &ScopeView::RearLens).Field("ScopeCamera", &ScopeView::ScopeCamera);
}

int GunLayer() {
    // The project's layer table names layer 9 "Gun".
    int layer = engine::Layers::NameToLayer("Gun");
    // Slot 9 is claimed only when no slot bears the name yet. If the table refuses, the result is
    // layer 0; a lookup that already gives 9 is returned untouched.
    if (layer < 0 && engine::Layers::SetLayerName(9, "Gun")) layer = 9;
    return layer < 0 ? 0 : layer;
}
