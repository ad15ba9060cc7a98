// kestrane-pack BUNDLE_SOURCES TABLE_SOURCES SERVER_OUT APP_OUT
// Packs every BUNDLE_SOURCES/<name>/ (its bundle.json and the files under assets/) into the bundle <name>,
// enciphered when bundle.json says so, and writes it with its text manifest under
// SERVER_OUT/AssetBundles/{Android,iOS}/<version folder>/, and the bundles packaged with the app under
// APP_OUT/assets/AssetBundles/Android/<version folder>/.
//
// bundle.json: {"android": 8, "ios": 1, "packaged": false, "encrypted": false,
//               "table": {"kind": "balance", "sources": "balance", "overrides": "overrides.json"}}
// A table bundle holds the table asset <name>.txt built from TABLE_SOURCES/<sources>/*.json, with the
// values of its overrides file put over them.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "content/AESConfigDefaults.h"
#include "content/AESCryption.h"
#include "engine/bundle/Bundle.h"
#include "engine/bundle/Crc32.h"
#include "engine/config/Settings.h"
#include "engine/crypto/Digest.h"
#include "engine/crypto/Rijndael.h"
#include "tools/tablegen/TableGen.h"

namespace fs = std::filesystem;

namespace {

// Goes before the bundle name in the marker asset of an enciphered bundle: for a bundle "maps" the
// asset is "____cryptosign____maps.txt", with no bytes in it.
constexpr const char* kCryptoSign = "____cryptosign____";

// An empty file counts as read and gives an empty `out`. When the file cannot be opened, `out`
// keeps what it held.
bool ReadFile(const fs::path& p, std::vector<uint8_t>& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Equal bytes leave the file alone, so its modification time stays. New bytes go to a ".tmp"
// sibling first and are renamed over the target; being in the same folder, the rename stays within
// one file system.
bool WriteIfChanged(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> old;
    if (ReadFile(p, old) && old == bytes) return true;
    fs::create_directories(p.parent_path());
    const fs::path tmp = p.string() + ".tmp";
    {
        // The block around the stream closes it before the rename below.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(tmp, p, ec);
    return !ec;
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Only the paths are printed, in the map's sorted order, so the same assets and CRC give the same
// text and WriteIfChanged can skip it.
std::string Manifest(uint32_t crc, const std::map<std::string, std::vector<uint8_t>>& assets) {
    std::ostringstream m;
    m << "ManifestFileVersion: 0\nCRC: " << crc << "\nAssets:\n";
    for (const auto& [path, bytes] : assets) m << "- " << path << "\n";
    return m.str();
}

// `out` is set only on success. The sources folder is looked up under the table root and defaults
// to the kind's name, while the overrides file is looked up in the bundle's own folder.
bool BuildTable(const nlohmann::json& spec, const fs::path& tableRoot, const fs::path& bundleDir,
                std::vector<uint8_t>& out, std::string* error) {
    const std::string kindName = spec.value("kind", "");
    if (kindName != "balance" && kindName != "localization") {
        *error = "unknown table kind '" + kindName + "'";
        return false;
    }
    const tablegen::Kind kind =
        kindName == "balance" ? tablegen::Kind::Balance : tablegen::Kind::Localization;
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(tableRoot / spec.value("sources", kindName))) {
        if (e.path().extension() == ".json") files.push_back(e.path().string());
    }
    // Directory order is unspecified; sorting makes the file that a duplicate-key message blames
    // the same on each run.
    std::sort(files.begin(), files.end());
    engine::SaveFile::Table table;
    if (!tablegen::ReadSources(kind, files, table, error)) return false;
    if (spec.contains("overrides")) {
        // The overrides need a table of their own, because ReadSources refuses a key that its
        // table already holds. The assignment below then replaces or adds: with "MaxHp" 100 in the
        // sources and 150 in the overrides, DataBalance_MaxHp ends as "150".
        engine::SaveFile::Table over;
        if (!tablegen::ReadSources(kind, {(bundleDir / spec["overrides"].get<std::string>()).string()}, over,
                                   error)) {
            return false;
        }
        for (auto& [k, v] : over) table[k] = v;
    }
    out = Bytes(tablegen::BuildAsset(kind, std::move(table)));
    return true;
}

}  // namespace

// Returns 2 for a wrong call, 1 when something failed and 0 otherwise. A bundle that fails is
// reported and passed over, and the loop goes on with the next.
int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: kestrane-pack BUNDLE_SOURCES TABLE_SOURCES SERVER_OUT APP_OUT\n";
        return 2;
    }
    const fs::path sources = argv[1], tables = argv[2], serverOut = argv[3], appOut = argv[4];
    std::vector<fs::path> dirs;
    for (const auto& e : fs::directory_iterator(sources)) {
        // A folder without a bundle.json is no bundle and is passed over without a message.
        if (e.is_directory() && fs::exists(e.path() / "bundle.json")) dirs.push_back(e.path());
    }
    std::sort(dirs.begin(), dirs.end());
    AESConfig cipher;
    cipher.password = engine::Settings::Get(aesconfig::kPasswordSetting, aesconfig::kDefaultPassword);
    cipher.salt = engine::Settings::Get(aesconfig::kSaltSetting, aesconfig::kDefaultSalt);
    int failures = 0;
    for (const fs::path& dir : dirs) {
        const std::string name = dir.filename().string();
        std::vector<uint8_t> specBytes;
        ReadFile(dir / "bundle.json", specBytes);
        // With exceptions off, bad JSON gives a discarded value, which is not an object either. A
        // bundle.json that could not be opened leaves no bytes to parse and so ends in the same
        // message.
        const auto spec = nlohmann::json::parse(specBytes.begin(), specBytes.end(), nullptr, false);
        if (!spec.is_object()) {
            std::cerr << "kestrane-pack: " << name << "/bundle.json is not a JSON object\n";
            ++failures;
            continue;
        }
        std::map<std::string, std::vector<uint8_t>> assets;
        const fs::path assetDir = dir / "assets";
        if (fs::is_directory(assetDir)) {
            for (const auto& e : fs::recursive_directory_iterator(assetDir)) {
                if (!e.is_regular_file()) continue;
                std::vector<uint8_t> bytes;
                ReadFile(e.path(), bytes);
                // Assets are keyed by their path below assets/ with forward slashes on every
                // platform: assets/ui/icon.png becomes "ui/icon.png".
                assets[fs::relative(e.path(), assetDir).generic_string()] = std::move(bytes);
            }
        }
        std::string error;
        if (spec.contains("table")) {
            // The table becomes one more asset of the bundle; a file assets/<name>.txt, if there
            // is one, is overwritten by it.
            if (!BuildTable(spec["table"], tables, dir, assets[name + ".txt"], &error)) {
                std::cerr << "kestrane-pack: " << name << ": " << error << "\n";
                ++failures;
                continue;
            }
        }
        std::vector<uint8_t> file = engine::Bundle::Pack(name, assets, &error);
        // Pack reports failure through an empty result, with the reason in `error`.
        if (file.empty()) {
            std::cerr << "kestrane-pack: " << name << ": " << error << "\n";
            ++failures;
            continue;
        }
        // The manifest lists what the written file holds directly. For an enciphered bundle that
        // is the marker and the .bytes asset, not the assets inside.
        std::map<std::string, std::vector<uint8_t>> listed = assets;
        if (spec.value("encrypted", false)) {
            // The real bundle travels enciphered inside an outer one that carries the marker.
            std::map<std::string, std::vector<uint8_t>> outer = {
                {std::string(kCryptoSign) + name + ".txt", {}},
                {name + ".bytes", AESCryption::Encryption(file, cipher)}};
            // The outer bundle keeps the inner one's name, and from here on `file` is the outer
            // one.
            file = engine::Bundle::Pack(name, outer, &error);
            listed = outer;
            if (file.empty()) {
                std::cerr << "kestrane-pack: " << name << ": " << error << "\n";
                ++failures;
                continue;
            }
        }
        // Taken after any enciphering, so the CRC covers the very bytes that are written.
        const auto manifest = Bytes(Manifest(engine::Crc32(file), listed));
        const int android = spec.value("android", 1), ios = spec.value("ios", 1);
        // A missing version counts as 1. Bundle "maps" with android 8 and ios 1 goes to
        // AssetBundles/Android/8/maps and AssetBundles/iOS/1/maps; both get the same bytes.
        std::vector<fs::path> outs = {serverOut / "AssetBundles/Android" / std::to_string(android) / name,
                                      serverOut / "AssetBundles/iOS" / std::to_string(ios) / name};
        if (spec.value("packaged", false)) {
            outs.push_back(appOut / "assets/AssetBundles/Android" / std::to_string(android) / name);
        }
        for (const fs::path& out : outs) {
            // The bundle goes first: if it cannot be written, its manifest is not attempted and
            // the old one stays.
            if (!WriteIfChanged(out, file) || !WriteIfChanged(out.string() + ".manifest", manifest)) {
                std::cerr << "kestrane-pack: cannot write " << out << "\n";
                ++failures;
            }
        }
    }
    std::cout << "kestrane-pack: " << dirs.size() - failures << " bundles packed\n";
    return failures ? 1 : 0;
}
