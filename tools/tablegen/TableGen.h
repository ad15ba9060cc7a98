#pragma once
// Builds the shipped table assets from their readable sources. The asset is a whole save file (the bytes
// engine::SaveFile writes), so the game copies it into its data folder byte for byte.
//
// Balance sources: JSON objects of balance key -> value. A string value is stored as it stands; any other
// value (array, object, number) as its compact JSON text.
// Localization sources: JSON objects of text key -> {"English": text, "Korean": text, "Size": n,
// "FontIndex": n, "Version": n}; Size defaults to 30, FontIndex to 0, Version to 1.
#include <string>
#include <vector>

#include "engine/storage/SaveFile.h"

namespace tablegen {

enum class Kind { Balance, Localization };

// Reads every source into one table of file keys; false with a message naming the file on a fault
// (unreadable, not JSON, a key given twice, a localization entry of the wrong shape).
bool ReadSources(Kind kind, const std::vector<std::string>& files, engine::SaveFile::Table& out,
                 std::string* error);

// The asset bytes of a table (with the table's "Loaded" marker added).
std::string BuildAsset(Kind kind, engine::SaveFile::Table table);

// Sources to asset file in one step; false with a message on a fault (nothing is written then).
bool Generate(Kind kind, const std::vector<std::string>& files, const std::string& outFolder,
              const std::string& outName, std::string* error);

}  // namespace tablegen
