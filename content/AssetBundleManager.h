#pragma once
// The bundle loader: fetches bundles through the versioned download cache (a changed manifest checksum
// clears the bundle's cached copies; the bundle itself is not tested against it), deciphers marked ones, keeps the table of loaded bundles by name and hands out their assets. A static
// service; its one component instance, on the object "AssetBundleManager" that survives scene loads,
// hosts the download routines.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "content/GameAssetBundleData.h"
#include "engine/bundle/Bundle.h"
#include "engine/object/Component.h"
#include "engine/ui/Text.h"

namespace engine {
class BundleCache;
class GameObject;
}  // namespace engine

// A text asset: raw bytes with a text view.
struct TextAsset {
    std::string name;
    std::shared_ptr<const std::vector<uint8_t>> data;
    std::string text() const { return data ? std::string(data->begin(), data->end()) : std::string(); }
    const std::vector<uint8_t>& bytes() const;
};

// An image from a bundle; UI images show it by name.
struct Sprite {
    std::string name;
    std::shared_ptr<const std::vector<uint8_t>> data;
};

// A template object from a bundle: the template document ({"object": {...}}).
struct PrefabAsset {
    std::string name;
    std::shared_ptr<const nlohmann::json> document;
    // A new instance of the template; nullptr when the document holds no object.
    engine::GameObject* Instantiate(engine::Transform* parent = nullptr) const;
};

class AssetBundleManager : public engine::Component {
  public:
    using OnDownloadProgressUpdate =
        std::function<void(float progress, int32_t fileIndex, bool isComplete, const std::string& error)>;
    using OnLoadComplete = std::function<void(bool isSuccess, const std::string& error)>;
    using OnAsyncLoadAssetComplete =
        std::function<void(std::optional<engine::BundleAsset> asset, bool isSuccess)>;

    static constexpr const char* CRYPTO_SIGN = "____cryptosign____";
    static constexpr const char* kPreferencePrefix = "km_assetbundleversioncache_";

    // The first call makes the host object and the table and fixes base and version; later calls only log.
    static void Initialize(const std::string& assetBundleDirectoryURL, uint32_t version);
    static bool Initialized();
    static std::string AssetBundleDirectoryURL();
    static void SetAssetBundleDirectoryURL(const std::string& url);

    static void DownloadAssetBundle(const std::vector<GameAssetBundleDataPtr>& assetBundleDatas,
                                    OnDownloadProgressUpdate update, std::function<void()> onComplete);
    static void DownloadAssetBundle(const GameAssetBundleDataPtr& assetBundleData,
                                    OnDownloadProgressUpdate update);

    static bool IsLoadAssetBundle(const std::string& bundleName);
    static std::vector<std::string> GetAllAssetBundleName();

    // Typed lookup: T is TextAsset, Sprite, PrefabAsset or engine::Font. Nothing before initialisation,
    // when the bundle is not loaded (with the "Could not load" debug line) or has no such asset.
    template <class T>
    static std::optional<T> GetAsset(const std::string& bundleName, const std::string& assetName);
    // Untyped lookup.
    static std::optional<engine::BundleAsset> GetAsset(const std::string& bundleName,
                                                       const std::string& assetName);
    static void GetAssetAsync(const std::string& bundleName, const std::string& assetName,
                              OnAsyncLoadAssetComplete cb);
    static bool Contains(const std::string& bundleName, const std::string& assetName);

    // Plain loads from baseURL + name (no version folder, cache or manifest).
    static void LoadAssetBundle(const std::vector<std::string>& assetBundleNames, OnLoadComplete cb);
    static void LoadAssetBundle(const std::string& assetBundleName, OnLoadComplete cb);

    static void Unload();
    static void Unload(const std::string& bundleName);

    // The bundle to register for a received marked bundle: the deciphered inner bundle, the received one
    // when it has no inner text asset, or null when the inner bytes do not decipher into a bundle or the
    // deciphered bundle would pass the bundles' memory budget; `error` then says which.
    static std::shared_ptr<engine::Bundle> DecryptingAssetBundle(std::shared_ptr<engine::Bundle> bundle,
                                                                 std::string* error = nullptr);

    // The loaded bundle itself (tests, tools).
    static std::shared_ptr<engine::Bundle> FindBundle(const std::string& bundleName);
    // The versioned download cache, in "<data folder>/AssetBundleCache".
    static engine::BundleCache& Cache();
    static uint32_t Version();

    // Parses the "CRC: " line of a manifest; nothing when there is none or no number after it.
    static std::optional<uint32_t> ParseManifestCrc(const std::string& manifest);
    // The address with the cache breaker "t=yyyyMMddHHmmss" of the local clock, after "?" or "&".
    static std::string AppendCacheBreaker(const std::string& url);

    // Drops every bit of loader state (also run on Engine::Reset).
    static void ResetState();
};
