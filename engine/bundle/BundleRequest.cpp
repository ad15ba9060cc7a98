/*
 * Carries one request from Send to Finish. In bundle mode Send tries the cache first; otherwise,
 * or after a miss, it reads a local file or starts an HTTP fetch, and both hand their body to
 * OnBody, which checks, loads and stores it. Finish sets the flag that callers poll, so the result
 * fields must be filled in before it is called. Cache hits and local reads are already done when
 * Send returns.
 */
#include "engine/bundle/BundleRequest.h"

#include <fstream>
#include <sstream>

#include "engine/bundle/BundleCache.h"
#include "engine/bundle/Crc32.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// A view, not a copy: the string must outlive it unchanged.
std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace

std::shared_ptr<BundleRequest> BundleRequest::Get(const std::string& url) {
    // The constructor is private, out of reach of make_shared. A shared pointer must own the
    // object because Send calls shared_from_this.
    auto r = std::shared_ptr<BundleRequest>(new BundleRequest());
    r->url_ = url;
    return r;
}

std::shared_ptr<BundleRequest> BundleRequest::GetCached(std::shared_ptr<BundleCache> cache,
                                                        const std::string& url, uint32_t version,
                                                        uint32_t crc) {
    auto r = Get(url);
    r->bundleMode_ = true;
    r->cache_ = std::move(cache);
    r->version_ = version;
    r->crc_ = crc;
    return r;
}

bool BundleRequest::IsLocal(const std::string& url) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    return url.rfind("file://", 0) == 0 || url.rfind("jar:file://", 0) == 0;
}

bool BundleRequest::ReadLocal(const std::string& url, std::string* body, std::string* error) {
    std::string path = BundleCache::StripQuery(url);
    if (path.rfind("jar:file://", 0) == 0) {
        // The packaged app is a folder here: "<app>!/<inner>" is the file <app>/<inner>.
        path = path.substr(11);
        const size_t bang = path.find("!/");
        if (bang != std::string::npos) path = path.substr(0, bang) + "/" + path.substr(bang + 2);
    } else {
        path = path.substr(7);
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "file not found: " + path;
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    *body = ss.str();
    return true;
}

void BundleRequest::Send() {
    // A request runs once; later calls change nothing, even after a failure.
    if (sent_) return;
    sent_ = true;
    const std::string name = BundleCache::NameFromUrl(url_);
    if (bundleMode_) {
        if (!BundleCache::IsPlainName(name)) {
            Finish("refused bundle address " + url_);
            return;
        }
        if (cache_) {
            if (auto cached = cache_->Read(name, url_, version_)) {
                // A checksum of 0 means none was given, and the cached copy goes straight to
                // loading.
                if (crc_ == 0 || Crc32(*cached) == crc_) {
                    std::string err;
                    bool overBudget = false;
                    bundle_ = Bundle::LoadFromMemory(*cached, name, &err, &overBudget);
                    if (bundle_) {
                        fromCache_ = true;
                        // A cache hit reports the status of a successful fetch, so callers need
                        // not tell them apart.
                        status_ = 200;
                        Finish("");
                        return;
                    }
                    // A sound bundle with no room for it: the cache keeps it and nothing is fetched.
                    if (overBudget) {
                        Finish(err);
                        return;
                    }
                    Log::Warn("BundleCache: cached " + name + " is damaged (" + err + "); fetching again");
                } else {
                    Log::Warn("BundleCache: cached " + name + " does not match its checksum; fetching again");
                }
                // Drops every version and address stored under this name, not just the bad file,
                // then falls through to the fetch below.
                cache_->ClearAllCachedVersions(name);
            }
        }
    }
    if (IsLocal(url_)) {
        std::string body, err;
        if (!ReadLocal(url_, &body, &err)) {
            // A local file that cannot be opened looks to callers like a missing page on a server.
            status_ = 404;
            Finish(err);
            return;
        }
        status_ = 200;
        OnBody(std::move(body));
        return;
    }
    // The callback takes no ownership, so a request its holders have dropped can be destroyed, and
    // a late answer then does nothing.
    std::weak_ptr<BundleRequest> weak = shared_from_this();
    http_ = HttpClient::Get(
        url_,
        [weak](HttpRequest& req) {
            auto self = weak.lock();
            if (!self) return;
            self->status_ = req.StatusCode();
            if (!req.IsSuccessStatus()) {
                // An exchange that finished with a refusing status yields text such as "HTTP/1.1
                // 404 Not Found"; one that never finished is described by its state and error
                // text.
                self->Finish(req.State() == HttpState::Finished
                                 ? "HTTP/1.1 " + std::to_string(req.StatusCode()) + " " + req.StatusMessage()
                                 : std::string(ToString(req.State())) + ": " + req.ErrorText());
                return;
            }
            // Set before OnBody, which takes it back when the checksum or the loading fails.
            self->fromNetwork_ = true;
            self->OnBody(req.Text());
        },
        timeout_, client_);
}

void BundleRequest::OnBody(std::string body) {
    if (!bundleMode_) {
        text_ = std::move(body);
        Finish("");
        return;
    }
    const std::string name = BundleCache::NameFromUrl(url_);
    if (crc_ != 0) {
        const uint32_t got = Crc32(Bytes(body));
        // Checked before loading and storing, so mismatching bytes reach neither the bundle nor
        // the cache.
        if (got != crc_) {
            fromNetwork_ = false;
            Finish("CRC Mismatch. Provided " + std::to_string(crc_) + ", calculated " + std::to_string(got) +
                   " from data. Will not load AssetBundle '" + name + "'");
            return;
        }
    }
    std::vector<uint8_t> bytes(body.begin(), body.end());
    body.clear();
    std::string err;
    bool overBudget = false;
    bundle_ = Bundle::LoadFromMemory(bytes, name, &err, &overBudget);
    if (!bundle_) {
        fromNetwork_ = false;
        Finish(overBudget ? err : "the received data is no bundle: " + err);
        return;
    }
    // Stored only after loading succeeded, and for local bundles too. The request still succeeds
    // when the write fails, since the bundle is already in memory.
    if (cache_) cache_->Write(name, url_, version_, bytes);
    Finish("");
}

// An empty error means success. Releasing http_ ends this request's hold on the exchange; it is
// null for cache hits and local reads.
void BundleRequest::Finish(std::string error) {
    error_ = std::move(error);
    done_ = true;
    http_.reset();
}

}  // namespace engine
