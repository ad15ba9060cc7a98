/*
 * Keeps one process-wide table of loaded content bundles and fills it through routines that run on
 * a host object. A download takes its entries one after another: manifest, checksum against the
 * stored one, bundle from cache or network, decipherment where the bundle is marked, then the
 * table. Asset lookups, scene and template documents and unloading all work on that table.
 * Initialize must come first, as downloads and asset lookups do nothing before it. ResetState,
 * hooked to the engine's reset, returns the state to its start. The state has no lock.
 */
#include "content/AssetBundleManager.h"

#include <cctype>

#include "content/AESCryption.h"
#include "content/GameAssetBundleManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/GameDataManager.h"
#include "engine/bundle/BundleCache.h"
#include "engine/bundle/BundleRequest.h"
#include "engine/core/Application.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Paths.h"
#include "engine/object/Resources.h"
#include "engine/object/SceneManager.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/Clock.h"
#include "engine/time/FrameHooks.h"

ENGINE_REGISTER_COMPONENT(AssetBundleManager)

namespace {

// Kept apart from the component, so the table, the base URL and the version outlast the host
// object; Initialize can then add a new host to what is already there.
struct LoaderState {
    bool initialized = false;
    std::string baseURL;
    uint32_t ver = 1;
    bool hasTable = false;
    // In the order bundles entered the table.
    std::vector<std::pair<std::string, std::shared_ptr<engine::Bundle>>> bundleDic;
    // Asked through Get() before each use, since the host can be gone while the rest of the state
    // stands.
    engine::Ref<AssetBundleManager> instance;
    std::shared_ptr<engine::BundleCache> cache;
    // Made only when preferences are needed and no core offers its own store.
    std::unique_ptr<engine::PreferenceStore> ownPrefs;
    // The handle of the registered document source; -1 means none is registered.
    int documentSource = -1;
};

LoaderState& S() {
    static LoaderState state;
    // Registered once, on the first use of the state, so that every later engine reset also clears
    // the loader.
    static const int hook = engine::FrameHooks::AddReset([] { AssetBundleManager::ResetState(); });
    (void)hook;
    return state;
}

// A linear search by exact name.
std::shared_ptr<engine::Bundle> FindInTable(const std::string& name) {
    for (auto& [n, b] : S().bundleDic) {
        if (n == name) return b;
    }
    return nullptr;
}

// The device preference store of the core when there is one, else the same file opened here.
engine::PreferenceStore& Prefs() {
    // Asked anew at every call, so a core that appears later takes over from the store opened
    // here.
    if (MainCore* core = MainCore::Instance(); core && core->gameDataManager)
        return core->gameDataManager->Preferences();
    LoaderState& s = S();
    if (!s.ownPrefs)
        s.ownPrefs = std::make_unique<engine::PreferenceStore>(engine::Paths::PersistentDataPath());
    return *s.ownPrefs;
}

// The core's catalogue comes first, then one found among the live objects. The result can be null,
// which callers must test.
GameAssetBundleManager* Catalogue() {
    if (MainCore* core = MainCore::Instance(); core && core->gameAssetBundleManager)
        return core->gameAssetBundleManager;
    return engine::GameObject::FindObjectOfType<GameAssetBundleManager>();
}

bool IsIPhone() { return engine::Application::Platform() == "IPhonePlayer"; }

void CouldNotLoad(const std::string& bundleName, const std::string& assetName) {
    GameUtils::Log("Could not load " + assetName + ". because " + bundleName + " has not loaded.");
}

std::optional<engine::BundleAsset> Lookup(const std::string& bundleName, const std::string& assetName,
                                          engine::AssetKind kind) {
    // Silent before Initialize; afterwards a bundle that is not loaded is logged, while an asset
    // missing from a loaded bundle simply gives nothing.
    if (!S().initialized) return std::nullopt;
    auto bundle = FindInTable(bundleName);
    if (!bundle) {
        CouldNotLoad(bundleName, assetName);
        return std::nullopt;
    }
    return bundle->Find(assetName, kind);
}

std::optional<nlohmann::json> ParseDocument(const engine::BundleAsset& a) {
    auto doc = nlohmann::json::parse(a.Text(), nullptr, false);
    // Parsing runs without exceptions, so broken text arrives as a discarded value. An array or a
    // bare value is refused too, as documents are read by key.
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Warn("bundle asset " + a.path + " is not a valid document");
        return std::nullopt;
    }
    return doc;
}

// Scenes and templates of loaded bundles, newest bundle first.
std::optional<nlohmann::json> DocumentFromBundles(const std::string& key) {
    // The prefix is cut off before the search: "scenes/Stage_1" looks for "Stage_1" and
    // "resources/UI/Panel" for "UI/Panel". Any other key is left to the other document sources.
    std::string name = key;
    if (name.rfind("scenes/", 0) == 0)
        name = name.substr(7);
    else if (name.rfind("resources/", 0) == 0)
        name = name.substr(10);
    else
        return std::nullopt;
    auto& table = S().bundleDic;
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        // A document that does not parse does not end the search; an older bundle may still supply
        // the name.
        if (auto a = it->second->Find(name, engine::AssetKind::Document)) {
            if (auto doc = ParseDocument(*a)) return doc;
        }
    }
    return std::nullopt;
}

// What a player would notice of a failed bundle: the download stops there.
void ReportFailure(const std::string& name, const std::string& error) {
    engine::EventLog::Emit("bundle_failed", {{"name", name}, {"error", error}},
                           "Content bundle " + name + " failed: " + error);
}

void Report(const AssetBundleManager::OnDownloadProgressUpdate& update, float p, int32_t i, bool complete,
            const std::string& error) {
    // The callback is optional; a job without one runs the same way.
    if (update) update(p, i, complete, error);
}

// What a download needs after DownloadAssetBundle has returned. The routine holds it by shared
// pointer, so list and callbacks live as long as the routine does.
struct DownloadJob {
    std::vector<GameAssetBundleDataPtr> entries;
    AssetBundleManager::OnDownloadProgressUpdate update;
    std::function<void()> onComplete;
};

// Handles one entry at a time and ends at the first failure: that entry is reported with its
// error, later ones are not tried, and bundles loaded before it stay in the table. An unreadable
// manifest is no failure; the bundle is then requested without touching the cached copies.
engine::Routine DownloadRoutine(std::shared_ptr<DownloadJob> job) {
    LoaderState& s = S();
    // Plain polling loops: awaiters that carry captured state are kept out of the coroutine frames.
    while (!AssetBundleManager::Cache().Ready()) co_await engine::NextFrame();
    for (int32_t i = 0; i < static_cast<int32_t>(job->entries.size()); ++i) {
        // The copied pointer keeps the entry alive across the waits below. A null entry is skipped
        // but keeps its place: in {a, null, b} the progress of b is reported with index 2.
        const GameAssetBundleDataPtr entry = job->entries[i];
        if (!entry) continue;
        TimeLogger watch;
        const std::string name = entry->AssetBundleName;
        // Read again for each entry, so a base URL set during a download applies from the next
        // bundle on.
        const std::string base = s.baseURL;
        GameUtils::Log("AssetBundleManager / Download() / bundle: " + name + ", baseURL: " + base);
        std::string url = base;
        if (GameAssetBundleManager* catalogue = Catalogue())
            url = catalogue->CheckStreamingAssets(base, name);
        GameUtils::Log("AssetBundleManager / Download() / url: " + url);
        const int32_t folder = IsIPhone() ? entry->iOS_Version : entry->Android_Version;
        // Base "B/", version 7 and name "stage" give "B/7/stage". No slash is put between base and
        // version, so the base has to bring its own.
        url = url + std::to_string(folder) + "/" + name;
        GameUtils::Log("url = " + url);
        watch.Log("Check streaming asset");
        // The suffix goes on before the cache breaker; the other way round it would end up inside
        // the query instead of the path.
        std::string manifestUrl = url + ".manifest";
        url = AssetBundleManager::AppendCacheBreaker(url);
        manifestUrl = AssetBundleManager::AppendCacheBreaker(manifestUrl);

        auto manifest = engine::BundleRequest::Get(manifestUrl);
        manifest->Send();
        while (!manifest->IsDone()) co_await engine::NextFrame();
        watch.Log("SendWebRequest");

        // The manifest's checksum only decides whether the cached copies are still good. The bundle is not
        // tested against it (fetched with checksum 0): the manifest comes the same way as the bundle, and the
        // container's entry checks and the decipherment already refuse damage.
        std::optional<uint32_t> crc;
        // With a transport error or no readable checksum this stays empty, and both the stored
        // value and the cached copies are left alone.
        if (manifest->Error().empty()) crc = AssetBundleManager::ParseManifestCrc(manifest->Text());
        if (crc) {
            const std::string key = std::string(AssetBundleManager::kPreferencePrefix) + name;
            engine::PreferenceStore& prefs = Prefs();
            const std::string latest = std::to_string(*crc);
            // The first checksum seen for a name is only recorded. Later a different one replaces
            // it and drops the cached copies, and an equal one changes nothing.
            if (prefs.HasKey(key)) {
                const std::string current = prefs.GetString(key);
                if (current != latest) {
                    prefs.SetString(key, latest);
                    // Has to happen before the cached request below: that request carries the same
                    // version number for old and new content, so the version cannot tell them
                    // apart.
                    AssetBundleManager::Cache().ClearAllCachedVersions(name);
                }
                GameUtils::Log("[" + name + ".manifest] \nLatest CRC : " + latest +
                               "  Current CRC: " + current);
            } else {
                prefs.SetString(key, latest);
            }
        } else {
            GameUtils::Log(name + ".manifest has not found.");
        }
        watch.Log("Check CRC");

        auto request = engine::BundleRequest::GetCached(s.cache, url, s.ver, 0);
        request->Send();
        watch.Log("SendWebRequest");
        // Waits on the progress and reports it once a frame, not yet complete; a value that is not
        // above zero is reported as 0.
        while (request->DownloadProgress() < 1.0f) {
            const float p = request->DownloadProgress();
            Report(job->update, p > 0 ? p : 0.0f, i, false, request->Error());
            co_await engine::EndOfFrame();
        }
        watch.Log("downloadProgress 1.0f");
        // Full progress does not mean success, so the error is tested before the bundle is used.
        if (!request->Error().empty()) {
            const std::string error = request->Error();
            Report(job->update, 0, i, false, error);
            GameUtils::Log("Error = " + error);
            engine::Log::Warn("WWW download had an error:" + error);
            ReportFailure(name, error);
            co_return;
        }
        // A bundle served from the cache gives no download event, only the loaded one further
        // down.
        if (request->FromNetwork()) {
            engine::EventLog::Emit("bundle_downloaded", {{"name", name}},
                                   "Content bundle downloaded: " + name);
        }
        std::shared_ptr<engine::Bundle> bundle = request->GetBundle();
        watch.Log("GetContent");
        // An asset named with the sign followed by the bundle's name marks an enciphered bundle;
        // one without it is used as it came.
        if (bundle && bundle->Contains(std::string(AssetBundleManager::CRYPTO_SIGN) + bundle->Name())) {
            std::string why;
            bundle = AssetBundleManager::DecryptingAssetBundle(bundle, &why);
            // Decipherment runs to its end within one frame; the wait lets the next frame begin
            // before the work goes on.
            co_await engine::NextFrame();
            watch.Log("DecryptingAssetBundle");
            if (!bundle) {
                const std::string error = why;
                Report(job->update, 0, i, false, error);
                GameUtils::Log("Error = " + error);
                ReportFailure(name, error);
                co_return;
            }
        }
        // Tested right before the insertion with no wait between, since another routine may have
        // added the name while this one was waiting. A name already present fails the job here,
        // whereas LoadRoutine passes over it.
        if (FindInTable(name)) {
            const std::string error = "bundle " + name + " is already loaded";
            Report(job->update, 0, i, false, error);
            GameUtils::Log("Error = " + error);
            ReportFailure(name, error);
            co_return;
        }
        // Appending keeps the order of loading, on which the newest-first search in
        // DocumentFromBundles relies.
        s.bundleDic.emplace_back(name, bundle);
        engine::EventLog::EmitDetail("bundle_loaded", {{"name", name}}, "Content bundle loaded: " + name);
        if (request->DownloadProgress() == 1.0f) Report(job->update, 1.0f, i, true, request->Error());
        watch.Log("update");
        // The routine lets go of the request before the caller's code runs; the table keeps the
        // bundle.
        request.reset();
        if (job->onComplete) job->onComplete();
    }
    // Follows the call made after each bundle: two loaded bundles give three calls. After a
    // failure this last one is not made.
    if (job->onComplete) job->onComplete();
}

// Takes the names by value because the routine goes on after its caller has returned. It uses no
// cache, manifest or decipherment, skips names already loaded and stops at the first error. The
// callback comes once, at the end or at the error, and an empty list counts as success.
engine::Routine LoadRoutine(std::vector<std::string> names, AssetBundleManager::OnLoadComplete cb) {
    for (const std::string& name : names) {
        if (FindInTable(name)) continue;
        auto request = engine::BundleRequest::GetCached(nullptr, S().baseURL + name, 0, 0);
        request->Send();
        while (!request->IsDone()) co_await engine::NextFrame();
        if (!request->Error().empty()) {
            if (cb) cb(false, request->Error());
            engine::Log::Warn("error : " + request->Error());
            co_return;
        }
        // Tested again because the name may have entered the table during the wait; the bundle
        // fetched here is then not added.
        if (!FindInTable(name)) S().bundleDic.emplace_back(name, request->GetBundle());
    }
    if (cb) cb(true, "");
}

void StartOnHost(engine::Routine routine) {
    // Routines run on the host component; with no live host the routine is discarded here.
    if (AssetBundleManager* host = S().instance.Get()) host->StartRoutine(std::move(routine));
}

}  // namespace

const std::vector<uint8_t>& TextAsset::bytes() const {
    // Static, so the returned reference stays valid for an asset without data.
    static const std::vector<uint8_t> kEmpty;
    return data ? *data : kEmpty;
}

engine::GameObject* PrefabAsset::Instantiate(engine::Transform* parent) const {
    // An asset without a document creates nothing, so callers must expect null.
    if (!document) return nullptr;
    return engine::Resources::InstantiateDocument(*document, parent);
}

void AssetBundleManager::Initialize(const std::string& assetBundleDirectoryURL, uint32_t version) {
    LoaderState& s = S();
    // With a live host a second call changes nothing, not even the URL. If only the host is gone,
    // a new one is made and the earlier URL and version stay, whatever the arguments say.
    if (s.initialized && s.instance.Get()) {
        GameUtils::Log("Has initialized.");
        return;
    }
    engine::GameObject* host = engine::GameObject::Create("AssetBundleManager");
    // Keeps the host through scene changes, and with it the routines that run on it.
    host->DontDestroyOnLoad();
    s.instance = host->AddComponent<AssetBundleManager>();
    if (!s.initialized) {
        s.baseURL = assetBundleDirectoryURL;
        s.ver = version;
        s.initialized = true;
        GameUtils::Log("AssetBundleManager / Initialize () / baseURL: " + s.baseURL);
    }
    s.hasTable = true;
    // The handle test keeps a renewed host from registering the bundles as a document source
    // twice.
    if (s.documentSource < 0) s.documentSource = engine::SceneManager::AddDocumentSource(DocumentFromBundles);
}

bool AssetBundleManager::Initialized() {
    // Logs only while the base URL is empty as well; a URL set ahead of Initialize keeps this
    // quiet.
    if (!S().initialized && S().baseURL.empty())
        GameUtils::Log("AssetBundleManager has not been Initialized.");
    return S().initialized;
}

std::string AssetBundleManager::AssetBundleDirectoryURL() { return S().baseURL; }
void AssetBundleManager::SetAssetBundleDirectoryURL(const std::string& url) { S().baseURL = url; }
uint32_t AssetBundleManager::Version() { return S().ver; }

engine::BundleCache& AssetBundleManager::Cache() {
    LoaderState& s = S();
    // Opened at first use under the persistent data path of that moment. ResetState drops it, so a
    // path set afterwards counts for the next one.
    if (!s.cache)
        s.cache =
            std::make_shared<engine::BundleCache>(engine::Paths::PersistentDataPath() + "/AssetBundleCache");
    return *s.cache;
}

void AssetBundleManager::DownloadAssetBundle(const std::vector<GameAssetBundleDataPtr>& assetBundleDatas,
                                             OnDownloadProgressUpdate update,
                                             std::function<void()> onComplete) {
    // Before Initialize or with an empty list nothing starts and neither callback is called.
    if (!S().initialized || assetBundleDatas.empty()) return;
    // Called for its effect: it creates the cache that the routine later hands on as a shared
    // pointer.
    Cache();
    auto job = std::make_shared<DownloadJob>();
    job->entries = assetBundleDatas;
    job->update = std::move(update);
    job->onComplete = std::move(onComplete);
    StartOnHost(DownloadRoutine(job));
}

void AssetBundleManager::DownloadAssetBundle(const GameAssetBundleDataPtr& assetBundleData,
                                             OnDownloadProgressUpdate update) {
    DownloadAssetBundle(std::vector<GameAssetBundleDataPtr>{assetBundleData}, std::move(update), nullptr);
}

bool AssetBundleManager::IsLoadAssetBundle(const std::string& bundleName) {
    return S().initialized && FindInTable(bundleName) != nullptr;
}

std::vector<std::string> AssetBundleManager::GetAllAssetBundleName() {
    std::vector<std::string> names;
    if (!S().initialized) return names;
    for (auto& [n, b] : S().bundleDic) names.push_back(n);
    return names;
}

std::shared_ptr<engine::Bundle> AssetBundleManager::FindBundle(const std::string& bundleName) {
    return FindInTable(bundleName);
}

template <>
std::optional<TextAsset> AssetBundleManager::GetAsset<TextAsset>(const std::string& bundleName,
                                                                 const std::string& assetName) {
    auto a = Lookup(bundleName, assetName, engine::AssetKind::Text);
    if (!a) return std::nullopt;
    return TextAsset{a->name, a->bytes};
}

template <>
std::optional<Sprite> AssetBundleManager::GetAsset<Sprite>(const std::string& bundleName,
                                                           const std::string& assetName) {
    auto a = Lookup(bundleName, assetName, engine::AssetKind::Image);
    if (!a) return std::nullopt;
    return Sprite{a->name, a->bytes};
}

template <>
std::optional<PrefabAsset> AssetBundleManager::GetAsset<PrefabAsset>(const std::string& bundleName,
                                                                     const std::string& assetName) {
    auto a = Lookup(bundleName, assetName, engine::AssetKind::Document);
    if (!a) return std::nullopt;
    auto doc = ParseDocument(*a);
    // A valid document without an "object" entry does not count as a prefab and gives nothing.
    if (!doc || !doc->contains("object")) return std::nullopt;
    // Parsed anew at each call, then held by shared pointer, so copies of the returned asset use
    // one document.
    return PrefabAsset{a->name, std::make_shared<const nlohmann::json>(std::move(*doc))};
}

template <>
std::optional<engine::Font> AssetBundleManager::GetAsset<engine::Font>(const std::string& bundleName,
                                                                       const std::string& assetName) {
    auto a = Lookup(bundleName, assetName, engine::AssetKind::Font);
    if (!a) return std::nullopt;
    return engine::Font{a->name};
}

std::optional<engine::BundleAsset> AssetBundleManager::GetAsset(const std::string& bundleName,
                                                                const std::string& assetName) {
    return Lookup(bundleName, assetName, engine::AssetKind::Any);
}

void AssetBundleManager::GetAssetAsync(const std::string& bundleName, const std::string& assetName,
                                       OnAsyncLoadAssetComplete cb) {
    if (!S().initialized || !cb) return;
    auto bundle = FindInTable(bundleName);
    if (!bundle) {
        cb(std::nullopt, false);
        return;
    }
    // The callback runs before this method returns. Its flag tells whether the bundle is loaded,
    // not whether the asset was found: a missing asset arrives as nothing with true.
    cb(bundle->Find(assetName), true);
}

bool AssetBundleManager::Contains(const std::string& bundleName, const std::string& assetName) {
    if (!S().initialized) return false;
    auto bundle = FindInTable(bundleName);
    if (!bundle) {
        // False covers both a bundle that is not loaded and an asset it lacks; only the first is
        // logged.
        CouldNotLoad(bundleName, assetName);
        return false;
    }
    return bundle->Contains(assetName);
}

void AssetBundleManager::LoadAssetBundle(const std::vector<std::string>& assetBundleNames,
                                         OnLoadComplete cb) {
    if (!S().initialized) return;
    StartOnHost(LoadRoutine(assetBundleNames, std::move(cb)));
}

void AssetBundleManager::LoadAssetBundle(const std::string& assetBundleName, OnLoadComplete cb) {
    LoadAssetBundle(std::vector<std::string>{assetBundleName}, std::move(cb));
}

void AssetBundleManager::Unload() {
    if (!S().initialized) return;
    // Each bundle is told to unload before the table lets go of it, as a pointer from FindBundle
    // may still keep the object itself alive.
    for (auto& [n, b] : S().bundleDic) b->Unload();
    S().bundleDic.clear();
}

void AssetBundleManager::Unload(const std::string& bundleName) {
    if (!S().initialized) return;
    auto& table = S().bundleDic;
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (it->first == bundleName) {
            it->second->Unload();
            table.erase(it);
            // Leaves at once because erasing has made the iterator invalid; a name stands in the
            // table only once, so nothing is left to find.
            return;
        }
    }
}

// Turns the outer bundle into the one enciphered within it. Without an inner asset the bundle
// comes back unchanged; on failure the result is null and `error` holds the reason; on success a
// new bundle is returned and the outer one is already unloaded.
std::shared_ptr<engine::Bundle> AssetBundleManager::DecryptingAssetBundle(
    std::shared_ptr<engine::Bundle> bundle, std::string* error) {
    if (error) error->clear();
    if (!bundle) return nullptr;
    const std::string name = bundle->Name();
    // The enciphered content is a text asset with the bundle's own name; the sign asset only marks
    // that it is there.
    auto inner = bundle->Find(name, engine::AssetKind::Text);
    if (!inner || !inner->bytes) {
        GameUtils::Log("[" + name + "] inner asset is Null.");
        return bundle;
    }
    // Ends the lookup's own hold on the bytes before they are taken out of the bundle.
    inner.reset();
    // Deciphered in its own buffer, which the real bundle then keeps where it can: no copy of megabytes.
    auto enciphered = bundle->TakeAssetBytes(name, engine::AssetKind::Text);
    // Comes after the bytes are taken out, as nothing else of the outer bundle is needed.
    bundle->Unload();
    std::string why;
    auto plain = AESCryption::Decryption(std::move(*enciphered), &why);
    enciphered.reset();
    if (!plain) {
        // The exact reason goes to the log; the caller gets a shorter one fit for the progress
        // report.
        engine::Log::Warn("bundle " + name + " does not decipher: " + why);
        if (error) *error = "bundle " + name + " could not be deciphered";
        return nullptr;
    }
    bool overBudget = false;
    auto result = engine::Bundle::LoadFromOwnedMemory(std::move(*plain), name, &why, &overBudget);
    if (!result) {
        engine::Log::Warn("deciphered bundle " + name + " does not load: " + why);
        // Deciphered bytes with no room for them are sound: the budget is the reason, as for a plain bundle.
        if (error) *error = overBudget ? why : "bundle " + name + " could not be deciphered";
        return nullptr;
    }
    GameUtils::Log("[" + result->Name() + "] is decryped.");
    return result;
}

// Reads the decimal number after the first "CRC: " up to the end of its line: "CRC: 1234567\n"
// gives 1234567. Anything but a plain 32-bit number gives nothing, which DownloadRoutine treats
// like a missing manifest.
std::optional<uint32_t> AssetBundleManager::ParseManifestCrc(const std::string& manifest) {
    const size_t at = manifest.find("CRC: ");
    if (at == std::string::npos) return std::nullopt;
    // Five is the length of "CRC: ", space included.
    const size_t start = at + 5;
    const size_t end = manifest.find('\n', start);
    // Without a line end the number may run to the end of the text.
    std::string text = manifest.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Trimming also removes the carriage return of a CRLF line, which the digit test would
    // otherwise refuse.
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    text = text.substr(b, e - b);
    // The largest 32-bit value, 4294967295, has ten digits. The limit also keeps the sum below far
    // from overflowing 64 bits.
    if (text.empty() || text.size() > 10) return std::nullopt;
    uint64_t v = 0;
    for (char c : text) {
        // Signs, hexadecimal letters and inner spaces all refuse the whole number.
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    // Ten digits can still be too many: 4294967295 passes, 4294967296 does not.
    if (v > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<uint32_t>(v);
}

std::string AssetBundleManager::AppendCacheBreaker(const std::string& url) {
    // The device's local clock; the headless device keeps UTC.
    const std::string stamp = engine::Clock::UtcNow().ToString("yyyyMMddHHmmss");
    // "B/7/stage" gets "?t=" and the stamp, while a URL that already has a query gets "&t=". The
    // stamp counts whole seconds, so calls within the same second give the same URL.
    return url + (url.find('?') != std::string::npos ? "&" : "?") + "t=" + stamp;
}

void AssetBundleManager::ResetState() {
    LoaderState& s = S();
    // The source is removed before the table is emptied, and only if one was registered, so a
    // repeated reset does no harm.
    if (s.documentSource >= 0) engine::SceneManager::RemoveDocumentSource(s.documentSource);
    s.initialized = false;
    s.baseURL.clear();
    s.ver = 1;
    s.hasTable = false;
    s.bundleDic.clear();
    // Drops only the reference; the host object is not destroyed here.
    s.instance.Reset();
    s.cache.reset();
    s.ownPrefs.reset();
    s.documentSource = -1;
}
