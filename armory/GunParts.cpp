/*
 * Animates the emission flash of a gun part and loads a weapon's menu model into a 3D view. The
 * flash runs on one float, myColor, which two chained tweens move up and down while their setter
 * repaints the meshes. The model side shares the content manager's completion list, and an empty
 * list is taken to mean that no fetch is pending. SetGunUI3D then starts a download at once,
 * otherwise it leaves a callback that leads to Queued. Both routes end in
 * OnDownloading_Weapon_ForUI_Complete, which shows the model and empties the list.
 */
#include "armory/GunParts.h"

#include "content/AssetBundleManager.h"
#include "content/GameAssetBundleManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/MeshRenderer.h"
#include "engine/ui/UI3DModelView.h"

ENGINE_REGISTER_COMPONENT(GunParts)
ENGINE_REGISTER_COMPONENT(WeaponUI3DManager)

void GunParts::Describe(engine::FieldSet<GunParts>& f) {
    // myColor is left out because it is running state that PlayEffect_Get resets.
    f.Field("meshes", &GunParts::meshes).Field("changeColor", &GunParts::changeColor).Field("effectTime", &GunParts::effectTime);
}

// Red and green take the same value and blue stays 0, so myColor 0.3 gives (0.3, 0.3, 0, 1). Mesh
// references that resolve to null are skipped.
void GunParts::Paint() {
    for (auto& m : meshes)
        if (engine::MeshRenderer* r = m.Get()) r->material.SetColor("_EmissionColor", {myColor, myColor, 0.0f, 1.0f});
}

void GunParts::PlayEffect_Get() {
    for (auto& m : meshes)
        if (engine::MeshRenderer* r = m.Get()) r->material.EnableKeyword("_EMISSION");
    // Resetting the value and killing the running tween makes a repeated call restart the flash
    // from black, instead of leaving two tweens writing myColor.
    myColor = 0.0f;
    flash_.Kill();
    // The closures can outlive this call, so they hold a Ref and test it on each use rather than
    // capturing a raw pointer.
    engine::Ref<GunParts> self(this);
    auto get = [self] { return self ? self->myColor : 0.0f; };
    auto set = [self](float v) {
        if (GunParts* g = self.Get()) {
            g->myColor = v;
            g->Paint();
        }
    };
    // The fall starts when the rise completes and is stored in flash_ too, so a later Kill reaches
    // whichever half is running.
    flash_ = engine::Tweens::To(get, set, changeColor, effectTime).SetLink(this).OnComplete([self, get, set] {
        if (GunParts* g = self.Get()) g->flash_ = engine::Tweens::To(get, set, 0.0f, g->effectTime).SetLink(g);
    });
}

namespace {
GameAssetBundleManager* Content() {
    MainCore* core = MainCore::Instance();
    return core ? core->gameAssetBundleManager : nullptr;
}
}  // namespace

void WeaponUI3DManager::Describe(engine::FieldSet<WeaponUI3DManager>& f) {
    f.Field("weaponUI3D", &WeaponUI3DManager::weaponUI3D);
}

// The key is stored before anything else because the completion handler takes no argument and
// reads weaponKey to know which model to show.
void WeaponUI3DManager::SetGunUI3D(const std::string& gunKey) {
    GameUtils::Log("WeaponUI3DManager SetGunUI3D () : " + gunKey);
    weaponKey = gunKey;
    GameAssetBundleManager* content = Content();
    if (!content) return;
    engine::Ref<WeaponUI3DManager> self(this);
    if (content->OnDownloading_Weapon_ForUI_Complete_Multi.empty()) {
        GameUtils::Log("WeaponUI3DManager OnDownloading_Weapon_ForUI_Complete () = null");
        // The handler is registered before the download starts, so the list is already non-empty
        // for other callers and a fetch that finishes at once still finds it.
        content->OnDownloading_Weapon_ForUI_Complete_Multi.push_back([self] {
            if (auto* s = self.Get()) s->OnDownloading_Weapon_ForUI_Complete();
        });
        if (engine::UI3DModelView* view = weaponUI3D.Get()) view->GetGameObject()->SetActive(false);
        content->lastLoad_DownloadStart_Weapon_ForUI.clear();
        GameUtils::Log("WeaponUI3DManager lastLoad_DownloadStart_Weapon_ForUI ()");
        content->DownloadStart_Weapon_ForUI(gunKey);
        GameUtils::Log("WeaponUI3DManager DownloadStart_Weapon_ForUI : " + gunKey);
        return;
    }
    GameUtils::Log("WeaponUI3DManager OnDownloading_Weapon_ForUI_Complete () != null");
    content->weaponKeyList.push_back(gunKey);
    content->OnDownloading_Weapon_ForUI_Complete_Multi.push_back([self] {
        if (auto* s = self.Get()) s->Queued();
    });
}

// Starts a download for the whole weaponKeyList, not just this component's key, and hides the view
// until the model is ready.
void WeaponUI3DManager::Queued() {
    GameAssetBundleManager* content = Content();
    if (!content || content->weaponKeyList.empty()) return;
    if (engine::UI3DModelView* view = weaponUI3D.Get()) view->GetGameObject()->SetActive(false);
    engine::Ref<WeaponUI3DManager> self(this);
    content->OnDownloading_Weapon_ForUI_Complete_Multi.push_back([self] {
        if (auto* s = self.Get()) s->OnDownloading_Weapon_ForUI_Complete();
    });
    content->lastLoad_DownloadStart_Weapon_ForUI.clear();
    GameUtils::Log("WeaponUI3DManager lastLoad_DownloadStart_Weapon_ForUI ()");
    content->DownloadStart_Weapon_ForUI(content->weaponKeyList, nullptr);
    GameUtils::Log("WeaponUI3DManager DownloadStart_Weapon_ForUI : " + weaponKey);
}

void WeaponUI3DManager::OnDownloading_Weapon_ForUI_Complete() {
    GameUtils::Log("WeaponUI3DManager OnDownloading_Weapon_ForUI_Complete () : " + weaponKey);
    GameAssetBundleManager* content = Content();
    engine::UI3DModelView* view = weaponUI3D.Get();
    if (!content || !view) return;
    view->GetGameObject()->SetActive(true);
    view->SetTargetRotation({0.0f, 0.0f, 0.0f});
    // If the prefab or its document is missing, the view keeps the template it had.
    if (auto prefab = content->GetWeaponPrefab_NoInstantiate_ForUI(weaponKey); prefab && prefab->document)
        view->SetTemplate(*prefab->document);
    // SetGunUI3D tests this list for emptiness, so clearing it lets the next request start a
    // download directly.
    content->OnDownloading_Weapon_ForUI_Complete_Multi.clear();
}
