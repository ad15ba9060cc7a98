#include "engine/bundle/Bundle.h"

#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <set>
#include <string_view>

#include "engine/bundle/Crc32.h"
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

uint32_t Le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }

// Where the data of the archive's `index`-th entry (in central directory order, as libzip numbers them)
// starts, for an entry stored unpacked and unencrypted under `path` with `size` bytes; from its central
// record and its local header. Nothing for what this does not read (zip64, a record out of bounds or of
// another name), which then goes through libzip as every other entry. The data itself is proven by its
// checksum afterwards.
std::optional<size_t> StoredDataOffset(std::span<const uint8_t> a, zip_int64_t index, const std::string& path,
                                       uint64_t size) {
    constexpr size_t kEnd = 22, kCentral = 46, kLocal = 30;
    if (a.size() < kEnd || index < 0) return std::nullopt;
    const size_t lowest =
        a.size() - kEnd > 0xffff ? a.size() - kEnd - 0xffff : 0;  // past the longest comment
    size_t end = a.size() - kEnd + 1;
    while (end-- > lowest && Le32(&a[end]) != 0x06054b50u) {
    }
    if (end + 1 == lowest || Le32(&a[end]) != 0x06054b50u) return std::nullopt;
    size_t at = Le32(&a[end + 16]);
    if (Le16(&a[end + 10]) == 0xffff || at == 0xffffffffu) return std::nullopt;  // zip64
    for (zip_int64_t k = 0;; ++k) {
        if (at > end || end - at < kCentral || Le32(&a[at]) != 0x02014b50u) return std::nullopt;
        const size_t name = Le16(&a[at + 28]), extra = Le16(&a[at + 30]), comment = Le16(&a[at + 32]);
        if (end - at - kCentral < name + extra + comment) return std::nullopt;
        if (k < index) {
            at += kCentral + name + extra + comment;
            continue;
        }
        if (Le16(&a[at + 10]) != 0 || (Le16(&a[at + 8]) & 1) ||
            std::string_view(reinterpret_cast<const char*>(&a[at + kCentral]), name) != path) {
            return std::nullopt;
        }
        const size_t local = Le32(&a[at + 42]);
        if (local == 0xffffffffu || local > a.size() || a.size() - local < kLocal ||
            Le32(&a[local]) != 0x04034b50u || Le16(&a[local + 8]) != 0 || (Le16(&a[local + 6]) & 1)) {
            return std::nullopt;
        }
        const size_t data = local + kLocal + Le16(&a[local + 26]) + Le16(&a[local + 28]);
        if (data > a.size() || a.size() - data < size) return std::nullopt;
        return data;
    }
}

// An asset named for its entry path: the file name without folder and extension, its kind by extension.
BundleAsset NamedAsset(const std::string& path, std::shared_ptr<const std::vector<uint8_t>> bytes) {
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
    a.bytes = std::move(bytes);
    return a;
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
    return Load(bytes, nullptr, fallbackName, error, overBudget);
}

std::shared_ptr<Bundle> Bundle::LoadFromOwnedMemory(std::vector<uint8_t>&& bytes,
                                                    const std::string& fallbackName, std::string* error,
                                                    bool* overBudget) {
    std::vector<uint8_t> owned = std::move(bytes);
    return Load(owned, &owned, fallbackName, error, overBudget);
}

std::shared_ptr<Bundle> Bundle::Load(std::span<const uint8_t> bytes, std::vector<uint8_t>* owned,
                                     const std::string& fallbackName, std::string* error, bool* overBudget) {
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
        bool stored;  // unpacked and unencrypted, with a stated checksum
        uint32_t crc;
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
        const bool stored = st.comp_method == ZIP_CM_STORE && (st.valid & ZIP_STAT_CRC) &&
                            (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method == ZIP_EM_NONE;
        entries.push_back({i, path, st.size, stored, st.crc});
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

    // A stored entry that is nearly the whole archive (at most an eighth of it else, so the buffer it keeps
    // is not much larger than it) takes the buffer handed over, once the other entries are read from it.
    size_t taker = entries.size();
    std::optional<size_t> takerData;
    for (size_t e = 0; ok && owned && e < entries.size(); ++e) {
        const Entry& en = entries[e];
        if (!en.stored || en.size == 0 || bytes.size() - en.size > bytes.size() / 8) continue;
        takerData = StoredDataOffset(bytes, en.index, en.path, en.size);
        if (takerData) taker = e;
        break;
    }
    std::vector<BundleAsset> assets(entries.size());
    for (size_t e = 0; e < entries.size() && ok; ++e) {
        if (e == taker) continue;
        const std::string& path = entries[e].path;
        auto data = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(entries[e].size));
        // Stored entries are read as they lie and checked here with the faster checksum; libzip checks the
        // packed ones as it inflates them.
        zip_file_t* f = zip_fopen_index(za, entries[e].index, entries[e].stored ? ZIP_FL_COMPRESSED : 0);
        if (!f) {
            SetError(error, "cannot open entry " + path + ": " + zip_strerror(za));
            ok = false;
            break;
        }
        const zip_int64_t got = data->empty() ? 0 : zip_fread(f, data->data(), data->size());
        // One byte more than stated means the entry lied about its size: it is not expanded any further.
        // That read also meets the end, where libzip compares the checksum: an error there is damage too
        // (it used to pass as "not longer", so a damaged packed entry loaded).
        uint8_t past = 0;
        const bool longer =
            got >= 0 && static_cast<size_t>(got) == data->size() && zip_fread(f, &past, 1) != 0;
        zip_fclose(f);
        if (got < 0 || static_cast<size_t>(got) != data->size() || longer ||
            (entries[e].stored && Crc32(*data) != entries[e].crc)) {
            SetError(error, "damaged entry " + path);
            ok = false;
            break;
        }
        assets[e] = NamedAsset(path, std::move(data));
    }
    zip_discard(za);  // also frees the source
    if (ok && taker < entries.size()) {
        const Entry& en = entries[taker];
        const size_t size = static_cast<size_t>(en.size);
        if (Crc32Moving(owned->data(), owned->data() + *takerData, size) != en.crc) {
            SetError(error, "damaged entry " + en.path);
            ok = false;
        } else {
            owned->resize(size);
            assets[taker] = NamedAsset(en.path, std::make_shared<std::vector<uint8_t>>(std::move(*owned)));
        }
    }
    if (!ok) return nullptr;
    bundle->assets_ = std::move(assets);
    return bundle;
}

namespace {

// The entries of a written archive that deflate made no smaller (already packed data: images, enciphered
// bytes), which are better stored as they are: loading them is then a copy, or no copy at all.
std::set<std::string> EntriesDeflateDidNotShrink(const std::vector<uint8_t>& archive) {
    std::set<std::string> names;
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* src = zip_source_buffer_create(archive.data(), archive.size(), 0, &zerr);
    zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY, &zerr) : nullptr;
    zip_error_fini(&zerr);
    if (!za) {
        if (src) zip_source_free(src);
        return names;
    }
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, i, 0, &st) == 0 && (st.valid & ZIP_STAT_NAME) &&
            st.comp_method != ZIP_CM_STORE && st.size > 0 && st.comp_size >= st.size) {
            names.insert(st.name);
        }
    }
    zip_discard(za);
    return names;
}

}  // namespace

std::vector<uint8_t> Bundle::Pack(const std::string& name,
                                  const std::map<std::string, std::vector<uint8_t>>& assets,
                                  std::string* error) {
    std::vector<uint8_t> archive = PackWith(name, assets, {}, error);
    const std::set<std::string> stored = EntriesDeflateDidNotShrink(archive);
    return stored.empty() ? archive : PackWith(name, assets, stored, error);
}

std::vector<uint8_t> Bundle::PackWith(const std::string& name,
                                      const std::map<std::string, std::vector<uint8_t>>& assets,
                                      const std::set<std::string>& stored, std::string* error) {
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
        if (stored.count(path))
            zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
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

std::optional<std::vector<uint8_t>> Bundle::TakeAssetBytes(const std::string& assetName, AssetKind kind) {
    std::string path;
    if (auto found = Find(assetName, kind))
        path = found->path;  // the copy lets go of the bytes here
    else
        return std::nullopt;
    auto at =
        std::find_if(assets_.begin(), assets_.end(), [&](const BundleAsset& a) { return a.path == path; });
    std::shared_ptr<const std::vector<uint8_t>> bytes = std::move(at->bytes);
    assets_.erase(at);
    if (!bytes) return std::vector<uint8_t>();
    // The loader makes every asset's bytes as a vector of its own (make_shared of a non-const vector), so
    // the sole holder may move them out.
    if (bytes.use_count() == 1) return std::move(const_cast<std::vector<uint8_t>&>(*bytes));
    return *bytes;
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
