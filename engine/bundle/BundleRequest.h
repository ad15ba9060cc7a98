#pragma once
// Web requests of the content loader: a plain GET of a text file (a manifest), and a bundle fetch through
// the versioned download cache. Addresses are "http://", "https://", "file://" or
// "jar:file://<packaged app folder>!/<path inside>" (bundles packaged with the app). Outcomes appear on the
// main thread; callers poll IsDone once per frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/Bundle.h"

namespace engine {

class BundleCache;
class HttpClient;
class HttpRequest;

class BundleRequest : public std::enable_shared_from_this<BundleRequest> {
  public:
    // A plain GET; Text() is the body.
    static std::shared_ptr<BundleRequest> Get(const std::string& url);
    // A bundle through `cache`: served from it when this name, version and address are cached, else fetched
    // and stored. A non-zero `crc` must equal the CRC-32 of the file, or the fetch fails (nothing stored).
    // A bundle that would pass the bundles' memory budget (Bundle.h) fails too: nothing stored, nothing
    // fetched again, a cached copy kept.
    static std::shared_ptr<BundleRequest> GetCached(std::shared_ptr<BundleCache> cache,
                                                    const std::string& url, uint32_t version, uint32_t crc);

    void SetClient(HttpClient* client) { client_ = client; }
    void SetTimeout(double seconds) { timeout_ = seconds; }
    void Send();

    const std::string& Url() const { return url_; }
    bool IsDone() const { return done_; }
    // 0 until the outcome is known, then 1 (also after a failure).
    float DownloadProgress() const { return done_ ? 1.0f : 0.0f; }
    // "" when it went through.
    const std::string& Error() const { return error_; }
    int StatusCode() const { return status_; }
    const std::string& Text() const { return text_; }
    // The loaded bundle of a GetCached request (null on a failure).
    std::shared_ptr<Bundle> GetBundle() const { return bundle_; }
    // Where the bundle came from.
    bool FromCache() const { return fromCache_; }
    bool FromNetwork() const { return fromNetwork_; }

    // Reads "file://" and "jar:file://" addresses; false and an error text when the file cannot be read.
    static bool ReadLocal(const std::string& url, std::string* body, std::string* error);
    static bool IsLocal(const std::string& url);

  private:
    BundleRequest() = default;
    void Finish(std::string error);
    void OnBody(std::string body);

    std::string url_;
    bool bundleMode_ = false;
    std::shared_ptr<BundleCache> cache_;
    uint32_t version_ = 0;
    uint32_t crc_ = 0;
    HttpClient* client_ = nullptr;
    double timeout_ = 60;
    std::shared_ptr<HttpRequest> http_;
    bool sent_ = false;
    bool done_ = false;
    int status_ = 0;
    std::string error_;
    std::string text_;
    std::shared_ptr<Bundle> bundle_;
    bool fromCache_ = false;
    bool fromNetwork_ = false;
};

}  // namespace engine
