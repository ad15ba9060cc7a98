#include "engine/bundle/Bundle.h"

#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cctype>

#include "engine/config/Settings.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

AssetKind KindOf(const std::string& ext) {
    const std::string e = Lower(ext);
    if (e == ".json") return AssetKind::Document;
    if (e == ".png" || e == ".jpg" || e == ".jpeg") return AssetKind::Image;
    if (e == ".ttf" || e == ".otf" || e == ".font") return AssetKind::Font;
    return AssetKind::Text;
}

bool KindMatches(AssetKind want, AssetKind have) {
    return want == AssetKind::Any || want == AssetKind::Text || want == have;
}

// Entry paths are names only; a path that climbs out or starts at the root is refused.
bool SafeEntryPath(const std::string& p) {
    if (p.empty() || p.front() == '/' || p.front() == '\\' || p.find(':') != std::string::npos) return false;
    size_t start = 0;
    while (start <= p.size()) {
        const size_t end = p.find_first_of("/\\", start);
        const std::string part = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

constexpr time_t kFixedMtime = 1483228800;  // 2017-01-01

// The archive's directory states each entry's sizes; nothing is allocated on its word alone.
constexpr uint64_t kMaxEntryBytes = 256ull << 20;
constexpr uint64_t kMaxBundleBytes = 512ull << 20;
constexpr uint64_t kMaxDeflateRatio = 1032;  // the most deflate can shrink data

// Why the stated sizes of an entry cannot be true of this archive, or "" when they can.
std::string SizeClaimFault(const zip_stat_t& st, size_t archiveBytes, uint64_t loadedBytes) {
    const zip_uint64_t need = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD;
    if ((st.valid & need) != need) return "states no sizes";
    if (st.comp_size > archiveBytes) return "claims more stored bytes than the archive holds";
    if (st.size > kMaxEntryBytes) return "claims " + std::to_string(st.size) + " bytes, past the entry limit";
    if (loadedBytes + st.size > kMaxBundleBytes) return "takes the bundle past its size limit";
    if (st.comp_method == ZIP_CM_STORE && st.size != st.comp_size) return "stored with two different sizes";
    if (st.comp_method == ZIP_CM_DEFLATE && st.size > (st.comp_size + 1) * kMaxDeflateRatio)
        return "claims more bytes than its compressed data can hold";
    return "";
}

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

std::atomic<uint64_t> g_loadedBytes{0};

// Takes `bytes` of the budget, or nothing when they do not fit.
bool Reserve(uint64_t bytes) {
    const uint64_t budget = Bundle::BudgetBytes();
    uint64_t now = g_loadedBytes.load();
    do {
        if (bytes > budget || now > budget - bytes) return false;
    } while (!g_loadedBytes.compare_exchange_weak(now, now + bytes));
    return true;
}

void Release(uint64_t bytes) { g_loadedBytes -= bytes; }

}  // namespace

uint64_t Bundle::LoadedBytes() { return g_loadedBytes.load(); }

uint64_t Bundle::BudgetBytes() {
    const int64_t mb = Settings::GetInt(kBudgetSetting, kDefaultBudgetMB);
    return uint64_t(mb > 0 && mb < (int64_t(1) << 30) ? mb : kDefaultBudgetMB) << 20;
}

Bundle::~Bundle() { Release(countedBytes_); }

std::shared_ptr<Bundle> Bundle::LoadFromMemory(std::span<const uint8_t> bytes, const std::string& fallbackName,
                                               std::string* error, bool* overBudget) {
    if (overBudget) *overBudget = false;
    if (bytes.empty()) {
        SetError(error, "bundle data is empty");
        return nullptr;
    }
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerr);
    if (!src) {
        SetError(error, zip_error_strerror(&zerr));
        zip_error_fini(&zerr);
        return nullptr;
    }
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &zerr);
    if (!za) {
        SetError(error, std::string("not a bundle archive: ") + zip_error_strerror(&zerr));
        zip_source_free(src);
        zip_error_fini(&zerr);
        return nullptr;
    }
    zip_error_fini(&zerr);

    auto bundle = std::make_shared<Bundle>();
    int commentLen = 0;
    const char* comment = zip_get_archive_comment(za, &commentLen, ZIP_FL_ENC_RAW);
    bundle->name_ = (comment && commentLen > 0) ? std::string(comment, commentLen) : fallbackName;

    // The entries to read, with their stated sizes checked and summed before anything is expanded.
    struct Entry {
        zip_int64_t index;
        std::string path;
        uint64_t size;
    };
    std::vector<Entry> entries;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    uint64_t loadedBytes = 0;
    bool ok = true;
    for (zip_int64_t i = 0; i < n && ok; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) continue;
        const std::string path = st.name;
        if (!path.empty() && (path.back() == '/' || path.back() == '\\')) continue;  // a folder
        if (!SafeEntryPath(path)) {
            Log::Warn("Bundle " + bundle->name_ + ": entry '" + path + "' refused (path outside the bundle)");
            continue;
        }
        if (const std::string fault = SizeClaimFault(st, bytes.size(), loadedBytes); !fault.empty()) {
            SetError(error, "damaged entry " + path + ": " + fault);
            ok = false;
            break;
        }
        loadedBytes += st.size;
        entries.push_back({i, path, st.size});
    }
    if (ok && !Reserve(loadedBytes)) {
        SetError(error, "bundle " + bundle->name_ + " expands to " + std::to_string(loadedBytes) +
                            " bytes; with the " + std::to_string(LoadedBytes()) +
                            " bytes of the bundles loaded it passes their budget of " +
                            std::to_string(BudgetBytes()) + " (" + kBudgetSetting + ")");
        if (overBudget) *overBudget = true;
        ok = false;
    }
    if (ok) bundle->countedBytes_ = loadedBytes;
    for (size_t e = 0; e < entries.size() && ok; ++e) {
        const std::string& path = entries[e].path;
        auto data = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(entries[e].size));
        zip_file_t* f = zip_fopen_index(za, entries[e].index, 0);
        if (!f) {
            SetError(error, "cannot open entry " + path + ": " + zip_strerror(za));
            ok = false;
            break;
        }
        const zip_int64_t got = data->empty() ? 0 : zip_fread(f, data->data(), data->size());
        // One byte more than stated means the entry lied about its size: it is not expanded any further.
        uint8_t past = 0;
        const bool longer = got >= 0 && static_cast<size_t>(got) == data->size() && zip_fread(f, &past, 1) > 0;
        zip_fclose(f);
        if (got < 0 || static_cast<size_t>(got) != data->size() || longer) {
            SetError(error, "damaged entry " + path);
            ok = false;
            break;
        }
        BundleAsset a;
        a.path = path;
        const size_t slash = path.find_last_of("/\\");
        std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
        const size_t dot = file.rfind('.');
        std::string ext;
        if (dot != std::string::npos && dot > 0) {
            ext = file.substr(dot);
            file = file.substr(0, dot);
        }
        a.name = file;
        a.kind = KindOf(ext);
        a.bytes = std::move(data);
        bundle->assets_.push_back(std::move(a));
    }
    zip_discard(za);  // also frees the source
    if (!ok) return nullptr;
    return bundle;
}

std::vector<uint8_t> Bundle::Pack(const std::string& name,
                                  const std::map<std::string, std::vector<uint8_t>>& assets,
                                  std::string* error) {
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &zerr);
    if (!out) {
        SetError(error, zip_error_strerror(&zerr));
        zip_error_fini(&zerr);
        return {};
    }
    zip_source_keep(out);
    zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &zerr);
    zip_error_fini(&zerr);
    if (!za) {
        SetError(error, "cannot start archive");
        zip_source_free(out);
        return {};
    }
    for (const auto& [path, bytes] : assets) {
        zip_source_t* s = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
        const zip_int64_t index =
            s ? zip_file_add(za, path.c_str(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (s) zip_source_free(s);
            SetError(error, "cannot add " + path + ": " + zip_strerror(za));
            zip_discard(za);
            zip_source_free(out);
            return {};
        }
        // A fixed time stamp: the same sources always give the same file and so the same checksum.
        zip_file_set_mtime(za, static_cast<zip_uint64_t>(index), kFixedMtime, 0);
    }
    zip_set_archive_comment(za, name.data(),
                            static_cast<zip_uint16_t>(std::min<size_t>(name.size(), 0xffff)));
    if (zip_close(za) != 0) {
        SetError(error, std::string("cannot write archive: ") + zip_strerror(za));
        zip_discard(za);
        zip_source_free(out);
        return {};
    }
    std::vector<uint8_t> result;
    zip_stat_t st;
    if (zip_source_stat(out, &st) == 0 && zip_source_open(out) == 0) {
        result.resize(static_cast<size_t>(st.size));
        const zip_int64_t got = result.empty() ? 0 : zip_source_read(out, result.data(), result.size());
        zip_source_close(out);
        if (got < 0 || static_cast<size_t>(got) != result.size()) result.clear();
    }
    zip_source_free(out);
    if (result.empty()) SetError(error, "cannot read the written archive");
    return result;
}

bool Bundle::Contains(const std::string& assetName, AssetKind kind) const {
    return Find(assetName, kind).has_value();
}

std::optional<BundleAsset> Bundle::Find(const std::string& assetName, AssetKind kind) const {
    const std::string want = Lower(assetName);
    for (const BundleAsset& a : assets_) {
        if (!KindMatches(kind, a.kind)) continue;
        if (Lower(a.name) == want) return a;
    }
    // Also by path without extension ("PopUpPools/UI_X").
    for (const BundleAsset& a : assets_) {
        if (!KindMatches(kind, a.kind)) continue;
        const size_t dot = a.path.rfind('.');
        const std::string stem = dot == std::string::npos ? a.path : a.path.substr(0, dot);
        if (Lower(stem) == want) return a;
    }
    return std::nullopt;
}

std::vector<std::string> Bundle::AssetNames() const {
    std::vector<std::string> names;
    for (const BundleAsset& a : assets_) names.push_back(a.name);
    return names;
}

void Bundle::Unload() {
    assets_.clear();
    unloaded_ = true;
    Release(countedBytes_);
    countedBytes_ = 0;
}

}  // namespace engine
