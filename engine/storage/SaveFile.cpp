/*
 * Holds a table of texts in memory, moves it to and from a JSON file, and defines the file steps
 * that the preference store and the journal also use. Open reads and parses the file; Save,
 * SaveAll and DeleteKey change only the image, which reaches the disk when Sync serializes all of
 * it through AtomicWrite. A file that cannot be used is renamed aside at Open or, if that fails,
 * at the next Sync before anything is written. The read, write, flush, rename and delete steps ask
 * one process-wide hook whether to fail on purpose.
 */
#include "engine/storage/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/data/Json.h"
#include "engine/data/JsonScan.h"
#include "engine/log/Log.h"
#include "engine/storage/FileIo.h"

namespace engine {
namespace {

// Guards the hook below. Both are function-local statics, built on first use, so they work
// whatever the order of static initialization.
std::mutex& HookMutex() {
    static std::mutex m;
    return m;
}
std::function<bool(SaveFile::FaultPoint, const std::string&)>& Hook() {
    static std::function<bool(SaveFile::FaultPoint, const std::string&)> hook;
    return hook;
}

// The fast path: an object whose values are all strings. Bytes inside strings pass through as they are, so
// any text that was saved reads back the same. False when the text is anything else.
bool ReadStringObject(std::string_view text, SaveFile::Table& out) {
    json::Scanner s(text);
    s.Ws();
    if (!s.Eat('{')) return false;
    s.Ws();
    if (s.Eat('}')) return s.End();
    for (;;) {
        std::string key, value;
        s.Ws();
        if (!s.ReadString(key)) return false;
        s.Ws();
        if (!s.Eat(':')) return false;
        s.Ws();
        if (!s.ReadString(value)) return false;
        // A repeated key keeps its last value. Pairs read before a failure stay in `out`, which is
        // why Parse clears it before its second attempt.
        out.insert_or_assign(std::move(key), std::move(value));
        s.Ws();
        if (s.Eat(',')) continue;
        if (s.Eat('}')) return s.End();
        return false;
    }
}

// Accepts a single path component only, so the joined path stays directly in its folder: "a/b" and
// ".." are refused. A NUL would cut the path short at c_str().
bool ValidName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

}  // namespace

namespace storage_detail {

// The hook runs with the mutex held, and the mutex is not recursive: a hook must not call
// SetFaultHook or any step that asks Fault.
bool Fault(SaveFile::FaultPoint point, const std::string& path) {
    std::lock_guard lock(HookMutex());
    return Hook() && Hook()(point, path);
}

bool AtomicWrite(const std::string& path, std::string_view bytes, std::string* error) {
    // Error number 0 stands for an injected fault throughout these helpers, so a real errno must
    // be passed on unchanged.
    auto fail = [&](const std::string& what, int err) {
        if (error) *error = what + " \"" + path + "\": " + (err ? std::strerror(err) : "injected fault");
        return false;
    };
    // Beside the target, because rename() cannot cross file systems. The name is fixed for each
    // path, so writes to the same path must not overlap.
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 && errno == ENOENT) {
        // The data folder is made on the first write.
        std::error_code ec;
        const std::filesystem::path target(path);
        if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
        // The result of create_directories is not examined: if the folder is still missing, this
        // open fails and reports why.
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    if (fd < 0) return fail("cannot create", errno);
    int err = 0;
    if (!WriteAll(fd, bytes, path, &err)) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail("cannot write", err);
    }
    // The data must be on the disk before the rename; otherwise a power cut could leave the final
    // name on a file with missing contents.
    if (!FlushFd(fd, SaveFile::FaultPoint::Flush, path, false, &err)) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail("cannot flush", err);
    }
    // close() can report a late write error. Its errno is saved first because unlink() may change
    // it.
    if (::close(fd) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        return fail("cannot close", err);
    }
    if (Fault(SaveFile::FaultPoint::Rename, path)) {
        ::unlink(tmp.c_str());
        return fail("cannot replace", 0);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        return fail("cannot replace", err);
    }
    // The rename lives in the folder: until the folder is flushed a power cut can bring the old file back.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // From here on the new file is already in place, so a false result means only that the
    // replacement may not survive a power cut.
    if (!FlushFolder(folder.empty() ? "." : folder, &err)) {
        if (error)
            *error = "replaced \"" + path + "\" but cannot flush its folder: " +
                     (err ? std::strerror(err) : "injected fault");
        return false;
    }
    return true;
}

bool WriteAll(int fd, std::string_view bytes, const std::string& path, int* err) {
    // Asked once, before the first byte, so an injected fault writes nothing, whereas a real error
    // may leave part of the bytes in the file.
    if (Fault(SaveFile::FaultPoint::Write, path)) {
        if (err) *err = 0;
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        // write() may take fewer bytes than offered: if it takes 4096 of 10000, the next call
        // offers the remaining 5904.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (err) *err = errno;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool FlushFd(int fd, SaveFile::FaultPoint point, const std::string& path, bool dataOnly, int* err) {
    // fdatasync leaves out metadata that is not needed to read the data back, such as the
    // modification time, but does cover a changed file size.
    const int rc = dataOnly ? ::fdatasync(fd) : ::fsync(fd);
    // Saved at once, since the hook called below may change errno.
    const int callErr = rc == 0 ? 0 : errno;
    // Asked after the call, so a test that sees this point also knows the flush itself ran.
    if (Fault(point, path)) {
        if (err) *err = 0;
        return false;
    }
    if (err) *err = callErr;
    return callErr == 0;
}

bool FlushFolder(const std::string& folder, int* err) {
    // A folder cannot be opened for writing; a read-only descriptor is enough for fsync.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (err) *err = errno;
        return false;
    }
    const bool ok = FlushFd(fd, SaveFile::FaultPoint::FlushFolder, folder, false, err);
    ::close(fd);
    return ok;
}

ReadStatus ReadAll(const std::string& path, std::string& out, std::string* error) {
    if (Fault(SaveFile::FaultPoint::Read, path)) {
        if (error) *error = "cannot read \"" + path + "\": injected fault";
        return ReadStatus::Failed;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only a file that does not exist is Missing. Others, such as a permission error, are
        // Failed, so callers do not mistake an existing file for a fresh start.
        if (errno == ENOENT) return ReadStatus::Missing;
        if (error) *error = "cannot open \"" + path + "\": " + std::strerror(errno);
        return ReadStatus::Failed;
    }
    // Read straight into the string, sized one byte past the size seen so that a file that did not grow
    // meanwhile never needs it grown.
    struct stat st {};
    const bool sized = ::fstat(fd, &st) == 0 && st.st_size > 0;
    // A 1000-byte file gets 1001 bytes: the first read can fill 1000, and the next has room for
    // one byte and returns 0, the end. An empty file or an unknown size starts with 64 KiB.
    out.resize(sized ? static_cast<size_t>(st.st_size) + 1 : 65536);
    size_t done = 0;
    for (;;) {
        // A read into zero bytes of room would return 0 and look like the end of the file, so a
        // full buffer must grow first.
        if (done == out.size()) out.resize(out.size() * 2);
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (error) *error = "cannot read \"" + path + "\": " + std::strerror(errno);
            ::close(fd);
            out.clear();
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    // Drops the unused room, which would otherwise reach the parser as NUL bytes.
    out.resize(done);
    ::close(fd);
    return ReadStatus::Ok;
}

bool SetAside(const std::string& path, std::string* error) {
    const std::string aside = path + ".damaged";
    const bool fault = Fault(SaveFile::FaultPoint::SetAside, path);
    // rename() replaces an earlier ".damaged" file, so only the latest one is kept.
    if (fault || ::rename(path.c_str(), aside.c_str()) != 0) {
        const int err = fault ? 0 : errno;
        if (err == ENOENT) return true;  // nothing left to keep
        if (error)
            *error = "cannot move \"" + path + "\" aside: " + (err ? std::strerror(err) : "injected fault");
        return false;
    }
    return true;
}

}  // namespace storage_detail

using namespace storage_detail;

// An empty function turns injection off, as Fault tests the hook before calling it.
void SaveFile::SetFaultHook(std::function<bool(FaultPoint, const std::string&)> hook) {
    std::lock_guard lock(HookMutex());
    Hook() = std::move(hook);
}

SaveFile SaveFile::Open(const std::string& folder, const std::string& name,
                        std::optional<std::string>* bytesRead) {
    // Cleared first, so the caller gets a value only if the file was read and parsed.
    if (bytesRead) bytesRead->reset();
    SaveFile f;
    if (!ValidName(name)) {
        f.openError_ = "invalid save file name \"" + name + "\"";
        Log::Error("SaveFile: " + f.openError_);
        // `path_` is still empty here, which makes Sync refuse to write this image.
        return f;
    }
    f.folder_ = folder;
    f.name_ = name;
    f.path_ = Join(folder, name);
    std::string bytes, err;
    switch (ReadAll(f.path_, bytes, &err)) {
        case ReadStatus::Missing:
            return f;
        case ReadStatus::Failed:
            f.openError_ = err;
            break;
        case ReadStatus::Ok:
            if (Parse(bytes, f.image_, &err)) {
                if (bytesRead) *bytesRead = std::move(bytes);
                return f;
            }
            f.image_.clear();
            f.openError_ = "save file \"" + f.path_ + "\" is damaged (" + err + "); it reads as empty";
            break;
    }
    // Keep the bytes we could not use, so the next Sync cannot destroy them.
    std::string asideErr;
    if (SetAside(f.path_, &asideErr)) {
        f.openError_ += "; the old bytes are kept in \"" + f.path_ + ".damaged\"";
    } else {
        // Sync must try the move again before it may write over this path.
        f.setAsidePending_ = true;
        f.openError_ += "; " + asideErr;
    }
    Log::Error("SaveFile: " + f.openError_);
    return f;
}

bool SaveFile::KeyExists(std::string_view key) const { return image_.find(key) != image_.end(); }

std::optional<std::string> SaveFile::Load(std::string_view key) const {
    auto it = image_.find(key);
    if (it == image_.end()) return std::nullopt;
    return it->second;
}

void SaveFile::Save(std::string_view key, std::string value) {
    // Counts calls, not differences: saving an equal value counts too, while DeleteKey counts only
    // a key that was there.
    ++changes_;
    auto it = image_.find(key);
    if (it != image_.end())
        it->second = std::move(value);
    else
        image_.emplace(std::string(key), std::move(value));
}

bool SaveFile::DeleteKey(std::string_view key) {
    auto it = image_.find(key);
    if (it == image_.end()) return false;
    image_.erase(it);
    ++changes_;
    return true;
}

// Merges: keys that `table` does not name keep their values, so journal records can be laid over
// the image one after another.
void SaveFile::SaveAll(const Table& table) {
    for (const auto& [k, v] : table) Save(k, v);
}

std::string SaveFile::Serialize() const {
    size_t size = 2;
    // Six more bytes for each pair: four quotes, a colon and a comma. With the two braces, "a" and
    // "bc" count 11, and {"a":"bc"} takes 10. The extra sixteenth below leaves room for escapes.
    for (const auto& [k, v] : image_) size += k.size() + v.size() + 6;
    std::string out;
    out.reserve(size + size / 16);
    out += '{';
    bool first = true;
    for (const auto& [k, v] : image_) {
        if (!first) out += ',';
        first = false;
        json::Writer::AppendEscaped(out, k);
        out += ':';
        json::Writer::AppendEscaped(out, v);
    }
    out += '}';
    return out;
}

// Replaces the contents of `out`, and leaves it empty when the result is false.
bool SaveFile::Parse(std::string_view bytes, Table& out, std::string* error) {
    out.clear();
    if (ReadStringObject(bytes, out)) return true;
    out.clear();
    // Files written by other tools may hold numbers or flags: keep their JSON text as the value.
    nlohmann::json j = nlohmann::json::parse(bytes, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (error) *error = j.is_discarded() ? "not valid JSON" : "not a JSON object";
        return false;
    }
    // The number 5 becomes the text "5" and true becomes "true"; Serialize then writes them back
    // as JSON strings.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it->is_string())
            out.insert_or_assign(it.key(), it->get<std::string>());
        else
            out.insert_or_assign(it.key(), it->dump());
    }
    return true;
}

bool SaveFile::Sync(std::string* error) {
    if (path_.empty()) {
        if (error) *error = "the save file image belongs to no file";
        return false;
    }
    // The rename inside AtomicWrite would destroy the unusable file, so nothing is written until
    // it has been moved.
    if (setAsidePending_) {
        std::string err;
        if (!SetAside(path_, &err)) {
            if (error) *error = "not written: the damaged file could not be kept aside (" + err + ")";
            return false;
        }
        // Cleared even if the write below fails: the old bytes are already out of the way.
        setAsidePending_ = false;
    }
    return AtomicWrite(path_, Serialize(), error);
}

bool SaveFile::DeleteFile(const std::string& folder, const std::string& name, std::string* error) {
    if (!ValidName(name)) {
        if (error) *error = "invalid save file name \"" + name + "\"";
        return false;
    }
    const std::string path = Join(folder, name);
    // Asked before either file is touched, so an injected fault leaves both in place.
    if (Fault(FaultPoint::Delete, path)) {
        if (error) *error = "cannot delete \"" + path + "\": injected fault";
        return false;
    }
    // A journal left behind would bring the deleted file's last changes back at the next open.
    for (const std::string& p : {path + kJournalSuffix, path}) {
        // A file that is already gone is no error, so deleting twice succeeds. The journal goes
        // first: if the second unlink fails, the main file remains without it.
        if (::unlink(p.c_str()) != 0 && errno != ENOENT) {
            if (error) *error = "cannot delete \"" + p + "\": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

bool SaveFile::FileExists(const std::string& folder, const std::string& name) {
    if (!ValidName(name)) return false;
    struct stat st {};
    // stat() follows symbolic links, so a link to a regular file counts; a folder does not.
    return ::stat(Join(folder, name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool SaveFile::WriteBytes(const std::string& folder, const std::string& name, std::string_view bytes,
                          std::string* error) {
    if (!ValidName(name)) {
        if (error) *error = "invalid save file name \"" + name + "\"";
        return false;
    }
    // The bytes are stored without being parsed, and an image already open does not see them.
    return AtomicWrite(Join(folder, name), bytes, error);
}

std::optional<std::string> SaveFile::ReadBytes(const std::string& folder, const std::string& name,
                                               std::string* error) {
    if (!ValidName(name)) {
        if (error) *error = "invalid save file name \"" + name + "\"";
        return std::nullopt;
    }
    std::string bytes;
    // Missing and Failed both give nullopt, but only Failed sets `error`. An empty file gives an
    // empty string.
    if (ReadAll(Join(folder, name), bytes, error) != ReadStatus::Ok) return std::nullopt;
    return bytes;
}

}  // namespace engine
