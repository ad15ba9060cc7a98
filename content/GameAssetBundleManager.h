#pragma once
// The game's front door to content bundles: the catalogue (costumes, weapons, weapon parts, chapters, the
// match scene), the start-up download of the data loader, one download front end per kind of content with
// a completion action the caller sets before calling, and the getters of downloaded templates and images.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/AssetBundleManager.h"
#include "content/GameAssetBundleData.h"
#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
}

namespace engine {
class GameObject;
}

class GameAssetBundleManager : public engine::Component {
  public:
    using Action = std::function<void()>;
    using BundleList = std::map<std::string, GameAssetBundleDataPtr>;
    // The content server: the setting, else the shipped address.
    static constexpr const char* kServerUrlSetting = "content.serverUrl";
    static constexpr const char* kShippedServerUrl = "http://127.0.0.1:8090/";
    // On: the start list also fetches the balance and localization table bundles (default off).
    static constexpr const char* kStartTableBundlesSetting = "content.startTableBundles";

    // Packaged with the app and read from it on Android.
    static const std::vector<std::string>& StreamingAssetsBundles();

    bool isCleanCache = false;
    std::string baseURL;
    std::vector<GameAssetBundleDataPtr> startAssetBundles;
    BundleList CostumeBundleList;
    BundleList WeaponBundleList;
    BundleList WeaponPartsBundleList;
    BundleList ChapterBundleList;
    BundleList SceneBundleList;
    std::vector<bool> downloadCompleteList;
    bool isDownloading = false;
    std::vector<GameAssetBundleDataPtr> downloadList;
    std::string lastLoad_DownloadStart_Chapter;
    Action OnDownloading_Chapter_Complete;
    Action OnDownloading_Scene_Complete;
    std::string lastLoad_DownloadStart_Costume_ForUI;
    Action OnDownloading_Costume_ForUI_Complete;
    std::string lastLoad_DownloadStart_Weapon_ForUI;
    Action OnDownloading_Weapon_ForUI_Complete;
    // Run once after the next menu-weapon completion, then cleared.
    std::vector<Action> OnDownloading_Weapon_ForUI_Complete_Multi;
    std::vector<GameAssetBundleDataPtr> DownloadStart_Weapon_ForUI_AssetBundleKeys;
    std::vector<std::string> weaponKeyList;
    std::string lastLoad_DownloadStart_Weapon_ForInGame;
    Action OnDownloading_Weapon_ForInGame_Complete;
    std::vector<GameAssetBundleDataPtr> DownloadStart_Weapon_Parts_ForInGame_AssetBundleKeys;
    Action OnDownloading_Weapon_Parts_ForInGame_Complete;
    std::vector<GameAssetBundleDataPtr> DownloadStart_Weapon_Parts_ForUI_AssetBundleKeys;
    Action OnDownloading_Weapon_Parts_ForUI_Complete;

    void Awake() override;

    // Catalogue, start list and loader set-up; once, from MainCore::Init.
    void SetAssetBundleList();
    // The start-up download; ends in one DataLoader::OnCompletedDownloadFiles.
    void DownloadStart();
    void OnDownloading(float progress, int32_t fileIndex, bool isComplete, const std::string& error);
    bool CheckAllDownload() const;
    std::string CheckStreamingAssets(const std::string& url, const std::string& bundleName) const;
    void InitLastLoad();

    // A front end's download whose bundle failed waits here for the network error dialog, with the
    // overlay still up. Retry hides the overlay and asks for the same content again (past its repeat
    // guard); Drop hides the overlay and forgets it (its guard too, so that asking again fetches it),
    // leaving the screen as it was. Both answer false when no such download waits (the start-up
    // download restarts the data loader instead).
    bool HasFailedDownload() const { return static_cast<bool>(failedDownload_); }
    bool RetryFailedDownload();
    bool DropFailedDownload();

    void DownloadStart_Chapter(int32_t chapter);
    void OnDownloading_Chapter(float progress, int32_t fileIndex, bool isComplete, const std::string& error);
    void DownloadStart_Scene(const std::string& key);
    void OnDownloading_Scene(float progress, int32_t fileIndex, bool isComplete, const std::string& error);
    void DownloadStart_Costume_ForUI(const std::string& key);
    void OnDownloading_Costume_ForUI(float progress, int32_t fileIndex, bool isComplete,
                                     const std::string& error);
    void DownloadStart_Weapon_ForUI(const std::string& key);
    void DownloadStart_Weapon_ForUI(const std::vector<std::string>& keys, Action onComplete);
    void OnDownloading_Weapon_ForUI(float progress, int32_t fileIndex, bool isComplete,
                                    const std::string& error);
    void DownloadStart_Weapon_ForInGame(const std::string& key);
    void OnDownloading_Weapon_ForInGame(float progress, int32_t fileIndex, bool isComplete,
                                        const std::string& error);
    void DownloadStart_Weapon_Parts_ForInGame(const std::vector<std::string>& keys);
    void OnDownloading_Weapon_Parts_ForInGame(float progress, int32_t fileIndex, bool isComplete,
                                              const std::string& error);
    void DownloadStart_Weapon_Parts_ForUI(const std::vector<std::string>& keys);
    void OnDownloading_Weapon_Parts_ForUI(float progress, int32_t fileIndex, bool isComplete,
                                          const std::string& error);

    engine::GameObject* GetCostumePrefab_ForUI(const std::string& key);
    std::optional<PrefabAsset> GetCostumePrefab_ForUI_NoInstantiate(const std::string& key);
    engine::GameObject* GetWeaponPrefab_ForUI(const std::string& key);
    std::optional<PrefabAsset> GetWeaponPrefab_NoInstantiate_ForUI(const std::string& key);
    std::optional<Sprite> GetWeaponPrefab_NoInstantiate_ForImage(const std::string& key);
    engine::GameObject* GetWeaponPrefab_ForGame(const std::string& key);
    engine::GameObject* GetWeaponPartsPrefab_ForGame(const std::string& key);
    engine::GameObject* GetWeaponPartsPrefab_ForUI(const std::string& key);
    GameAssetBundleDataPtr WeaponPartsPrefabNameToAssetData(const std::string& key);

    // Hooks that nothing in the game calls.
    void TestCode_Init();
    void TestCode_Download();
    void TestCode_Run();
    static std::string CountTo00(int count);

    static void Describe(engine::FieldSet<GameAssetBundleManager>& f);

  private:
    enum class Front { Chapter, Scene, Costume, WeaponForUI, WeaponForInGame, PartsForInGame, PartsForUI };
    // The single-bundle request pattern; `guard` null for the unguarded front ends.
    void SingleRequest(Front front, const BundleList& list, const std::string& key, std::string* guard);
    void ListRequest(Front front, const BundleList& list, const std::vector<std::string>& keys,
                     Action onComplete);
    void FrontProgress(Front front, float progress, bool isComplete, const std::string& error);
    // When the download fails, `retry` asks for the same content again and `forget` (may be empty) lets
    // the front end's repeat guard go, so that a later request fetches it.
    AssetBundleManager::OnDownloadProgressUpdate HandlerFor(Front front, Action retry, Action forget = {});
    void FrontFailed(Action retry, Action forget);
    static GameAssetBundleDataPtr Lookup(const BundleList& list, const std::string& key,
                                         const char* listName);
    void Add(BundleList& list, const std::string& key, const std::string& bundle, int32_t android,
             int32_t ios);
    static std::string ServerBase();

    Action failedDownload_;
    Action forgetFailedDownload_;
};
