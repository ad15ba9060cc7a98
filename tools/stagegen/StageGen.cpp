/*
 * Turns a folder of stage rows into scene files by filling one shared JSON template. BuildStages
 * loads the template, collects the placeholder keys it uses and passes both to BuildStage for each
 * row, in sorted file order. BuildStage checks the row against those keys, merges the row's own
 * objects and substitutes the values last. Generate builds the whole set before it touches the
 * output folder, so a bad row changes nothing there; then it removes stale scenes and writes the
 * changed ones. A fault travels up as false, with its text in the caller's string if one was
 * given.
 */
#include "tools/stagegen/StageGen.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace stagegen {
namespace {
namespace fs = std::filesystem;
using nlohmann::ordered_json;

constexpr const char* kTemplate = "template.json";

bool Fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

bool ReadJson(const fs::path& file, ordered_json& out, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(error, file.string() + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions off, malformed text gives a discarded value, which the next line turns into
    // a message naming the file. The ordered type keeps members in file order, so the written
    // scene follows the template's order.
    out = ordered_json::parse(ss.str(), nullptr, false);
    if (out.is_discarded() || !out.is_object()) return Fail(error, file.string() + ": not a JSON object");
    return true;
}

// Only a whole string counts: "$level" is a placeholder, while "$" alone and "stage $level" are
// plain text.
bool IsPlaceholder(const ordered_json& j) {
    return j.is_string() && j.get_ref<const std::string&>().size() > 1 && j.get_ref<const std::string&>()[0] == '$';
}

// Looks at values only, since iterating a JSON object does not visit its member names. The "$" is
// cut off so that the set can be compared with row keys directly.
void CollectPlaceholders(const ordered_json& j, std::set<std::string>& out) {
    if (IsPlaceholder(j)) out.insert(j.get<std::string>().substr(1));
    else if (j.is_structured())
        for (const auto& e : j) CollectPlaceholders(e, out);
}

void Substitute(ordered_json& j, const ordered_json& values) {
    if (IsPlaceholder(j)) {
        // The whole node is replaced, so the value keeps its type: "$level" with level 1 becomes
        // the number 1, not the text "1". An inserted value is not searched for further
        // placeholders.
        j = values[j.get<std::string>().substr(1)];
        return;
    }
    if (j.is_structured())
        for (auto& e : j) Substitute(e, values);
}

// The name an actor placement gives its object: its own, else its template root's.
bool ActorName(const fs::path& dataDir, const ordered_json& actor, const std::string& where, std::string& out,
               std::string* error) {
    if (!actor.is_object()) return Fail(error, where + ": an actor is not a JSON object");
    if (auto it = actor.find("name"); it != actor.end()) {
        if (!it->is_string()) return Fail(error, where + ": an actor's name is not a string");
        out = it->get<std::string>();
        return true;
    }
    auto t = actor.find("template");
    if (t == actor.end() || !t->is_string())
        return Fail(error, where + ": an actor has neither a name nor a template");
    ordered_json doc;
    std::string readError;
    // The template path is relative to resources/ and has no extension: "InGame/Actors/Citizen"
    // reads resources/InGame/Actors/Citizen.json. Its fault goes to a separate string, so the
    // message can name the row as well.
    if (!ReadJson(dataDir / "resources" / (t->get<std::string>() + ".json"), doc, &readError))
        return Fail(error, where + ": actor template " + t->get<std::string>() + ": " + readError);
    if (!doc.contains("object") || !doc["object"].is_object())
        return Fail(error, where + ": actor template " + t->get<std::string>() + " has no \"object\"");
    // As the scene loader names a placement that gives no name.
    out = doc["object"].value("name", std::string("GameObject"));
    return true;
}

// The order matters: the row's values are gathered and checked first, then its objects are merged,
// and substitution runs last so that placeholders inside those objects are filled too. On failure
// `out` may be half built.
bool BuildStage(const fs::path& dataDir, const ordered_json& templ, const std::set<std::string>& placeholders,
                const fs::path& rowFile, Stage& out, std::string* error) {
    const std::string where = rowFile.string();
    ordered_json row;
    if (!ReadJson(rowFile, row, error)) return false;
    out.name = rowFile.stem().string();
    if (std::error_code ec; fs::exists(dataDir / "scenes" / (out.name + ".json"), ec))
        return Fail(error, where + ": scenes/" + out.name + ".json writes this stage too; keep one of them");

    ordered_json values = ordered_json::object();
    for (auto it = row.begin(); it != row.end(); ++it) {
        if (it.key() == "name" || it.key() == "personList")
            return Fail(error, where + ": \"" + it.key() + "\" is not given, it comes from the " +
                                   (it.key() == "name" ? "file name" : "actors"));
        // A misspelt key stops here instead of being ignored. Only "objects" is exempt; a row may
        // hold "actors" only when the template uses "$actors" somewhere.
        if (it.key() != "objects" && !placeholders.count(it.key()))
            return Fail(error, where + ": unknown key \"" + it.key() + "\"");
        values[it.key()] = it.value();
    }
    values["name"] = out.name;
    // Actors are resolved only when the template asks for the list, so without "$personList" a row
    // needs no actors.
    if (placeholders.count("personList")) {
        const ordered_json actors = row.value("actors", ordered_json());
        if (!actors.is_array()) return Fail(error, where + ": \"actors\" is missing or not an array");
        ordered_json list = ordered_json::array();
        for (const ordered_json& actor : actors) {
            std::string name;
            if (!ActorName(dataDir, actor, where, name, error)) return false;
            list.push_back({{"ref", "Actors/" + name}});
        }
        values["personList"] = std::move(list);
    }
    // After this, each placeholder of the template has a value for Substitute to find.
    for (const std::string& key : placeholders)
        if (!values.contains(key)) return Fail(error, where + ": no \"" + key + "\"");

    // Each row starts from its own copy, so one stage's objects do not leak into the next.
    out.document = templ;
    ordered_json& objects = out.document["objects"];
    if (auto extra = row.find("objects"); extra != row.end()) {
        if (!extra->is_array()) return Fail(error, where + ": \"objects\" is not an array");
        for (const ordered_json& object : *extra) {
            if (!object.is_object()) return Fail(error, where + ": an entry of \"objects\" is not a JSON object");
            // An object takes the place of the template's object of its own name, or of the one it names
            // under "replaces" (a stage that puts the rig's loader under a carrier, say).
            ordered_json placed = object;
            std::string name = placed.value("name", std::string());
            if (auto r = placed.find("replaces"); r != placed.end()) {
                if (!r->is_string()) return Fail(error, where + ": \"replaces\" is not an object name");
                name = r->get<std::string>();
                // "replaces" is an instruction to this step and must not reach the scene. The
                // untouched `object` still has it, which is how the branch below tells a failed
                // replacement from an addition.
                placed.erase(r);
            }
            // An empty name matches nothing, so an unnamed object is appended. Names are compared
            // before substitution, and objects placed earlier by this row are searched too: of two
            // with the same name, the second takes the first's place.
            auto same = std::find_if(objects.begin(), objects.end(), [&](const ordered_json& o) {
                return !name.empty() && o.is_object() && o.value("name", std::string()) == name;
            });
            if (same != objects.end()) *same = placed;
            else if (object.contains("replaces")) return Fail(error, where + ": no template object \"" + name + "\" to replace");
            else objects.push_back(placed);
        }
    }
    Substitute(out.document, values);
    return true;
}
}  // namespace

// Stops at the first bad row; `out` then holds the stages built before it, so it is complete only
// after true.
bool BuildStages(const std::string& dataDir, std::vector<Stage>& out, std::string* error) {
    const fs::path root(dataDir);
    const fs::path folder = root / "stages";
    ordered_json templ;
    if (!ReadJson(folder / kTemplate, templ, error)) return false;
    if (!templ.contains("objects") || !templ["objects"].is_array())
        return Fail(error, (folder / kTemplate).string() + ": \"objects\" is missing or not an array");
    std::set<std::string> placeholders;
    CollectPlaceholders(templ, placeholders);

    std::vector<fs::path> rows;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json" && entry.path().filename() != kTemplate) rows.push_back(entry.path());
    // A folder that cannot be opened gives an empty iteration, so the error shows only here, after
    // the loop.
    if (ec) return Fail(error, folder.string() + ": " + ec.message());
    std::sort(rows.begin(), rows.end());
    out.clear();
    for (const fs::path& row : rows) {
        Stage stage;
        if (!BuildStage(root, templ, placeholders, row, stage, error)) return false;
        out.push_back(std::move(stage));
    }
    return true;
}

bool Generate(const std::string& dataDir, const std::string& outDir, std::string* error) {
    std::vector<Stage> stages;
    if (!BuildStages(dataDir, stages, error)) return false;
    std::error_code ec;
    fs::create_directories(outDir, ec);
    // A stage scene that no row makes any more goes, or the runner would still find the deleted stage. The
    // scenes written by hand (copied in from data/scenes) stay.
    std::set<std::string> made;
    for (const Stage& stage : stages) made.insert(stage.name + ".json");
    // Paths are collected first and removed afterwards, because it is unspecified whether a
    // running directory iteration notices removals.
    std::vector<fs::path> stale;
    for (const auto& entry : fs::directory_iterator(outDir, ec)) {
        const std::string file = entry.path().filename().string();
        // `rfind` at position 0 is a starts-with test. Mission_9.json without a row or a
        // hand-written scene goes, while Town.json stays whatever the table says.
        if (entry.path().extension() == ".json" && file.rfind("Mission_", 0) == 0 && !made.count(file) &&
            !fs::exists(fs::path(dataDir) / "scenes" / file))
            stale.push_back(entry.path());
    }
    for (const fs::path& file : stale) {
        std::error_code removed;
        // `remove` also returns false when the file is already gone; only a set error code is a
        // fault.
        if (!fs::remove(file, removed) && removed)
            return Fail(error, file.string() + ": cannot be removed: " + removed.message());
    }
    for (const Stage& stage : stages) {
        const fs::path file = fs::path(outDir) / (stage.name + ".json");
        const std::string text = stage.document.dump(2) + "\n";
        std::ifstream old(file, std::ios::binary);
        std::stringstream was;
        if (old) was << old.rdbuf();
        // An unchanged scene is not reopened for writing, so its modification time stays.
        if (old && was.str() == text) continue;
        old.close();
        std::ofstream outFile(file, std::ios::binary | std::ios::trunc);
        outFile << text;
        // Flushing here makes a failed write show while it can still be reported; the destructor
        // would drop it.
        if (!outFile.flush()) return Fail(error, file.string() + ": cannot be written");
    }
    return true;
}

}  // namespace stagegen
