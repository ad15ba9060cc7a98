#include "engine/storage/JournaledFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/data/Json.h"
#include "engine/log/Log.h"
#include "engine/storage/FileIo.h"

namespace engine {
namespace {

using namespace storage_detail;

// A record is `<JSON object of strings> <8 hex digits of its FNV-1a hash>\n`: the JSON writer escapes every
// control character, so a record never holds a newline of its own.
uint32_t Hash(std::string_view bytes) {
    uint32_t h = 2166136261u;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

std::string Hex(uint32_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

// The record's values, or false when it is torn or garbled.
bool ReadRecord(std::string_view line, SaveFile::Table& out) {
    if (line.size() < 10 || line[line.size() - 9] != ' ') return false;
    const std::string_view body = line.substr(0, line.size() - 9);
    if (Hex(Hash(body)) != line.substr(line.size() - 8)) return false;
    return SaveFile::Parse(body, out);
}

std::string Describe(const char* what, const std::string& path, int err) {
    return std::string(what) + " \"" + path + "\": " + (err ? std::strerror(err) : "injected fault");
}

}  // namespace

JournaledFile JournaledFile::Open(const std::string& folder, const std::string& name) {
    JournaledFile f;
    f.file_ = SaveFile::Open(folder, name);
    f.openError_ = f.file_.OpenError();
    if (!f.file_.IsBound()) return f;
    f.journalPath_ = f.file_.Path() + kJournalSuffix;
    std::string bytes, err;
    switch (ReadAll(f.journalPath_, bytes, &err)) {
        case ReadStatus::Missing:
            break;
        case ReadStatus::Ok:
            f.journalExists_ = true;
            f.Replay(bytes);
            break;
        case ReadStatus::Failed: {
            // Changes after the file's last fold are lost; keep the journal for a look, and start afresh.
            std::string asideErr;
            const bool kept = SetAside(f.journalPath_, &asideErr);
            f.openError_ += (f.openError_.empty() ? "" : "; ") + err + "; changes since the last fold are lost" +
                            (kept ? "" : "; " + asideErr);
            f.foldPending_ = true;
            Log::Error("JournaledFile: " + f.openError_);
            break;
        }
    }
    return f;
}

void JournaledFile::Replay(const std::string& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t end = bytes.find('\n', at);
        SaveFile::Table values;
        if (end == std::string::npos || !ReadRecord(std::string_view(bytes).substr(at, end - at), values)) break;
        file_.SaveAll(values);
        at = end + 1;
    }
    journalBytes_ = at;
    if (at == bytes.size()) return;
    // A crash in the middle of an append: the torn record never counted. Cut it off so the next record
    // follows the last whole one.
    Log::Warn("JournaledFile: \"" + journalPath_ + "\" ends in a torn record (" +
              std::to_string(bytes.size() - at) + " bytes); it is dropped");
    if (::truncate(journalPath_.c_str(), static_cast<off_t>(at)) != 0) {
        Log::Error(Describe("cannot cut the torn record off", journalPath_, errno));
        foldPending_ = true;
    }
}

std::string JournaledFile::Record(const SaveFile::Table& values) {
    std::string body;
    body += '{';
    bool first = true;
    for (const auto& [k, v] : values) {
        if (!first) body += ',';
        first = false;
        json::Writer::AppendEscaped(body, k);
        body += ':';
        json::Writer::AppendEscaped(body, v);
    }
    body += '}';
    return body + ' ' + Hex(Hash(body)) + '\n';
}

bool JournaledFile::Append(const std::vector<std::string>& keys, std::string* error) {
    if (journalPath_.empty()) {
        if (error) *error = "the journaled file image belongs to no file";
        return false;
    }
    if (foldPending_ || journalBytes_ >= kFoldBytes) return Fold(error);
    SaveFile::Table values;
    for (const std::string& k : keys)
        if (auto v = file_.Load(k)) values.insert_or_assign(k, std::move(*v));
    const std::string record = Record(values);

    auto fail = [&](const char* what, int err) {
        if (error) *error = Describe(what, journalPath_, err);
        foldPending_ = true;
        return false;
    };
    int fd = ::open(journalPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0 && errno == ENOENT) {
        std::error_code ec;
        std::filesystem::create_directories(file_.Folder(), ec);
        fd = ::open(journalPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    if (fd < 0) return fail("cannot open", errno);
    int err = 0;
    bool ok = WriteAll(fd, record, journalPath_, &err);
    if (!ok) {
        ::close(fd);
        return fail("cannot append to", err);
    }
    ok = FlushFd(fd, SaveFile::FaultPoint::Flush, journalPath_, true, &err);
    ::close(fd);
    if (!ok) return fail("cannot flush", err);
    journalBytes_ += record.size();
    if (!journalExists_) {
        // A new journal is an entry of the folder: flush that too, or a power cut loses the whole file.
        if (!FlushFolder(file_.Folder().empty() ? "." : file_.Folder(), &err))
            return fail("cannot flush the folder of", err);
        journalExists_ = true;
    }
    return true;
}

bool JournaledFile::Fold(std::string* error) {
    if (journalPath_.empty()) {
        if (error) *error = "the journaled file image belongs to no file";
        return false;
    }
    foldPending_ = true;
    if (!file_.Sync(error)) return false;
    // The file now holds every record; a journal left whole after a failure here only replays old values.
    if (journalExists_) {
        const int fd = ::open(journalPath_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        int err = fd < 0 ? errno : 0;
        const bool ok = fd >= 0 && FlushFd(fd, SaveFile::FaultPoint::Flush, journalPath_, true, &err);
        if (fd >= 0) ::close(fd);
        if (!ok && err != ENOENT) {
            if (error) *error = Describe("cannot empty", journalPath_, err);
            return false;
        }
        journalExists_ = ok;
    }
    journalBytes_ = 0;
    foldPending_ = false;
    return true;
}

}  // namespace engine
