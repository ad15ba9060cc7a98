/*
 * Keeps typed values in a map and rewrites the whole JSON file when they change. The constructor
 * fills the map from the file; if the file is unusable, it is moved aside and the store starts
 * empty. Changes go to the map first and then through WriteThrough, so after a failed write the
 * memory is ahead of the disk.
 */
#include "engine/storage/PreferenceStore.h"

#include <nlohmann/json.hpp>

#include "engine/data/Json.h"
#include "engine/log/Log.h"
#include "engine/storage/FileIo.h"

namespace engine {

using namespace storage_detail;

namespace {
// "data" and "data/" both give "data/<name>"; an empty folder leaves the name relative to the
// working directory.
std::string PathOf(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}
}  // namespace

PreferenceStore::PreferenceStore(const std::string& folder, const std::string& fileName)
    : folder_(folder), fileName_(fileName) {
    const std::string path = PathOf(folder_, fileName_);
    std::string bytes, err;
    const ReadStatus status = ReadAll(path, bytes, &err);
    // A first run: an empty store and no error; the file appears with the first write.
    if (status == ReadStatus::Missing) return;
    if (status == ReadStatus::Ok) {
        nlohmann::json j = nlohmann::json::parse(bytes, nullptr, false);
        if (!j.is_discarded() && j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (it->is_number_integer()) {
                    const int64_t v = it->get<int64_t>();
                    // 3000000000, for one, does not fit and is skipped, not cut to 32 bits.
                    // Entries that are not loaded are absent from the next write too.
                    if (v >= INT32_MIN && v <= INT32_MAX) values_.emplace(it.key(), static_cast<int32_t>(v));
                } else if (it->is_string()) {
                    values_.emplace(it.key(), it->get<std::string>());
                }
            }
            return;
        }
        err = "preference file \"" + path + "\" is damaged; it reads as empty";
    }
    // Reached by a failed read, with ReadAll's message in `err`, and by bytes that are not a JSON
    // object.
    openError_ = err;
    std::string asideErr;
    if (SetAside(path, &asideErr)) {
        openError_ += "; the old bytes are kept in \"" + path + ".damaged\"";
    } else {
        // The unusable file still sits at `path`; WriteThrough must move it before it may replace
        // it.
        setAsidePending_ = true;
        openError_ += "; " + asideErr;
    }
    Log::Error("PreferenceStore: " + openError_);
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int32_t PreferenceStore::GetInt(std::string_view key, int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // No conversion between types: a stored text "5" gives the fallback here.
    if (const auto* v = std::get_if<int32_t>(&it->second)) return *v;
    return fallback;
}

std::string PreferenceStore::GetString(std::string_view key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}

bool PreferenceStore::SetInt(std::string_view key, int32_t value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Comparing as Value covers the type as well, so a text "1" is replaced by the integer 1.
        if (it->second == Value(value)) return true;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    return WriteThrough();
}

bool PreferenceStore::SetString(std::string_view key, std::string value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (const auto* old = std::get_if<std::string>(&it->second); old && *old == value) return true;
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    return WriteThrough();
}

bool PreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // The key is already gone, which counts as success and needs no write.
    if (it == values_.end()) return true;
    values_.erase(it);
    return WriteThrough();
}

bool PreferenceStore::DeleteAll() {
    values_.clear();
    return WriteThrough();
}

bool PreferenceStore::Save(std::string* error) {
    // Writes even when nothing changed, so it can repeat a write that failed earlier.
    const bool ok = WriteThrough();
    if (!ok && error) *error = lastWriteError_;
    return ok;
}

bool PreferenceStore::WriteThrough() {
    lastWriteError_.clear();
    if (fileName_.empty()) return true;  // an in-memory store
    const std::string path = PathOf(folder_, fileName_);
    // This comes before AtomicWrite because its rename would overwrite the bytes meant to be kept.
    if (setAsidePending_) {
        std::string err;
        if (!SetAside(path, &err)) {
            lastWriteError_ = "not written: the damaged file could not be kept aside (" + err + ")";
            Log::Error("PreferenceStore: " + lastWriteError_);
            return false;
        }
        setAsidePending_ = false;
    }
    json::Writer w;
    w.BeginObject();
    // The map is sorted by key, so equal contents are written in the same order.
    for (const auto& [k, v] : values_) {
        w.Key(k);
        if (const auto* i = std::get_if<int32_t>(&v))
            w.Int(*i);
        else
            w.String(std::get<std::string>(v));
    }
    w.EndObject();
    if (!AtomicWrite(path, w.Out(), &lastWriteError_)) {
        Log::Error("PreferenceStore: " + lastWriteError_);
        return false;
    }
    return true;
}

}  // namespace engine
