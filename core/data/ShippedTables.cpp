/*
 * Decides at load time whether a table's file on the device is kept or overwritten with the asset
 * from the data folder. LoadTable weighs the stored version code and the marker key, and records
 * the new code as its last step.
 */
#include "core/data/ShippedTables.h"

#include "core/data/StoreFile.h"
#include "engine/log/Log.h"
#include "engine/object/Paths.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SaveFile.h"

namespace shippedtables {

std::string AssetPath(const std::string& name) { return engine::Paths::DataRoot() + "/" + name + ".txt"; }

std::optional<std::string> ReadAsset(const std::string& name) {
    std::string error;
    auto bytes = engine::SaveFile::ReadBytes(engine::Paths::DataRoot(), name + ".txt", &error);
    if (!bytes) engine::Log::Error("shipped table " + AssetPath(name) + " is missing: " + error);
    return bytes;
}

bool LoadTable(StoreFile& store, engine::PreferenceStore& prefs, int appVersionCode, const std::string& assetName,
               const std::string& initPreference, const std::string& markerKey) {
    const int stored = prefs.GetInt(initPreference, 0);
    // With 12 stored, build 13 copies the asset; builds 12 and 11 copy it only when the marker is
    // absent.
    const bool newBuild = stored < appVersionCode;
    if (!newBuild && store.Get(markerKey)) {
        store.Open();
        return false;
    }
    auto bytes = ReadAsset(assetName);
    if (!bytes) {
        StoreFile::ReportFailure(assetName + ": the shipped table is missing");
        return false;
    }
    if (!store.ReplaceWith(*bytes)) return false;
    // The asset carries its own marker; the cache records it as well for this run.
    store.bufferData[markerKey] = "Loaded";
    // If this write fails the table is still replaced and the result is still true; the old code
    // remains, so a later load copies again.
    if (newBuild && !prefs.SetInt(initPreference, appVersionCode))
        StoreFile::ReportFailure(initPreference + ": " + prefs.LastWriteError());
    return true;
}

}  // namespace shippedtables
