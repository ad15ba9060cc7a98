#pragma once
// A content bundle: a zip archive of named assets (scene and template documents, text assets, images,
// fonts) held in memory. The archive comment carries the bundle's own name.
//
// Memory: every loaded bundle's expanded bytes count against one budget of the process, the setting
// "content.bundleBudgetMB" (default kDefaultBudgetMB). A bundle that would pass it is refused before
// anything of it is expanded (the entry sizes the archive states are summed first, and no entry is read past
// its stated size); it counts until it is unloaded or dropped.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class AssetKind { Any, Document, Text, Image, Font };

// One asset taken from a bundle; it stays valid after the bundle is unloaded.
struct BundleAsset {
    std::string name;  // file name without folder and extension, as lookups name it
    std::string path;  // entry path inside the archive
    AssetKind kind = AssetKind::Text;
    std::shared_ptr<const std::vector<uint8_t>> bytes;

    std::string Text() const { return bytes ? std::string(bytes->begin(), bytes->end()) : std::string(); }
    size_t Size() const { return bytes ? bytes->size() : 0; }
};

class Bundle {
  public:
    static constexpr const char* kBudgetSetting = "content.bundleBudgetMB";
    // Some eight times every shipped bundle loaded at once.
    static constexpr int kDefaultBudgetMB = 16;

    Bundle() = default;
    ~Bundle();
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    // Reads a whole archive from bytes. Nothing (and the reason in `error`) when the bytes are no archive or
    // the bundle would pass the memory budget; `overBudget` tells the second case (the bytes may be sound).
    // `fallbackName` names the bundle when the archive comment does not.
    static std::shared_ptr<Bundle> LoadFromMemory(std::span<const uint8_t> bytes,
                                                  const std::string& fallbackName,
                                                  std::string* error = nullptr, bool* overBudget = nullptr);

    // The same from bytes handed over (a deciphered bundle): an entry stored unpacked that is nearly all of
    // the archive keeps the archive's own buffer, moved down over the headers, instead of a copy of it. Its
    // checksum is checked as every entry's is.
    static std::shared_ptr<Bundle> LoadFromOwnedMemory(std::vector<uint8_t>&& bytes,
                                                       const std::string& fallbackName,
                                                       std::string* error = nullptr,
                                                       bool* overBudget = nullptr);

    // Expanded bytes of the bundles loaded now, and the budget they share.
    static uint64_t LoadedBytes();
    static uint64_t BudgetBytes();

    // Writes an archive of `assets` (entry path -> bytes) with `name` as its comment; empty on failure.
    // Entries are deflated, except those deflate would not make smaller, which are stored.
    static std::vector<uint8_t> Pack(const std::string& name,
                                     const std::map<std::string, std::vector<uint8_t>>& assets,
                                     std::string* error = nullptr);

    const std::string& Name() const { return name_; }

    // Asset names match without regard to case; Any and Text match every entry, Document only ".json",
    // Image ".png"/".jpg", Font ".ttf"/".otf"/".font". A name may also be the entry path without extension.
    bool Contains(const std::string& assetName, AssetKind kind = AssetKind::Any) const;
    std::optional<BundleAsset> Find(const std::string& assetName, AssetKind kind = AssetKind::Any) const;
    std::vector<std::string> AssetNames() const;
    // Takes an asset (Find's match) out of the bundle and hands over its bytes: moved when the bundle was
    // their only holder, copied when an asset taken before still shares them. Nothing when none matches.
    std::optional<std::vector<uint8_t>> TakeAssetBytes(const std::string& assetName,
                                                       AssetKind kind = AssetKind::Any);
    size_t AssetCount() const { return assets_.size(); }

    // Releases the bundle's own hold on its assets; assets already taken stay valid.
    void Unload();
    bool Unloaded() const { return unloaded_; }

  private:
    static std::vector<uint8_t> PackWith(const std::string& name,
                                         const std::map<std::string, std::vector<uint8_t>>& assets,
                                         const std::set<std::string>& stored, std::string* error);
    // `owned`, when given, holds `bytes` and may be taken by one entry.
    static std::shared_ptr<Bundle> Load(std::span<const uint8_t> bytes, std::vector<uint8_t>* owned,
                                        const std::string& fallbackName, std::string* error,
                                        bool* overBudget);

    std::string name_;
    std::vector<BundleAsset> assets_;
    bool unloaded_ = false;
    uint64_t countedBytes_ = 0;  // this bundle's share of LoadedBytes()
};

}  // namespace engine
