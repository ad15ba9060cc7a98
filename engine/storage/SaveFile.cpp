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
#include "engine/log/Log.h"
#include "engine/storage/FileIo.h"

namespace engine {
namespace {

std::mutex& HookMutex() {
    static std::mutex m;
    return m;
}
std::function<bool(SaveFile::FaultPoint, const std::string&)>& Hook() {
    static std::function<bool(SaveFile::FaultPoint, const std::string&)> hook;
    return hook;
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The fast path: an object whose values are all strings. Bytes inside strings pass through as they are, so
// any text that was saved reads back the same. False when the text is anything else.
class StringObjectReader {
  public:
    explicit StringObjectReader(std::string_view s) : s_(s) {}

    bool Read(SaveFile::Table& out) {
        Ws();
        if (!Eat('{')) return false;
        Ws();
        if (Eat('}')) return End();
        for (;;) {
            std::string key, value;
            Ws();
            if (!String(key)) return false;
            Ws();
            if (!Eat(':')) return false;
            Ws();
            if (!String(value)) return false;
            out.insert_or_assign(std::move(key), std::move(value));
            Ws();
            if (Eat(',')) continue;
            if (Eat('}')) return End();
            return false;
        }
    }

  private:
    bool End() {
        Ws();
        return i_ == s_.size();
    }
    void Ws() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t')) ++i_;
    }
    bool Eat(char c) {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    bool Hex4(uint32_t& v) {
        if (i_ + 4 > s_.size()) return false;
        v = 0;
        for (int k = 0; k < 4; ++k) {
            char c = s_[i_++];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<uint32_t>(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }
    bool String(std::string& out) {
        if (!Eat('"')) return false;
        for (;;) {
            const size_t start = i_;
            while (i_ < s_.size() && s_[i_] != '"' && s_[i_] != '\\' &&
                   static_cast<unsigned char>(s_[i_]) >= 0x20)
                ++i_;
            out.append(s_.substr(start, i_ - start));
            if (i_ >= s_.size()) return false;
            const char c = s_[i_++];
            if (c == '"') return true;
            if (c != '\\') return false;  // a raw control character
            if (i_ >= s_.size()) return false;
            const char e = s_[i_++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    uint32_t cp = 0;
                    if (!Hex4(cp)) return false;
                    if (cp >= 0xD800 && cp < 0xDC00 && i_ + 1 < s_.size() && s_[i_] == '\\' &&
                        s_[i_ + 1] == 'u') {
                        const size_t save = i_;
                        i_ += 2;
                        uint32_t lo = 0;
                        if (Hex4(lo) && lo >= 0xDC00 && lo < 0xE000)
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                        else
                            i_ = save;
                    }
                    AppendUtf8(out, cp);
                    break;
                }
                default:
                    return false;
            }
        }
    }

    std::string_view s_;
    size_t i_ = 0;
};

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

bool Fault(SaveFile::FaultPoint point, const std::string& path) {
    std::lock_guard lock(HookMutex());
    return Hook() && Hook()(point, path);
}

bool AtomicWrite(const std::string& path, std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& what, int err) {
        if (error) *error = what + " \"" + path + "\": " + (err ? std::strerror(err) : "injected fault");
        return false;
    };
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 && errno == ENOENT) {
        // The data folder is made on the first write.
        std::error_code ec;
        const std::filesystem::path target(path);
        if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    if (fd < 0) return fail("cannot create", errno);
    size_t done = 0;
    bool ok = !Fault(SaveFile::FaultPoint::Write, path);
    int err = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            ok = false;
        } else {
            done += static_cast<size_t>(n);
        }
    }
    if (!ok) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail("cannot write", err);
    }
    const bool flushFault = Fault(SaveFile::FaultPoint::Flush, path);
    if (flushFault || ::fsync(fd) != 0) {
        err = flushFault ? 0 : errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail("cannot flush", err);
    }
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
    return true;
}

ReadStatus ReadAll(const std::string& path, std::string& out, std::string* error) {
    if (Fault(SaveFile::FaultPoint::Read, path)) {
        if (error) *error = "cannot read \"" + path + "\": injected fault";
        return ReadStatus::Failed;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        if (error) *error = "cannot open \"" + path + "\": " + std::strerror(errno);
        return ReadStatus::Failed;
    }
    out.clear();
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (error) *error = "cannot read \"" + path + "\": " + std::strerror(errno);
            ::close(fd);
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadStatus::Ok;
}

bool SetAside(const std::string& path, std::string* error) {
    const std::string aside = path + ".damaged";
    const bool fault = Fault(SaveFile::FaultPoint::SetAside, path);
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

void SaveFile::SetFaultHook(std::function<bool(FaultPoint, const std::string&)> hook) {
    std::lock_guard lock(HookMutex());
    Hook() = std::move(hook);
}

SaveFile SaveFile::Open(const std::string& folder, const std::string& name) {
    SaveFile f;
    if (!ValidName(name)) {
        f.openError_ = "invalid save file name \"" + name + "\"";
        Log::Error("SaveFile: " + f.openError_);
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
            if (Parse(bytes, f.image_, &err)) return f;
            f.image_.clear();
            f.openError_ = "save file \"" + f.path_ + "\" is damaged (" + err + "); it reads as empty";
            break;
    }
    // Keep the bytes we could not use, so the next Sync cannot destroy them.
    std::string asideErr;
    if (SetAside(f.path_, &asideErr)) {
        f.openError_ += "; the old bytes are kept in \"" + f.path_ + ".damaged\"";
    } else {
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
    return true;
}

void SaveFile::SaveAll(const Table& table) {
    for (const auto& [k, v] : table) Save(k, v);
}

std::string SaveFile::Serialize() const {
    size_t size = 2;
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

bool SaveFile::Parse(std::string_view bytes, Table& out, std::string* error) {
    out.clear();
    if (StringObjectReader(bytes).Read(out)) return true;
    out.clear();
    // Files written by other tools may hold numbers or flags: keep their JSON text as the value.
    nlohmann::json j = nlohmann::json::parse(bytes, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (error) *error = j.is_discarded() ? "not valid JSON" : "not a JSON object";
        return false;
    }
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
    if (setAsidePending_) {
        std::string err;
        if (!SetAside(path_, &err)) {
            if (error) *error = "not written: the damaged file could not be kept aside (" + err + ")";
            return false;
        }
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
    if (Fault(FaultPoint::Delete, path)) {
        if (error) *error = "cannot delete \"" + path + "\": injected fault";
        return false;
    }
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        if (error) *error = "cannot delete \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool SaveFile::FileExists(const std::string& folder, const std::string& name) {
    if (!ValidName(name)) return false;
    struct stat st {};
    return ::stat(Join(folder, name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool SaveFile::WriteBytes(const std::string& folder, const std::string& name, std::string_view bytes,
                          std::string* error) {
    if (!ValidName(name)) {
        if (error) *error = "invalid save file name \"" + name + "\"";
        return false;
    }
    return AtomicWrite(Join(folder, name), bytes, error);
}

std::optional<std::string> SaveFile::ReadBytes(const std::string& folder, const std::string& name,
                                               std::string* error) {
    if (!ValidName(name)) {
        if (error) *error = "invalid save file name \"" + name + "\"";
        return std::nullopt;
    }
    std::string bytes;
    if (ReadAll(Join(folder, name), bytes, error) != ReadStatus::Ok) return std::nullopt;
    return bytes;
}

}  // namespace engine
