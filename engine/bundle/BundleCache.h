#pragma once
// The versioned download cache: bundle files kept per bundle name, cache version and address in a folder
// of the data folder, so a later fetch of the same bundle and version is served from the disk.
//
// Layout: <folder>/<bundle name>/<version>-<hash of the address's path, without host and query>.bundle
// Bundle names are plain file names; a name that would lead outside the folder is refused.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class BundleCache {
  public:
    explicit BundleCache(std::string folder);

    const std::string& Folder() const { return folder_; }
    // The cache is usable at once; kept for callers that wait for it.
    bool Ready() const { return true; }

    std::optional<std::vector<uint8_t>> Read(const std::string& bundleName, const std::string& url,
                                             uint32_t version) const;
    // Written through a temporary file and a rename, so a crash leaves no half file.
    bool Write(const std::string& bundleName, const std::string& url, uint32_t version,
               const std::vector<uint8_t>& bytes, std::string* error = nullptr);
    bool IsCached(const std::string& bundleName, const std::string& url, uint32_t version) const;

    // Every cached version of one bundle; false when nothing could be removed for a refused name.
    bool ClearAllCachedVersions(const std::string& bundleName);
    // The whole cache.
    bool ClearCache();
    // Files cached for one bundle (all versions).
    int CachedVersionCount(const std::string& bundleName) const;

    // A name usable as one folder: not empty, no separators, not "." or "..".
    static bool IsPlainName(const std::string& name);
    // The address's last path segment without query: the bundle's file name.
    static std::string NameFromUrl(const std::string& url);
    static std::string StripQuery(const std::string& url);

  private:
    std::string PathFor(const std::string& bundleName, const std::string& url, uint32_t version) const;
    std::string folder_;
};

}  // namespace engine
