/*
 * Reads JSON sources into one flat table of prefixed keys and turns that table into the bytes of a
 * save file. ReadSources does the checking and key building, BuildAsset adds the marker and
 * serializes, and Generate runs both, reaching the write only once all sources were read without a
 * fault.
 */
#include "tools/tablegen/TableGen.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace tablegen {
namespace {

bool ReadJson(const std::string& file, nlohmann::ordered_json& out, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = file + ": cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    out = nlohmann::ordered_json::parse(ss.str(), nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        if (error) *error = file + ": not a JSON object";
        return false;
    }
    return true;
}

// `emplace` keeps the first value and reports the clash. Since the files share one table, this
// catches a key repeated in another file as well.
bool Put(engine::SaveFile::Table& out, const std::string& key, std::string value, const std::string& file,
         std::string* error) {
    if (!out.emplace(key, std::move(value)).second) {
        if (error) *error = file + ": " + key + " is given twice";
        return false;
    }
    return true;
}

// A missing member takes the fallback; a present one must be a JSON integer, so 30.0 and "30" are
// both refused. The caller words the message.
bool Int(const nlohmann::ordered_json& entry, const char* name, int fallback, int& out) {
    auto it = entry.find(name);
    if (it == entry.end()) {
        out = fallback;
        return true;
    }
    if (!it->is_number_integer()) return false;
    out = it->get<int>();
    return true;
}

}  // namespace

bool ReadSources(Kind kind, const std::vector<std::string>& files, engine::SaveFile::Table& out, std::string* error) {
    for (const auto& file : files) {
        nlohmann::ordered_json doc;
        if (!ReadJson(file, doc, error)) return false;
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            const std::string& key = it.key();
            const auto& value = it.value();
            if (kind == Kind::Balance) {
                // A string loses its quotes: "abc" is stored as abc, while [1, 2] becomes [1,2].
                if (!Put(out, "DataBalance_" + key, value.is_string() ? value.get<std::string>() : value.dump(),
                         file, error))
                    return false;
                continue;
            }
            int size = 0, font = 0, version = 0;
            if (!value.is_object() || !Int(value, "Size", 30, size) || !Int(value, "FontIndex", 0, font) ||
                !Int(value, "Version", 1, version)) {
                if (error) *error = file + ": " + key + " is not an entry with whole-number Size, FontIndex, Version";
                return false;
            }
            for (const char* language : {"English", "Korean"}) {
                auto text = value.find(language);
                // A language may be left out. Key "Start" with only an English text gives the
                // single entry LocalizationData_EnglishStart.
                if (text == value.end()) continue;
                if (!text->is_string()) {
                    if (error) *error = file + ": " + key + "." + language + " is not a text";
                    return false;
                }
                // The entry as the game's field serializer writes it, members in this order.
                nlohmann::ordered_json item;
                item["Version"] = version;
                item["Language"] = language;
                item["Localization_Key"] = key;
                item["Localization_Data"] = text->get<std::string>();
                item["Localization_Size"] = size;
                item["Localization_FontIndex"] = font;
                if (!Put(out, "LocalizationData_" + std::string(language) + key, item.dump(), file, error))
                    return false;
            }
        }
    }
    return true;
}

// The table is taken by value, so the marker does not show in a caller's copy. It is set by
// assignment and overwrites a source entry of the same key.
std::string BuildAsset(Kind kind, engine::SaveFile::Table table) {
    if (kind == Kind::Balance)
        table["DataBalance_DataBalance"] = "Loaded";
    else
        table["LocalizationData_DataLocalization"] = "Loaded";
    engine::SaveFile image;
    image.SaveAll(table);
    return image.Serialize();
}

bool Generate(Kind kind, const std::vector<std::string>& files, const std::string& outFolder,
              const std::string& outName, std::string* error) {
    engine::SaveFile::Table table;
    if (!ReadSources(kind, files, table, error)) return false;
    return engine::SaveFile::WriteBytes(outFolder, outName, BuildAsset(kind, std::move(table)), error);
}

}  // namespace tablegen
