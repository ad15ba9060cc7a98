#pragma once
// File steps shared by the save file and the preference store (internal to storage).
#include <string>
#include <string_view>

#include "engine/storage/SaveFile.h"

namespace engine::storage_detail {

enum class ReadStatus { Ok, Missing, Failed };

// A journaled file's journal is its path with this suffix.
inline constexpr const char* kJournalSuffix = ".journal";

bool Fault(SaveFile::FaultPoint point, const std::string& path);
// Temporary file, write, fsync, rename over `path`, fsync of the folder; the old file stays whole on any
// failure before the rename.
bool AtomicWrite(const std::string& path, std::string_view bytes, std::string* error);
// Writes every byte (the Write fault point on `path`); false with the errno in `err` (0 for an injected fault).
bool WriteAll(int fd, std::string_view bytes, const std::string& path, int* err);
// fsync (fdatasync when `dataOnly`) with the fault `point` on `path`; false with the errno in `err` (0 for
// an injected fault).
bool FlushFd(int fd, SaveFile::FaultPoint point, const std::string& path, bool dataOnly, int* err);
// Flushes a folder's entries (a rename or a new file in it).
bool FlushFolder(const std::string& folder, int* err);
ReadStatus ReadAll(const std::string& path, std::string& out, std::string* error);
// Renames `path` to "<path>.damaged"; true when done or when there is no file any more.
bool SetAside(const std::string& path, std::string* error);

}  // namespace engine::storage_detail
