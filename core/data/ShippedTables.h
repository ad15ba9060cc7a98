#pragma once
// The shipped text assets of the two tables, as the build puts them into the data folder, and the
// copy-on-new-build step both tables share.
#include <optional>
#include <string>

class StoreFile;
namespace engine {
class PreferenceStore;
}

namespace shippedtables {

// Bytes of the built-in text asset `name` ("B2GVHaBkxC", "L2xXieoJDX"); nullopt (and logged) when missing.
std::optional<std::string> ReadAsset(const std::string& name);
// Path of that asset under the content data root.
std::string AssetPath(const std::string& name);

// Copies the shipped asset into the table's file when `appVersionCode` is above the version code stored
// under `initPreference`, or the table lacks `markerKey`; otherwise reopens the file as it is on the disk.
// The version code is stored only once the copy has succeeded, so a failed copy is tried again next start.
// True when the table was copied.
bool LoadTable(StoreFile& store, engine::PreferenceStore& prefs, int appVersionCode, const std::string& assetName,
               const std::string& initPreference, const std::string& markerKey);

}  // namespace shippedtables
