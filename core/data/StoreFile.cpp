#include "core/data/StoreFile.h"

#include <charconv>

#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/object/Paths.h"
#include "engine/time/MainThread.h"
#include "net/VelkErrorManager.h"

StoreFile::StoreFile(std::string savePath, std::string keyPrefix)
    : savePath(std::move(savePath)), keyPrefix(std::move(keyPrefix)) {}

std::string StoreFile::Folder() const { return engine::Paths::PersistentDataPath(); }

void StoreFile::ReportFailure(const std::string& description, bool logged) {
    if (!logged) engine::Log::Warn("save file: " + description);
    if (VelkErrorManager::Instance()) {
        VelkErrorManager::SendLog(VelkErrorManager::ErrorTitle::EasySave2, description);
        return;
    }
    // The stores open their files while the core object wakes, possibly before the reporter has woken:
    // report at the start of the next frame rather than drop it.
    engine::MainThread::Post(
        [description] { VelkErrorManager::SendLog(VelkErrorManager::ErrorTitle::EasySave2, description); });
}

bool StoreFile::ImageIsSource() const {
    return open_ && source_ && file_.Changes() == sourceChanges_ && file_.Folder() == Folder();
}

void StoreFile::Open() {
    // A start reopens the tables more than once (on wake, in the version check, after the bundles); reading
    // the bytes costs a fraction of parsing them into the image again.
    if (ImageIsSource() && engine::SaveFile::ReadBytes(Folder(), savePath) == source_) return;
    file_ = engine::SaveFile::Open(Folder(), savePath, &source_);
    sourceChanges_ = file_.Changes();
    open_ = true;
    if (file_.OpenError().empty()) return;
    // The facility has written the error to stderr already.
    ReportFailure(savePath + ": " + file_.OpenError(), true);
    foundDamaged_ = true;
    const std::string kept = savePath + ".damaged";
    const bool aside = engine::SaveFile::FileExists(Folder(), kept);
    nlohmann::json fields = {{"file", savePath}, {"error", file_.OpenError()}};
    if (aside) fields["kept"] = kept;
    engine::EventLog::Emit("save_damaged", fields,
                           "save file " + savePath + " cannot be read: it starts empty" +
                               (aside ? "; its old bytes are kept in " + kept : std::string()));
}

std::optional<std::string> StoreFile::Get(const std::string& key) {
    if (auto it = bufferData.find(key); it != bufferData.end()) return it->second;
    auto value = file_.Load(keyPrefix + key);
    if (!value) return std::nullopt;
    bufferData[key] = *value;
    return value;
}

void StoreFile::Set(const std::string& key, std::string value) {
    bufferData[key] = value;
    file_.Save(keyPrefix + key, std::move(value));
}

bool StoreFile::Has(const std::string& key) const { return file_.KeyExists(keyPrefix + key); }

bool StoreFile::Commit() {
    if (!open_) return true;  // nothing opened, nothing to write
    std::string error;
    if (file_.Sync(&error)) return true;
    ReportFailure(savePath + ": " + error);
    return false;
}

bool StoreFile::ReplaceWith(std::string_view bytes) {
    // The bundles bring the same tables at nearly every start: a file that holds them already stays as it is.
    if (engine::SaveFile::ReadBytes(Folder(), savePath) != bytes) {
        std::string error;
        if (!engine::SaveFile::WriteBytes(Folder(), savePath, bytes, &error)) {
            ReportFailure(savePath + ": " + error);
            return false;
        }
    }
    Open();
    return true;
}

bool StoreFile::DeleteAndReopen() {
    file_.Clear();
    std::string error;
    if (!engine::SaveFile::DeleteFile(Folder(), savePath, &error)) {
        // Keep the emptied image: reopening would bring the old file back.
        ReportFailure(savePath + ": " + error);
        return false;
    }
    Open();
    return true;
}

void StoreFile::Restore(const engine::SaveFile::Table& image) {
    file_.Clear();
    file_.SaveAll(image);
    bufferData.clear();
}

std::optional<int64_t> ParseInteger(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}
