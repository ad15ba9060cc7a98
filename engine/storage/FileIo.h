#pragma once
// File steps shared by the save file and the preference store (internal to storage).
#include <string>
#include <string_view>

#include "engine/storage/SaveFile.h"

namespace engine::storage_detail {

enum class ReadStatus { Ok, Missing, Failed };

bool Fault(SaveFile::FaultPoint point, const std::string& path);
// Temporary file, write, fsync, rename over `path`; the old file stays whole on any failure.
bool AtomicWrite(const std::string& path, std::string_view bytes, std::string* error);
ReadStatus ReadAll(const std::string& path, std::string& out, std::string* error);
// Renames `path` to "<path>.damaged"; true when done or when there is no file any more.
bool SetAside(const std::string& path, std::string* error);

}  // namespace engine::storage_detail
