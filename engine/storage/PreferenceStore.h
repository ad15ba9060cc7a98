#pragma once
// The device preference store: integer and text values by key, kept in one file of the data folder.
//
// Usage: engine::PreferenceStore prefs(folder);  prefs.SetInt("IsMusic", 1);  prefs.GetInt("IsMusic", 1);
// Every change is written through at once (the same temporary-file, flush, rename as SaveFile), so values
// survive without any commit by the caller. A damaged file is reported by `OpenError`, reads as empty and is
// kept aside as "<file>.damaged". Each instance is its own store; two clients in one process use two folders.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PreferenceStore {
  public:
    static constexpr const char* kDefaultFileName = "DevicePreferences.json";

    // A store not bound to a file (values live in memory only).
    PreferenceStore() = default;
    // Opens (or starts) the store file `fileName` in `folder`.
    explicit PreferenceStore(const std::string& folder, const std::string& fileName = kDefaultFileName);

    const std::string& OpenError() const { return openError_; }
    // The last write failure ("" when the last write went through).
    const std::string& LastWriteError() const { return lastWriteError_; }

    bool HasKey(std::string_view key) const;
    // The integer under `key`; `fallback` when absent or not an integer.
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    // The text under `key`; `fallback` when absent or not a text.
    std::string GetString(std::string_view key, const std::string& fallback = "") const;
    // False when the value could not be written to the disk (it is kept in memory all the same).
    bool SetInt(std::string_view key, int32_t value);
    bool SetString(std::string_view key, std::string value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Writes the store now (every setter already does).
    bool Save(std::string* error = nullptr);

  private:
    using Value = std::variant<int32_t, std::string>;
    bool WriteThrough();

    std::string folder_;
    std::string fileName_;
    std::string openError_;
    std::string lastWriteError_;
    bool setAsidePending_ = false;
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
