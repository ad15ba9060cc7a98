#pragma once
// What every store of the game shares: one save file of the data folder opened as an image, a cache of
// texts filled on first read (absent keys are not cached), and every failure of the save-file facility
// reported under EasySave2. A damaged file reads as empty and is kept aside by the facility, never lost.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/storage/SaveFile.h"

class StoreFile {
public:
    // `keyPrefix` goes in front of every store key inside the file ("USD_", "DataBalance_", ...).
    StoreFile(std::string savePath, std::string keyPrefix);

    const std::string savePath;
    const std::string keyPrefix;
    std::unordered_map<std::string, std::string> bufferData;

    // (Re)opens the file from the persistent data folder; a damaged or unreadable file is reported. When the
    // file still holds the bytes the image was parsed from and the image has not changed since, the image
    // is kept as it is (parsing them again would give the same image).
    void Open();
    bool IsOpen() const { return open_; }
    // Whether an open since the launch found the file damaged (its bytes set aside), until forgotten: what
    // the player had is gone from the device, and a copy elsewhere may bring it back.
    bool FoundDamaged() const { return foundDamaged_; }
    void ForgetDamage() { foundDamaged_ = false; }
    void ClearCache() { bufferData.clear(); }

    // Cache first, then the image under prefix + key (then cached); nullopt when absent.
    std::optional<std::string> Get(const std::string& key);
    // Caches the value and saves it into the image; nothing reaches the disk.
    void Set(const std::string& key, std::string value);
    // Whether the image holds prefix + key (the cache is not asked).
    bool Has(const std::string& key) const;

    // Writes the image to the disk; a failure is reported and the file on the disk stays as it was.
    bool Commit();
    // Replaces the file on the disk with `bytes` (unless it holds them already) and reopens it. The cache
    // is kept.
    bool ReplaceWith(std::string_view bytes);
    // Empties the image, deletes the file and opens it again (empty).
    bool DeleteAndReopen();
    // The image as it is now, and the image put back to such a copy (the cache emptied): what must land on
    // the disk together is taken back whole when the disk refuses it.
    engine::SaveFile::Table Snapshot() const { return file_.Entries(); }
    void Restore(const engine::SaveFile::Table& image);

    engine::SaveFile& File() { return file_; }
    const engine::SaveFile& File() const { return file_; }
    std::string Folder() const;

    // Reports a failure of the save-file facility to the error reporter under EasySave2 (and on stderr
    // unless the facility has said it there already).
    static void ReportFailure(const std::string& description, bool logged = false);

private:
    // Whether the image is still the parse of `source_`, unchanged, from the file in the folder used now.
    bool ImageIsSource() const;

    engine::SaveFile file_;
    bool open_ = false;
    bool foundDamaged_ = false;
    // The bytes the image was parsed from at the last open (nullopt when it was not parsed from a file),
    // and the image's change count right after it.
    std::optional<std::string> source_;
    uint64_t sourceChanges_ = 0;
};

// Parses a whole decimal number (surrounding blanks allowed); nullopt for anything else.
std::optional<int64_t> ParseInteger(std::string_view text);
