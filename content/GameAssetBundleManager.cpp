/*
 * Builds the catalogue that maps asset keys to bundles, downloads bundles on request and hands out
 * the prefabs and sprites in them. SetAssetBundleList must run first, since it fills the lists and
 * starts AssetBundleManager. DownloadStart fetches the start list and reports to DataLoader; later
 * requests go through SingleRequest or ListRequest, whose loader callbacks lead to FrontProgress,
 * which drives the overlay and runs the completion callbacks. A failed request is kept as a pair
 * of actions until RetryFailedDownload or DropFailedDownload takes it. The prefab and image
 * getters read loaded bundles and download nothing.
 */
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include "content/GameAssetBundleManager.h"

#include <algorithm>
#include <cstdio>

#include "content/AssetBundleDownloadingUI.h"
#include "content/DownloadProgressBar.h"
#include "core/DataLoader.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/bundle/BundleCache.h"
#include "engine/config/Settings.h"
#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Paths.h"
#include "engine/object/SceneManager.h"
#include "net/NetworkError.h"
#if __has_include("core/data/LocalizationDataManager_v2.h")
#include "core/data/LocalizationDataManager_v2.h"
// Without this header OnDownloading still recognises the localization bundle but passes it to no
// table.
#define HAVE_LocalizationDataManager_v2 1
#endif

ENGINE_REGISTER_COMPONENT(GameAssetBundleManager)

namespace {

// These two names are used in two places: SetAssetBundleList may add them to the start list, and
// OnDownloading compares finished bundles with them to notify the matching table.
constexpr const char* kBalanceBundle = "b2gvhabkxc";
constexpr const char* kLocalizationBundle = "l2xxieojdx";

// The search goes on from the place of the last cut, so "Key_Pistol_T0-0" without "Key_" gives
// "Pistol_T0-0". `what` must not be empty: an empty match is found again and again, and the loop
// would not end.
std::string RemoveAll(std::string s, const std::string& what) {
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at)) s.erase(at, what.size());
    return s;
}

// Pads to three digits to form the catalogue keys: 7 gives "007" and 40 gives "040".
std::string Num3(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", n);
    return buf;
}

// Takes the overlay held by MainCore and searches for one only when that is missing. The result
// can still be null, so callers test it before use.
AssetBundleDownloadingUI* Overlay() {
    if (MainCore* core = MainCore::Instance(); core && core->assetBundleDownloadingUI) {
        return core->assetBundleDownloadingUI;
    }
    return engine::GameObject::FindObjectOfType<AssetBundleDownloadingUI>(true);
}

// SingleRequest takes an active overlay as the sign that a UI weapon request has to wait.
bool OverlayActive() {
    AssetBundleDownloadingUI* o = Overlay();
    return o && o->GetGameObject()->ActiveInHierarchy();
}

// Gives null when the object or its component is absent; start-up progress then reaches no bar and
// completion is told to nobody.
DataLoader* FindDataLoader() {
    engine::GameObject* go = engine::GameObject::Find("DataLoader");
    return go ? go->GetComponent<DataLoader>() : nullptr;
}

// %g drops trailing zeros, so 0.5 is logged as "0.5" and 1.0 as "1".
std::string FloatText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

// The static vector lives until the program ends, so callers may hold the reference.
// CheckStreamingAssets compares these names exactly, in lower case as the catalogue writes its
// bundles.
const std::vector<std::string>& GameAssetBundleManager::StreamingAssetsBundles() {
    static const std::vector<std::string> names = {"sniperrifle_1", "muzzle_0",           "scope_0",
                                                   "magazine_0",    "ammo_sniperrifle_0", "chapter_0",
                                                   "sniperrifle_9", "sniperrifle_10"};
    return names;
}

void GameAssetBundleManager::Describe(engine::FieldSet<GameAssetBundleManager>& f) {
    f.Field("isCleanCache", &GameAssetBundleManager::isCleanCache)
        .Field("baseURL", &GameAssetBundleManager::baseURL);
}

// Only an empty baseURL gets the local folder; an address set through the described field stays
// until SetAssetBundleList replaces it on a platform it knows.
void GameAssetBundleManager::Awake() {
    GameUtils::Log("Application.persistentDataPath = " + engine::Paths::PersistentDataPath());
    isDownloading = false;
    // Other platforms keep a local folder of the build machine.
    if (baseURL.empty())
        baseURL = std::string("file://") + KESTRANE_BUILD_DIR + "/content-server/AssetBundles/Android/";
}

// The slash is added because the caller appends "AssetBundles/..." directly. An empty setting
// stays empty, and testing for that first keeps back() from being called on an empty string.
std::string GameAssetBundleManager::ServerBase() {
    std::string base = engine::Settings::Get(kServerUrlSetting, kShippedServerUrl);
    if (!base.empty() && base.back() != '/') base += '/';
    return base;
}

void GameAssetBundleManager::Add(BundleList& list, const std::string& key, const std::string& bundle,
                                 int32_t android, int32_t ios) {
    // emplace leaves an existing key alone, so the first entry wins and the repeat is only logged.
    // Each key gets an entry object of its own even when many keys name one bundle, which is why
    // ListRequest compares names and not pointers.
    if (!list.emplace(key, std::make_shared<GameAssetBundleData>(bundle, android, ios)).second) {
        engine::Log::Error("GameAssetBundleManager: catalogue key " + key + " given twice");
    }
}

// baseURL is settled before Initialize at the end, because the first Initialize fixes the base
// address. On a platform outside the two branches baseURL stays as it was. The catalogue lists are
// filled before the start list, which takes its entries from them.
void GameAssetBundleManager::SetAssetBundleList() {
    const std::string platform = engine::Application::Platform();
    if (platform == "Android" || platform == "WindowsEditor") {
        baseURL = ServerBase() + "AssetBundles/Android/";
    } else if (platform == "IPhonePlayer" || platform == "OSXEditor") {
        baseURL = ServerBase() + "AssetBundles/iOS/";
    }

    static const char* kCostumes[] = {
        "Costume_Skin_0",         "Costume_Skin_1",        "Costume_Top_0",          "Costume_Top_1",
        "Costume_Top_2",          "Costume_Pants_0",       "Costume_Pants_1",        "Costume_Pants_2",
        "Costume_Shoes_0_Left",   "Costume_Shoes_0_Right", "Costume_Shoes_1_Left",   "Costume_Shoes_1_Right",
        "Costume_Shoes_2_Left",   "Costume_Shoes_2_Right", "Costume_Hat_0",          "Costume_Hat_1",
        "Costume_Glasses_0",      "Costume_Glasses_1",     "Costume_Vest_0",         "Costume_Vest_1",
        "Costume_Vest_2",         "Costume_Gloves_0_Left", "Costume_Gloves_0_Right", "Costume_Gloves_1_Left",
        "Costume_Gloves_1_Right", "Costume_Gloves_2_Left", "Costume_Gloves_2_Right", "Costume_Belt_0_01",
        "Costume_Belt_0_02",      "Costume_Belt_1"};
    // All costume keys point at the single bundle "costume", so one download brings every piece;
    // the key later serves as the asset name inside it.
    for (const char* k : kCostumes) Add(CostumeBundleList, k, "costume", 2, 1);

    // The number in a bundle name does not follow from the key: Key_SniperRifle_T0-5 lies in
    // sniperrifle_9, while Key_SniperRifle_T1-0 lies in sniperrifle_5. The bundle has to be looked
    // up, not computed.
    static const std::pair<const char*, const char*> kWeapons[] = {
        {"Key_AssaultRifle_T0-0", "assaultrifle_0"},
        {"Key_AssaultRifle_T0-1", "assaultrifle_1"},
        {"Key_AssaultRifle_T1-0", "assaultrifle_2"},
        {"Key_AssaultRifle_T1-1", "assaultrifle_3"},
        {"Key_AssaultRifle_T2-0", "assaultrifle_4"},
        {"Key_AssaultRifle_T2-1", "assaultrifle_5"},
        {"Key_Pistol_T0-0", "pistol_0"},
        {"Key_Pistol_T1-0", "pistol_1"},
        {"Key_Pistol_T2-0", "pistol_2"},
        {"Key_ShotGun_T0-0", "shotgun_0"},
        {"Key_ShotGun_T1-0", "shotgun_1"},
        {"Key_ShotGun_T2-0", "shotgun_2"},
        {"Key_Special_T0-0", "special_0"},
        {"Key_Special_T0-1", "special_1"},
        {"Key_SniperRifle_T0-0", "sniperrifle_0"},
        {"Key_SniperRifle_T0-1", "sniperrifle_1"},
        {"Key_SniperRifle_T0-2", "sniperrifle_2"},
        {"Key_SniperRifle_T0-3", "sniperrifle_3"},
        {"Key_SniperRifle_T0-4", "sniperrifle_4"},
        {"Key_SniperRifle_T1-0", "sniperrifle_5"},
        {"Key_SniperRifle_T1-1", "sniperrifle_6"},
        {"Key_SniperRifle_T1-2", "sniperrifle_7"},
        {"Key_SniperRifle_T2-0", "sniperrifle_8"},
        {"Key_SniperRifle_T0-5", "sniperrifle_9"},
        {"Key_SniperRifle_T0-6", "sniperrifle_10"},
        {"Key_SniperRifle_T2-1", "sniperrifle_11"},
        {"Key_SniperRifle_T2-2", "sniperrifle_12"},
        {"Key_Special_T0-2", "special_2"}};
    for (const auto& [k, b] : kWeapons) Add(WeaponBundleList, k, b, 8, 1);

    // Keys keep the capitals of the gun name while bundle names are lower case:
    // "UI_Ammo_SniperRifle_003" lies in "ammo_sniperrifle_0". The six indices of a gun share that
    // one bundle.
    for (const char* gun : {"AssaultRifle", "Pistol", "ShotGun", "SniperRifle"}) {
        const std::string bundle = std::string("ammo_") + gun;
        std::string lower = bundle;
        // tolower is undefined for negative values other than EOF, hence the unsigned char
        // parameter.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        for (int i = 0; i <= 5; ++i)
            Add(WeaponPartsBundleList, std::string("UI_Ammo_") + gun + "_" + Num3(i), lower + "_0", 6, 1);
    }
    // Each index gives a plain key and a UI_ key in the same bundle. They differ in the asset they
    // name, since GetWeaponPartsPrefab_ForGame uses the key itself as the asset name.
    for (int i = 0; i <= 10; ++i) {
        Add(WeaponPartsBundleList, "Magazine_" + Num3(i), "magazine_0", 6, 1);
        Add(WeaponPartsBundleList, "UI_Magazine_" + Num3(i), "magazine_0", 6, 1);
    }
    for (int i = 0; i <= 10; ++i) {
        Add(WeaponPartsBundleList, "Muzzle_" + Num3(i), "muzzle_0", 6, 1);
        Add(WeaponPartsBundleList, "UI_Muzzle_" + Num3(i), "muzzle_0", 6, 1);
    }
    for (int i = 0; i <= 40; ++i) {
        // Indices 0 to 10 share scope_0, and each later group of ten has its own bundle.
        // Subtracting one keeps round numbers in the lower group: 20 gives 19 / 10 = 1, 21 gives
        // 20 / 10 = 2 and 40 gives 39 / 10 = 3.
        const std::string bundle = "scope_" + std::to_string(i <= 10 ? 0 : (i - 1) / 10);
        Add(WeaponPartsBundleList, "Scope_" + Num3(i), bundle, 6, 1);
        Add(WeaponPartsBundleList, "UI_Scope_" + Num3(i), bundle, 6, 1);
    }
    for (int i = 0; i <= 10; ++i) {
        Add(WeaponPartsBundleList, "Silencer_" + Num3(i), "silencer_0", 6, 1);
        Add(WeaponPartsBundleList, "UI_Silencer_" + Num3(i), "silencer_0", 6, 1);
    }

    Add(ChapterBundleList, "chapter_0", "chapter_0", 6, 1);
    Add(ChapterBundleList, "chapter_1", "chapter_1", 8, 1);
    Add(ChapterBundleList, "chapter_2", "chapter_2", 8, 1);
    Add(SceneBundleList, "pvp_0", "pvp_0", 7, 1);

    // The cache is cleared here, before DownloadStart can ask for the start bundles.
    if (isCleanCache) AssetBundleManager::Cache().ClearCache();

    startAssetBundles.clear();
    // A key here serves only to pick its bundle: Magazine_001 brings in all of magazine_0. Use
    // keys added above, because operator[] inserts a null entry for an unknown key, and
    // DownloadStart passes over null entries silently.
    startAssetBundles.push_back(WeaponBundleList["Key_SniperRifle_T0-1"]);
    startAssetBundles.push_back(WeaponPartsBundleList["Muzzle_000"]);
    startAssetBundles.push_back(WeaponPartsBundleList["Scope_000"]);
    startAssetBundles.push_back(WeaponPartsBundleList["Magazine_001"]);
    startAssetBundles.push_back(ChapterBundleList["chapter_0"]);
    // The balance and localization bundles are handed to their tables when a start list holds them; the
    // catalogue's does not unless the setting asks for them.
    if (engine::Settings::GetBool(kStartTableBundlesSetting, false)) {
        startAssetBundles.push_back(std::make_shared<GameAssetBundleData>(kBalanceBundle, 1, 1));
        startAssetBundles.push_back(std::make_shared<GameAssetBundleData>(kLocalizationBundle, 1, 1));
    }

    AssetBundleManager::Initialize(baseURL, 1);
}

// Gives the base address for one bundle: a packaged one is taken from the installed data, another
// from `url`. A packaged name on a platform outside the branches below, such as IPhonePlayer, also
// gets `url` back.
std::string GameAssetBundleManager::CheckStreamingAssets(const std::string& url,
                                                         const std::string& bundleName) const {
    const auto& packaged = StreamingAssetsBundles();
    if (std::find(packaged.begin(), packaged.end(), bundleName) == packaged.end()) return url;
    const std::string platform = engine::Application::Platform();
    // On Android the packaged files sit inside the application archive; the jar: form with "!/"
    // addresses an entry within it.
    if (platform == "Android")
        return "jar:file://" + engine::Paths::DataRoot() + "!/assets/AssetBundles/Android/";
    if (platform == "WindowsEditor" || platform == "OSXEditor") {
        return "file://" + engine::Paths::DataRoot() + "/StreamingAssets/AssetBundles/Android/";
    }
    return url;
}

// Also true for an empty list; DownloadStart handles an empty download list itself and returns
// before it asks the loader for anything.
bool GameAssetBundleManager::CheckAllDownload() const {
    return std::all_of(downloadCompleteList.begin(), downloadCompleteList.end(), [](bool b) { return b; });
}

// Forgetting these names lets the next request for the same bundle pass the guard in
// SingleRequest. The costume guard is not among them and keeps its name.
void GameAssetBundleManager::InitLastLoad() {
    lastLoad_DownloadStart_Chapter.clear();
    lastLoad_DownloadStart_Weapon_ForInGame.clear();
    lastLoad_DownloadStart_Weapon_ForUI.clear();
}

// Entries that are null or already loaded are left out, so a second run fetches just what is still
// missing.
void GameAssetBundleManager::DownloadStart() {
    isDownloading = true;
    downloadList.clear();
    for (const auto& entry : startAssetBundles) {
        if (entry && !AssetBundleManager::IsLoadAssetBundle(entry->AssetBundleName))
            downloadList.push_back(entry);
    }
    // The flags share their indices with downloadList, and the loader's fileIndex is used for
    // both, so the two must be rebuilt together.
    downloadCompleteList.assign(downloadList.size(), false);
    // With nothing to fetch, completion is reported to the data loader directly instead of through
    // OnDownloading.
    if (downloadList.empty()) {
        GameUtils::Log("All Downloads");
        isDownloading = false;
        if (DataLoader* loader = FindDataLoader()) loader->OnCompletedDownloadFiles();
        return;
    }
    // The Ref lets the callback notice that this component is gone by the time the loader reports;
    // a bare `this` could dangle.
    engine::Ref<GameAssetBundleManager> self(this);
    AssetBundleManager::DownloadAssetBundle(
        downloadList,
        [self](float p, int32_t i, bool complete, const std::string& error) {
            if (GameAssetBundleManager* m = self.Get()) m->OnDownloading(p, i, complete, error);
        },
        nullptr);
}

void GameAssetBundleManager::OnDownloading(float progress, int32_t fileIndex, bool isComplete,
                                           const std::string& error) {
    if (!error.empty()) GameUtils::Log("Error = " + error);
    GameUtils::Log("fileIndex " + std::to_string(fileIndex) + " Progress " + FloatText(progress));
    DataLoader* loader = FindDataLoader();
    const bool inRange = fileIndex >= 0 && fileIndex < static_cast<int32_t>(downloadList.size());
    if (loader) {
        if (DownloadProgressBar* bar = loader->downloadProgressBar.Get()) {
            // The bar counts one step more than there are files and treats it as done: with five
            // files the first shows as 2/6 and the last as 6/6, where a progress of 1 fills the
            // whole bar.
            bar->SetProgressText(fileIndex + 2, static_cast<int32_t>(downloadList.size()) + 1, progress);
            if (inRange) bar->SetWhatDownloadText(downloadList[fileIndex]->AssetBundleName);
        }
    }
    // A failed bundle ends the start-up download; the dialog's Retry starts the data loader over, as
    // isDownloading stays set.
    if (!isComplete && !error.empty()) {
        if (MainCore* core = MainCore::Instance(); core && core->networkError) core->networkError->Show();
        return;
    }
    // Past this line a bundle has finished and its index is valid, as the lines below use it to
    // read downloadList.
    if (!isComplete || !inRange) return;
    if (fileIndex < static_cast<int32_t>(downloadCompleteList.size())) downloadCompleteList[fileIndex] = true;
    const std::string& name = downloadList[fileIndex]->AssetBundleName;
    MainCore* core = MainCore::Instance();
    // The tables are told of their bundle before the completion test below, so
    // OnCompletedDownloadFiles runs after they have been notified.
    if (name == kBalanceBundle) {
        if (core && core->balanceDataManager_v2) core->balanceDataManager_v2->SetAssetBundleData();
    } else if (name == kLocalizationBundle) {
#ifdef HAVE_LocalizationDataManager_v2
        if (core && core->localizationDataManager_v2) core->localizationDataManager_v2->SetAssetBundleData();
#endif
    }
    // The flags decide, not the index, so the files may finish in any order.
    if (CheckAllDownload()) {
        GameUtils::Log("All Downloads");
        isDownloading = false;
        if (loader) loader->OnCompletedDownloadFiles();
    }
}

// An unknown key is logged and gives null, which each caller has to test. A found entry is the
// catalogue's own shared object; `listName` appears only in the log line.
GameAssetBundleDataPtr GameAssetBundleManager::Lookup(const BundleList& list, const std::string& key,
                                                      const char* listName) {
    auto it = list.find(key);
    if (it == list.end()) {
        engine::Log::Error(std::string("GameAssetBundleManager: ") + key + " is not in the " + listName +
                           " catalogue");
        return nullptr;
    }
    return it->second;
}

// Builds the loader callback for one request. The front is captured because the callback's
// arguments do not tell which kind of request they belong to; `retry` and `forget` are kept with
// it for the case of a failure.
AssetBundleManager::OnDownloadProgressUpdate GameAssetBundleManager::HandlerFor(Front front, Action retry,
                                                                             Action forget) {
    engine::Ref<GameAssetBundleManager> self(this);
    return [self, front, retry = std::move(retry), forget = std::move(forget)](float p, int32_t, bool complete,
                                                                               const std::string& error) {
        GameAssetBundleManager* m = self.Get();
        if (!m) return;
        // Runs before the failure test, so the error is logged before the dialog opens.
        m->FrontProgress(front, p, complete, error);
        // The loader reports a failed bundle once, with its error, and fetches nothing more of the request.
        if (!complete && !error.empty()) m->FrontFailed(retry, forget);
    };
}

// Holds one failure at a time; a newer one replaces the older. The overlay and isDownloading stay
// as they are until RetryFailedDownload or DropFailedDownload resets them.
void GameAssetBundleManager::FrontFailed(Action retry, Action forget) {
    failedDownload_ = std::move(retry);
    forgetFailedDownload_ = std::move(forget);
    if (MainCore* core = MainCore::Instance(); core && core->networkError) core->networkError->Show();
}

// False tells the caller that no failed request was stored and nothing was repeated. A start-up
// failure seen by OnDownloading stores nothing here.
bool GameAssetBundleManager::RetryFailedDownload() {
    if (!failedDownload_) return false;
    // The action is moved out and both fields are cleared before it runs, because the repeated
    // request may fail again and store new actions, which a later clearing would wipe out. A
    // moved-from std::function has an unspecified value, hence the explicit null.
    Action retry = std::move(failedDownload_);
    failedDownload_ = nullptr;
    forgetFailedDownload_ = nullptr;
    // The overlay goes down before the repeat; if it were still up, SingleRequest would queue a UI
    // weapon request instead of starting it.
    if (AssetBundleDownloadingUI* o = Overlay()) o->Hide();
    isDownloading = false;
    retry();
    return true;
}

// Gives up the failed request instead of repeating it. `forget` clears the guard, so the same
// bundle can be asked for again later; ListRequest uses no guard and passes no such action.
bool GameAssetBundleManager::DropFailedDownload() {
    if (!failedDownload_) return false;
    failedDownload_ = nullptr;
    if (Action forget = std::move(forgetFailedDownload_)) forget();
    forgetFailedDownload_ = nullptr;
    if (AssetBundleDownloadingUI* o = Overlay()) o->Hide();
    isDownloading = false;
    return true;
}

// The tests run in a fixed order: unknown key, repeated bundle, loaded bundle, busy overlay. Only
// a request that passes them reaches the loader. `guard` points at the member with this front's
// last bundle name, or is null for a front that accepts repeats.
void GameAssetBundleManager::SingleRequest(Front front, const BundleList& list, const std::string& key,
                                           std::string* guard) {
    if (front == Front::WeaponForUI)
        GameUtils::Log("GameAssetBundleManager / DownloadStart_Weapon_ForUI() / key: " + key);
    GameAssetBundleDataPtr entry = Lookup(list, key,
                                          front == Front::Chapter   ? "chapter"
                                          : front == Front::Scene   ? "scene"
                                          : front == Front::Costume ? "costume"
                                                                    : "weapon");
    if (!entry) return;
    // The guard holds the bundle name, not the key, so two keys of one bundle count as a repeat:
    // Costume_Hat_1 straight after Costume_Hat_0 returns here, without a completion callback.
    if (guard) {
        if (*guard == entry->AssetBundleName) return;
        *guard = entry->AssetBundleName;
    }
    // A loaded bundle is reported as complete within this very call, so the completion callback
    // must be set before the request is made.
    if (AssetBundleManager::IsLoadAssetBundle(entry->AssetBundleName)) {
        FrontProgress(front, 1.0f, true, "");
        return;
    }
    // Only UI weapon requests wait for the overlay. The queue holds the key, not the entry, and
    // FrontProgress takes it over at the next UI weapon completion.
    if (front == Front::WeaponForUI && OverlayActive()) {
        engine::Ref<GameAssetBundleManager> self(this);
        OnDownloading_Weapon_ForUI_Complete_Multi.push_back([self, key] {
            GameUtils::Log("OnDownloading_Weapon_ForUI_Complete_Multi : " + key);
            if (GameAssetBundleManager* m = self.Get()) m->DownloadStart_Weapon_ForUI(key);
        });
        return;
    }
    if (AssetBundleDownloadingUI* o = Overlay()) {
        o->Show();
        o->SetPercent(0);
    }
    isDownloading = true;
    AssetBundleManager::Initialize(baseURL, 1);
    // Bound to this object's own members: the list and the guard live as long as the handler can run.
    engine::Ref<GameAssetBundleManager> self(this);
    // The guard is emptied first, as it may still name this bundle and would then turn the
    // repeated request away.
    Action retry = [self, front, listPtr = &list, key, guard] {
        if (!self) return;
        if (guard) guard->clear();
        self->SingleRequest(front, *listPtr, key, guard);
    };
    // Clears the guard only while it still names this bundle; a name put there by a later request
    // stays.
    Action forget = [self, guard, name = entry->AssetBundleName] {
        if (self && guard && *guard == name) guard->clear();
    };
    AssetBundleManager::DownloadAssetBundle(entry, HandlerFor(front, std::move(retry), std::move(forget)));
}

// Turns the keys into distinct bundles, drops the loaded ones and fetches the rest as one request.
// Unknown keys are logged by Lookup and skipped, so the others still load.
void GameAssetBundleManager::ListRequest(Front front, const BundleList& list,
                                         const std::vector<std::string>& keys, Action onComplete) {
    std::vector<GameAssetBundleDataPtr> entries;
    for (const std::string& key : keys) {
        GameAssetBundleDataPtr e = Lookup(list, key, front == Front::WeaponForUI ? "weapon" : "weapon-part");
        if (!e) continue;
        // Keys have separate entry objects, so bundles are matched by name: Scope_003,
        // UI_Scope_003 and Scope_011 reduce to scope_0 and scope_1.
        const bool seen = std::any_of(entries.begin(), entries.end(), [&](const GameAssetBundleDataPtr& x) {
            return x->AssetBundleName == e->AssetBundleName;
        });
        if (!seen) entries.push_back(e);
    }
    // Must be a reference to the member, since FrontProgress counts the part lists down through
    // the same fields. A new request overwrites what an earlier one of the same front left there.
    std::vector<GameAssetBundleDataPtr>& pending =
        front == Front::WeaponForUI      ? DownloadStart_Weapon_ForUI_AssetBundleKeys
        : front == Front::PartsForInGame ? DownloadStart_Weapon_Parts_ForInGame_AssetBundleKeys
                                         : DownloadStart_Weapon_Parts_ForUI_AssetBundleKeys;
    pending = entries;
    std::erase_if(pending, [](const GameAssetBundleDataPtr& e) {
        return AssetBundleManager::IsLoadAssetBundle(e->AssetBundleName);
    });
    if (front == Front::WeaponForUI) {
        for (const auto& e : pending) GameUtils::Log("DownloadStart_Weapon_ForUI : " + e->AssetBundleName);
    }
    // Reached when the bundles are all loaded or no key was known. The loader is not called in
    // this case, so onComplete has to be run here.
    if (pending.empty()) {
        FrontProgress(front, 1.0f, true, "");
        if (front == Front::WeaponForUI && onComplete) onComplete();
        return;
    }
    if (AssetBundleDownloadingUI* o = Overlay()) {
        o->Show();
        o->SetPercent(0);
    }
    isDownloading = true;
    AssetBundleManager::Initialize(baseURL, 1);
    engine::Ref<GameAssetBundleManager> self(this);
    // The full key list can be used again: bundles that were loaded before the failure drop out in
    // the filter above.
    Action retry = [self, front, listPtr = &list, keys, onComplete] {
        if (self) self->ListRequest(front, *listPtr, keys, onComplete);
    };
    // The loader keeps its own copy of the list; the pending field counts the bundles still to come.
    AssetBundleManager::DownloadAssetBundle(std::vector<GameAssetBundleDataPtr>(pending),
                                            HandlerFor(front, std::move(retry)),
                                            front == Front::WeaponForUI ? std::move(onComplete) : Action());
}

// The common end of the fronts: it moves the overlay during a download and hides it on completion.
// An error with isComplete false takes the progress path and leaves the overlay up; storing the
// retry is left to HandlerFor.
void GameAssetBundleManager::FrontProgress(Front front, float progress, bool isComplete,
                                           const std::string& error) {
    TimeLogger watch;
    if (!error.empty()) GameUtils::Log("Error = " + error);
    GameUtils::Log("Progress : " + FloatText(progress));
    AssetBundleDownloadingUI* overlay = Overlay();
    if (!isComplete) {
        // While the pop-up list holds UI_ArmoryMenu_2, each progress report shows the overlay
        // again, which brings it back if it was hidden in the meantime.
        if (front == Front::WeaponForUI && overlay) {
            MainCore* core = MainCore::Instance();
            if (core && core->uiPopUpManager &&
                core->uiPopUpManager->popUpBufferList.count("UI_ArmoryMenu_2")) {
                overlay->Show();
            }
        }
        if (overlay) overlay->SetPercent(progress);
        return;
    }
    GameUtils::Log(std::string("isComplete : ") + (isComplete ? "True" : "False"));
    if (overlay) overlay->SetPercent(1.0f);
    // A part request ends with its last bundle. The first entry is removed whichever bundle has
    // finished, as the list is only a counter here: with three bundles, two reports return below
    // and the third goes on. Other fronts treat each finished bundle as a completion.
    if (front == Front::PartsForInGame || front == Front::PartsForUI) {
        auto& pending = front == Front::PartsForInGame ? DownloadStart_Weapon_Parts_ForInGame_AssetBundleKeys
                                                       : DownloadStart_Weapon_Parts_ForUI_AssetBundleKeys;
        if (!pending.empty()) pending.erase(pending.begin());
        if (!pending.empty()) return;
    }
    // The overlay and the flag are reset before the callbacks, because a callback may start the
    // next download, which sets both again; resetting them afterwards would undo that.
    if (overlay) overlay->Hide();
    isDownloading = false;
    switch (front) {
        case Front::Chapter:
            if (OnDownloading_Chapter_Complete) OnDownloading_Chapter_Complete();
            break;
        case Front::Scene:
            if (OnDownloading_Scene_Complete) OnDownloading_Scene_Complete();
            break;
        case Front::Costume:
            if (OnDownloading_Costume_ForUI_Complete) OnDownloading_Costume_ForUI_Complete();
            break;
        case Front::WeaponForUI: {
            if (OnDownloading_Weapon_ForUI_Complete) OnDownloading_Weapon_ForUI_Complete();
            if (!OnDownloading_Weapon_ForUI_Complete_Multi.empty()) {
                // Replays queued while these run wait for the next completion.
                std::vector<Action> chain;
                // The swap also keeps the loop valid: a push_back into the vector being walked
                // could move its storage.
                chain.swap(OnDownloading_Weapon_ForUI_Complete_Multi);
                for (auto& a : chain) {
                    if (a) a();
                }
            }
            // The measured time includes the completion callback and the queued actions.
            watch.Log("GameAssetBundleManager / OnDownloading_Weapon_ForUI()");
            break;
        }
        case Front::WeaponForInGame:
            if (OnDownloading_Weapon_ForInGame_Complete) OnDownloading_Weapon_ForInGame_Complete();
            break;
        case Front::PartsForInGame:
            if (OnDownloading_Weapon_Parts_ForInGame_Complete)
                OnDownloading_Weapon_Parts_ForInGame_Complete();
            break;
        case Front::PartsForUI:
            if (OnDownloading_Weapon_Parts_ForUI_Complete) OnDownloading_Weapon_Parts_ForUI_Complete();
            break;
    }
}

// Chapter 2 becomes the key "chapter_2". A number outside 0 to 2 is logged by Lookup and has no
// other effect, so no completion callback comes.
void GameAssetBundleManager::DownloadStart_Chapter(int32_t chapter) {
    SingleRequest(Front::Chapter, ChapterBundleList, "chapter_" + std::to_string(chapter),
                  &lastLoad_DownloadStart_Chapter);
}
// Passes the report to FrontProgress without the file index. Unlike the callback from HandlerFor
// it stores no retry on an error; the same holds for the similar forwarding methods below.
void GameAssetBundleManager::OnDownloading_Chapter(float p, int32_t, bool c, const std::string& e) {
    FrontProgress(Front::Chapter, p, c, e);
}
// Has no guard, so asking again for a loaded scene bundle reports completion each time.
void GameAssetBundleManager::DownloadStart_Scene(const std::string& key) {
    SingleRequest(Front::Scene, SceneBundleList, key, nullptr);
}
void GameAssetBundleManager::OnDownloading_Scene(float p, int32_t, bool c, const std::string& e) {
    FrontProgress(Front::Scene, p, c, e);
}
void GameAssetBundleManager::DownloadStart_Costume_ForUI(const std::string& key) {
    SingleRequest(Front::Costume, CostumeBundleList, key, &lastLoad_DownloadStart_Costume_ForUI);
}
void GameAssetBundleManager::OnDownloading_Costume_ForUI(float p, int32_t, bool c, const std::string& e) {
    FrontProgress(Front::Costume, p, c, e);
}
void GameAssetBundleManager::DownloadStart_Weapon_ForUI(const std::string& key) {
    SingleRequest(Front::WeaponForUI, WeaponBundleList, key, &lastLoad_DownloadStart_Weapon_ForUI);
}
// Lists have no guard, so the same list may be requested twice in a row. `onComplete` is separate
// from OnDownloading_Weapon_ForUI_Complete, which FrontProgress runs for each finished bundle.
void GameAssetBundleManager::DownloadStart_Weapon_ForUI(const std::vector<std::string>& keys,
                                                        Action onComplete) {
    ListRequest(Front::WeaponForUI, WeaponBundleList, keys, std::move(onComplete));
}
void GameAssetBundleManager::OnDownloading_Weapon_ForUI(float p, int32_t, bool c, const std::string& e) {
    FrontProgress(Front::WeaponForUI, p, c, e);
}
// Uses the same catalogue as the UI request but a guard of its own, so a request of one kind does
// not count as a repeat for the other.
void GameAssetBundleManager::DownloadStart_Weapon_ForInGame(const std::string& key) {
    SingleRequest(Front::WeaponForInGame, WeaponBundleList, key, &lastLoad_DownloadStart_Weapon_ForInGame);
}
void GameAssetBundleManager::OnDownloading_Weapon_ForInGame(float p, int32_t, bool c, const std::string& e) {
    FrontProgress(Front::WeaponForInGame, p, c, e);
}
// Passes no onComplete; the end is signalled by OnDownloading_Weapon_Parts_ForInGame_Complete,
// after the last bundle.
void GameAssetBundleManager::DownloadStart_Weapon_Parts_ForInGame(const std::vector<std::string>& keys) {
    ListRequest(Front::PartsForInGame, WeaponPartsBundleList, keys, nullptr);
}
void GameAssetBundleManager::OnDownloading_Weapon_Parts_ForInGame(float p, int32_t, bool c,
                                                                  const std::string& e) {
    FrontProgress(Front::PartsForInGame, p, c, e);
}
// Counts its bundles in a list apart from the in-game one, so the two kinds of request do not
// disturb each other's count.
void GameAssetBundleManager::DownloadStart_Weapon_Parts_ForUI(const std::vector<std::string>& keys) {
    ListRequest(Front::PartsForUI, WeaponPartsBundleList, keys, nullptr);
}
void GameAssetBundleManager::OnDownloading_Weapon_Parts_ForUI(float p, int32_t, bool c,
                                                              const std::string& e) {
    FrontProgress(Front::PartsForUI, p, c, e);
}

// Null when the key is unknown, the costume bundle is not loaded or it has no such asset, so
// request the bundle first.
engine::GameObject* GameAssetBundleManager::GetCostumePrefab_ForUI(const std::string& key) {
    auto prefab = GetCostumePrefab_ForUI_NoInstantiate(key);
    return prefab ? prefab->Instantiate() : nullptr;
}

std::optional<PrefabAsset> GameAssetBundleManager::GetCostumePrefab_ForUI_NoInstantiate(
    const std::string& key) {
    auto entry = Lookup(CostumeBundleList, key, "costume");
    if (!entry) return std::nullopt;
    // The costume key is the asset name as it stands, with no prefix removed.
    return AssetBundleManager::GetAsset<PrefabAsset>(entry->AssetBundleName, key);
}

engine::GameObject* GameAssetBundleManager::GetWeaponPrefab_ForUI(const std::string& key) {
    auto prefab = GetWeaponPrefab_NoInstantiate_ForUI(key);
    return prefab ? prefab->Instantiate() : nullptr;
}

std::optional<PrefabAsset> GameAssetBundleManager::GetWeaponPrefab_NoInstantiate_ForUI(
    const std::string& key) {
    auto entry = Lookup(WeaponBundleList, key, "weapon");
    if (!entry) return std::nullopt;
    // The key Key_Pistol_T0-0 becomes the asset name "UI_Pistol_T0-0", looked up in pistol_0.
    return AssetBundleManager::GetAsset<PrefabAsset>(entry->AssetBundleName, "UI_" + RemoveAll(key, "Key_"));
}

std::optional<Sprite> GameAssetBundleManager::GetWeaponPrefab_NoInstantiate_ForImage(const std::string& key) {
    GameUtils::Log("GetWeaponPrefab_NoInstantiate_ForImage () : " + key);
    auto entry = Lookup(WeaponBundleList, key, "weapon");
    std::optional<Sprite> image;
    // The asset name is the same for each weapon, so the key matters only for choosing the bundle.
    if (entry) image = AssetBundleManager::GetAsset<Sprite>(entry->AssetBundleName, "GunImage");
    if (!image) GameUtils::Log("GetWeaponPrefab_NoInstantiate_ForImage is null");
    return image;
}

engine::GameObject* GameAssetBundleManager::GetWeaponPrefab_ForGame(const std::string& key) {
    auto entry = Lookup(WeaponBundleList, key, "weapon");
    if (!entry) return nullptr;
    // Reads the same bundle as the UI prefab but adds no UI_ prefix: Key_Pistol_T0-0 gives
    // "Pistol_T0-0".
    auto prefab = AssetBundleManager::GetAsset<PrefabAsset>(entry->AssetBundleName, RemoveAll(key, "Key_"));
    return prefab ? prefab->Instantiate() : nullptr;
}

engine::GameObject* GameAssetBundleManager::GetWeaponPartsPrefab_ForGame(const std::string& key) {
    auto entry = Lookup(WeaponPartsBundleList, key, "weapon-part");
    if (!entry) return nullptr;
    auto prefab = AssetBundleManager::GetAsset<PrefabAsset>(entry->AssetBundleName, key);
    return prefab ? prefab->Instantiate() : nullptr;
}

// Shares the game lookup because the key already selects the asset: UI_Scope_003 and Scope_003 are
// different assets in scope_0.
engine::GameObject* GameAssetBundleManager::GetWeaponPartsPrefab_ForUI(const std::string& key) {
    return GetWeaponPartsPrefab_ForGame(key);
}

// Returns the catalogue's own entry, not a copy, so a change made through it would affect later
// requests.
GameAssetBundleDataPtr GameAssetBundleManager::WeaponPartsPrefabNameToAssetData(const std::string& key) {
    return Lookup(WeaponPartsBundleList, key, "weapon-part");
}

// Does not fill the lists, so the start list must already be built for the flags to have entries.
// They cover the whole start list here, loaded bundles included.
void GameAssetBundleManager::TestCode_Init() {
    if (isCleanCache) AssetBundleManager::Cache().ClearCache();
    downloadCompleteList.assign(startAssetBundles.size(), false);
    AssetBundleManager::Initialize(baseURL, 1);
}

// Goes the normal chapter way, guard included, so a second call in a row returns without a
// download.
void GameAssetBundleManager::TestCode_Download() { DownloadStart_Chapter(0); }

void GameAssetBundleManager::TestCode_Run() { engine::SceneManager::LoadScene("Mission_00_Normal_000_Test"); }

// Pads to at least two digits: 7 gives "07", while 123 stays "123".
std::string GameAssetBundleManager::CountTo00(int count) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", count);
    return buf;
}
