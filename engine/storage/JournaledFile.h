#pragma once
// A save file changed on every request: the key-value file stays the stored form, and each change is appended
// to "<name>.journal" beside it as one record and flushed once, instead of rewriting the whole file.
//
// Usage:
//   engine::JournaledFile q = engine::JournaledFile::Open(folder, "x12iG.es");
//   q.Image().Save("0", text);
//   q.Image().Save("NDQ_SavePoint", "1");
//   std::string err;
//   if (!q.Append({"0", "NDQ_SavePoint"}, &err)) report(err);
//
// Opening reads the file as SaveFile::Open does and replays the journal's records over it in order. A record
// holds the values its keys had when it was appended, so a replay twice over gives the same image. A torn or
// garbled record (a crash in the middle of an append) ends the replay and is cut off the journal. The journal
// is folded into the file (the file rewritten the SaveFile way, then the journal emptied) once it grows past
// kFoldBytes, by `Fold` (call it at a clean stop), and on the change after a failed append, so that no record
// ever rests on a lost one. A file without a journal opens exactly as a SaveFile.
// Records only set values: a key deleted from the image stays on the disk until the next fold.
// Not thread-safe: one owner (the main thread) per image.
#include <string>
#include <vector>

#include "engine/storage/SaveFile.h"

namespace engine {

class JournaledFile {
  public:
    static constexpr size_t kFoldBytes = 256 * 1024;

    // An image that belongs to no file: Append and Fold fail.
    JournaledFile() = default;
    // `name` as for SaveFile::Open; the journal is "<name>.journal" in the same folder.
    static JournaledFile Open(const std::string& folder, const std::string& name);

    // Empty when the file and its journal were read (or missing); else what was lost.
    const std::string& OpenError() const { return openError_; }
    SaveFile& Image() { return file_; }
    const SaveFile& Image() const { return file_; }
    const std::string& JournalPath() const { return journalPath_; }
    // Bytes of records in the journal since the last fold.
    size_t JournalBytes() const { return journalBytes_; }

    // Makes the image's current values of `keys` durable: one record appended and flushed, or a fold when one
    // is due. False with a message when it failed; the image keeps the values and the next change folds.
    bool Append(const std::vector<std::string>& keys, std::string* error = nullptr);
    // Writes the whole image as the file and empties the journal.
    bool Fold(std::string* error = nullptr);

    // One journal record for `values`, as Append writes it.
    static std::string Record(const SaveFile::Table& values);

  private:
    void Replay(const std::string& bytes);

    SaveFile file_;
    std::string journalPath_;
    std::string openError_;
    size_t journalBytes_ = 0;
    bool journalExists_ = false;
    bool foldPending_ = false;
};

}  // namespace engine
