/*
 * Keeps downloaded bundle bytes as files and finds them again from a path computed out of name,
 * version and address, so there is no index to keep in step with the disk. Read, IsCached and
 * Write all get that path from PathFor; a change to it or to the hash beneath it leaves files
 * stored earlier unfound. PathFor does not check the name it is given, so the methods that take a
 * bundle name pass it through IsPlainName first. That matters most when clearing, where the name
 * selects a whole folder to delete.
 */
#include "engine/bundle/BundleCache.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/log/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// The result becomes part of file names on disk, so the constants and the xor-then-multiply order
// must stay as they are. The multiplication wraps modulo 2^64.
uint64_t Fnv1a(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    // Unsigned, so that bytes above 127 hash alike whether plain char is signed or not.
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// The address without scheme, host, port and query: a bundle keeps its cached copy when only the server's
// address changes (a content server moved, a loopback server on a new port).
std::string CacheIdentity(const std::string& url) {
    std::string path = BundleCache::StripQuery(url);
    const size_t scheme = path.find("://");
    if (scheme != std::string::npos) {
        const size_t slash = path.find('/', scheme + 3);
        path = slash == std::string::npos ? std::string("/") : path.substr(slash);
    }
    return path;
}

}  // namespace

BundleCache::BundleCache(std::string folder) : folder_(std::move(folder)) {}

bool BundleCache::IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        // The colon also rules out Windows drive prefixes, and a zero byte would end the path
        // early in system calls.
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    }
    return true;
}

std::string BundleCache::StripQuery(const std::string& url) {
    const size_t q = url.find_first_of("?#");
    return q == std::string::npos ? url : url.substr(0, q);
}

std::string BundleCache::NameFromUrl(const std::string& url) {
    const std::string path = StripQuery(url);
    // An address ending in a slash gives an empty name, which IsPlainName then refuses.
    const size_t slash = path.find_last_of("/!");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string BundleCache::PathFor(const std::string& bundleName, const std::string& url,
                                 uint32_t version) const {
    // Sixteen hex digits and the terminator; the zero padding keeps the length fixed.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a(CacheIdentity(url))));
    return folder_ + "/" + bundleName + "/" + std::to_string(version) + "-" + hash + ".bundle";
}

std::optional<std::vector<uint8_t>> BundleCache::Read(const std::string& bundleName, const std::string& url,
                                                      uint32_t version) const {
    if (!IsPlainName(bundleName)) return std::nullopt;
    std::ifstream in(PathFor(bundleName, url, version), std::ios::binary);
    if (!in) return std::nullopt;
    // An empty file gives an empty vector, not nullopt.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool BundleCache::IsCached(const std::string& bundleName, const std::string& url, uint32_t version) const {
    std::error_code ec;
    return IsPlainName(bundleName) && fs::is_regular_file(PathFor(bundleName, url, version), ec);
}

bool BundleCache::Write(const std::string& bundleName, const std::string& url, uint32_t version,
                        const std::vector<uint8_t>& bytes, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        Log::Warn("BundleCache: " + why);
        return false;
    };
    if (!IsPlainName(bundleName)) return fail("refused bundle name '" + bundleName + "'");
    const std::string path = PathFor(bundleName, url, version);
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    if (ec) return fail("cannot make " + fs::path(path).parent_path().string() + ": " + ec.message());
    // In the same folder as the target, so the rename stays within one filesystem. The ".tmp"
    // ending keeps it out of CachedVersionCount.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return fail("cannot write " + tmp);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so that a full disk shows in the stream state before the
        // rename.
        out.flush();
        if (!out) {
            // Closed before removal because Windows does not delete a file that is still open this
            // way.
            out.close();
            fs::remove(tmp, ec);
            return fail("cannot write " + tmp);
        }
    }
    // Replaces a file already stored under the same name, version and address path.
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return fail("cannot store " + path);
    }
    return true;
}

bool BundleCache::ClearAllCachedVersions(const std::string& bundleName) {
    if (!IsPlainName(bundleName)) return false;
    std::error_code ec;
    // Removing a folder that does not exist is no error, so a name never cached gives true.
    fs::remove_all(folder_ + "/" + bundleName, ec);
    return !ec;
}

bool BundleCache::ClearCache() {
    std::error_code ec;
    if (!fs::exists(folder_, ec)) return true;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) fs::remove_all(entry.path(), ec);
    return !ec;
}

int BundleCache::CachedVersionCount(const std::string& bundleName) const {
    if (!IsPlainName(bundleName)) return 0;
    std::error_code ec;
    int n = 0;
    const fs::path dir = folder_ + "/" + bundleName;
    if (!fs::is_directory(dir, ec)) return 0;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().extension() == ".bundle") ++n;
    }
    return n;
}

}  // namespace engine
