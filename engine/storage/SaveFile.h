#pragma once
// A named key-value save file in a data folder, opened as an in-memory image of text values by text key.
//
// Usage:
//   engine::SaveFile file = engine::SaveFile::Open(folder, "progress.es");
//   if (!file.OpenError().empty()) report(file.OpenError());   // damaged or unreadable: the image is empty
//   file.Save("Coin", "120");
//   std::string err;
//   if (!file.Sync(&err)) report(err);
//
// On disk the file is one JSON object of strings. Load/Save/KeyExists/DeleteKey act on the image only; `Sync`
// writes the whole image to "<name>.tmp", flushes it to the device, renames it over the file and flushes the
// folder, so a crash never leaves a half-written file and a power cut cannot undo the rename. Two openings of one file are independent images.
// A file that does not parse is reported by `OpenError`, reads as empty, and its bytes are moved aside to
// "<name>.damaged" before anything new is written (the move is retried by `Sync` if it failed at open).
// Not thread-safe: one owner (the main thread) per image.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SaveFile {
  public:
    using Table = std::map<std::string, std::string, std::less<>>;

    // Points where a test may make the file system fail.
    // Flush and FlushFolder are asked right after the fsync itself, so a test that sees them knows it ran.
    enum class FaultPoint { Read, Write, Flush, Rename, SetAside, Delete, FlushFolder };
    // Returns true to make the operation at `point` on `path` fail. Test tooling only; nullptr removes it.
    static void SetFaultHook(std::function<bool(FaultPoint point, const std::string& path)> hook);

    // An image that belongs to no file: every operation works on the image, Sync fails.
    SaveFile() = default;

    // Opens `name` inside `folder` (created on the first Sync when missing). A missing file gives an
    // empty image and no error. `name` must be a plain file name (no separators, not "." or "..").
    // `bytesRead`, when given, receives the bytes the image was parsed from, or nullopt when none were
    // (a missing, unreadable or damaged file).
    static SaveFile Open(const std::string& folder, const std::string& name,
                         std::optional<std::string>* bytesRead = nullptr);

    // Empty when the open read the file (or it did not exist); else why the image is empty.
    const std::string& OpenError() const { return openError_; }
    bool IsBound() const { return !path_.empty(); }
    const std::string& Folder() const { return folder_; }
    const std::string& Name() const { return name_; }
    // Full path of the file ("" for an unbound image).
    const std::string& Path() const { return path_; }

    bool KeyExists(std::string_view key) const;
    std::optional<std::string> Load(std::string_view key) const;
    void Save(std::string_view key, std::string value);
    // True when the key was there.
    bool DeleteKey(std::string_view key);
    // Replaces every key of `table` in the image (bulk writer of whole tables); other keys stay.
    void SaveAll(const Table& table);
    template <class Map>
    void SaveAll(const Map& table) {
        for (const auto& [k, v] : table) Save(k, std::string(v));
    }
    void Clear() {
        image_.clear();
        ++changes_;
    }
    const Table& Entries() const { return image_; }
    size_t Count() const { return image_.size(); }
    // Grows with every change to the image (Save, SaveAll, DeleteKey, Clear), so an owner can tell the
    // image still is what the file held when it was opened.
    uint64_t Changes() const { return changes_; }

    // Writes the image to the disk (temporary file, flush, rename, folder flush). False with a message when
    // it failed; the old file is then left as it was, unless only the folder flush failed (the message says
    // the file was replaced).
    bool Sync(std::string* error = nullptr);

    // The exact bytes Sync writes for this image.
    std::string Serialize() const;
    // Parses file bytes into a table; false with a message when they are not a JSON object.
    static bool Parse(std::string_view bytes, Table& out, std::string* error = nullptr);

    // Removes the file from the disk, with its journal if it has one (see JournaledFile); a missing file is
    // not an error. Open images are not touched.
    static bool DeleteFile(const std::string& folder, const std::string& name, std::string* error = nullptr);
    static bool FileExists(const std::string& folder, const std::string& name);
    // Writes raw bytes as the file, the same safe way as Sync (shipped tables copied in byte for byte).
    static bool WriteBytes(const std::string& folder, const std::string& name, std::string_view bytes,
                           std::string* error = nullptr);
    // Reads the raw bytes of a file; nullopt when missing or unreadable.
    static std::optional<std::string> ReadBytes(const std::string& folder, const std::string& name,
                                                std::string* error = nullptr);

  private:
    std::string folder_;
    std::string name_;
    std::string path_;
    std::string openError_;
    bool setAsidePending_ = false;
    uint64_t changes_ = 0;
    Table image_;
};

}  // namespace engine
