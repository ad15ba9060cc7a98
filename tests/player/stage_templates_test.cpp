// Stages and pool objects placed from templates build the same object trees as the whole documents they
// replaced (kept under tests/player/stages): every object, its settings and pose, every component with
// every registered field, references by path.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/SceneManager.h"
#include "tests/core/BootFixture.h"
#include "tests/support/TestFolder.h"
#include "tools/stagegen/StageGen.h"

namespace {
using nlohmann::json;

// Checks that templates and the stage generator give the objects they should. Live objects are
// turned into JSON trees by Tree and SceneTree, and FirstDifference names the first spot where two
// trees part. The StageTemplatesTest cases build the same thing twice, from templates and from a
// whole document, and compare the trees. The StageTableTest cases run stagegen::Generate on a
// small data folder written on the spot, and the StageTableShipped tests hold the shipped stage
// table to its balance and text entries and to the scenes it leaves on disk. Reading a stored
// document does not throw on bad JSON but gives a discarded value, so callers find a broken one by
// its type or its size.
json ReadFixture(const std::string& name) {
    std::ifstream in(std::string(KESTRANE_SOURCE_DIR) + "/tests/player/stages/" + name + ".json");
    return json::parse(in, nullptr, false);
}

// References are written as the target's path, so two builds compare by what they point at.
class PathWriter : public engine::RefWriter {
public:
    // A null reference becomes JSON null. The scene name is kept beside the path, so equal paths
    // in two scenes still differ.
    json Write(const engine::GameObject* target) const override {
        if (!target) return nullptr;
        return json{{"path", target->GetTransform().Path()}, {"scene", target->GetScene().Name()}};
    }
};

// Turns an object and everything below it into JSON by calling itself for each child. The pose is
// the local one, so a moved parent shows up once and not again in each descendant. Components and
// children go into arrays, which makes their order part of the comparison.
json Tree(const engine::GameObject* go) {
    const PathWriter writer;
    const engine::Transform& t = go->GetTransform();
    const glm::vec3 p = t.LocalPosition(), s = t.LocalScale();
    const glm::quat q = t.LocalRotation();
    json j = {{"name", go->Name()},   {"tag", go->Tag()},         {"layer", go->Layer()},
              {"active", go->ActiveSelf()}, {"position", {p.x, p.y, p.z}}, {"rotation", {q.x, q.y, q.z, q.w}},
              {"scale", {s.x, s.y, s.z}}};
    json comps = json::array();
    for (const auto& c : go->Components()) {
        // Looks the component up by its runtime type. One that is not registered still gets an
        // entry, with type "?" and no fields, so an extra or missing component changes the tree
        // all the same.
        const engine::ComponentTypeInfo* info = engine::ComponentRegistry::Find(typeid(*c));
        json fields = json::object();
        if (info)
            for (const engine::FieldInfo& f : info->fields) fields[f.name] = f.write(*c, writer);
        comps.push_back({{"type", info ? info->name : "?"}, {"enabled", c->Enabled()}, {"fields", fields}});
    }
    j["components"] = comps;
    json children = json::array();
    for (const engine::Transform* child : t.Children()) children.push_back(Tree(child->GetGameObject()));
    j["children"] = children;
    return j;
}

// Collects the trees of a scene's root objects in the order the scene lists them.
json SceneTree(const std::string& scene) {
    json roots = json::array();
    for (engine::GameObject* root : engine::SceneManager::GetSceneByName(scene).RootObjects())
        roots.push_back(Tree(root));
    return roots;
}

// The first differing spot, for a readable failure.
std::string FirstDifference(const json& a, const json& b, const std::string& at = "") {
    // This is stricter than comparing with ==, as the JSON library keeps integers and floats as
    // separate types: 1 against 1.0 is reported here. The dumps are cut to 80 characters to keep
    // the message short.
    if (a.type() != b.type()) return at + ": " + a.dump().substr(0, 80) + " vs " + b.dump().substr(0, 80);
    if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it) {
            // Adds the object's own name to the path where it has one, so a spot reads like
            // "/Map.children[2]/Wall.layer" and can be found without counting through arrays.
            const std::string here = at + "/" + (a.contains("name") ? a["name"].get<std::string>() + "." : "") + it.key();
            if (!b.contains(it.key())) return here + ": missing";
            if (std::string d = FirstDifference(it.value(), b[it.key()], here); !d.empty()) return d;
        }
        // By now each key on the left was found on the right, so a different size can mean nothing
        // but extra keys on the right.
        return a.size() == b.size() ? "" : at + ": more keys on the right";
    }
    if (a.is_array()) {
        // Compares the shared length first, so a differing element is named before a mere
        // difference in length.
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            if (std::string d = FirstDifference(a[i], b[i], at + "[" + std::to_string(i) + "]"); !d.empty()) return d;
        return a.size() == b.size() ? "" : at + ": " + std::to_string(a.size()) + " vs " + std::to_string(b.size());
    }
    return a == b ? "" : at + ": " + a.dump() + " vs " + b.dump();
}

// Boots the engine with an extra document source in front of the test. While whole_ is empty a
// stage loads as shipped; once it holds a document under the stage's key, that document is loaded
// in its place.
class StageTemplatesTest : public BootFixture {
protected:
    void SetUp() override {
        withServer = false;
        BootFixture::SetUp();
        // Keys have the form "scenes/Mission_00_Normal_000". Giving back nullopt passes on a key
        // that is not held here, which is how the first load of each stage still finds its shipped
        // document.
        source_ = engine::SceneManager::AddDocumentSource([this](const std::string& key) -> std::optional<json> {
            auto it = whole_.find(key);
            if (it == whole_.end()) return std::nullopt;
            return it->second;
        });
    }
    void TearDown() override {
        // The source captures this fixture, so it has to be taken out before the fixture is gone.
        engine::SceneManager::RemoveDocumentSource(source_);
        BootFixture::TearDown();
    }

    // The scene's tree on the frame its load is done, before any Start.
    json Load(const std::string& scene) {
        auto op = engine::SceneManager::LoadScene(scene);
        // Stops stepping as soon as the load is done, so the tree is taken before later frames can
        // change it. After 20 frames it gives up, and the check below reports the scene with its
        // error.
        for (int i = 0; i < 20 && !op->IsDone(); ++i) engine::Engine::Step(1.0f / 30.0f);
        EXPECT_TRUE(op->IsDone() && !op->HasError()) << scene << ": " << op->Error();
        return SceneTree(scene);
    }

    std::map<std::string, json> whole_;
    int source_ = 0;
};

TEST_F(StageTemplatesTest, EachShippedStageBuildsTheTreeOfItsWholeDocument) {
    for (const char* stage : {"Mission_00_Normal_000", "Mission_00_Normal_001", "Mission_00_Normal_002"}) {
        SCOPED_TRACE(stage);
        const json placed = Load(stage);
        // From here the same stage name resolves to the stored whole document, so the second load
        // builds the reference tree.
        whole_["scenes/" + std::string(stage)] = ReadFixture(stage);
        const json whole = Load(stage);
        whole_.clear();
        // Keeps two empty or nearly empty trees from passing as equal.
        ASSERT_GT(whole.size(), 5u);
        EXPECT_EQ(FirstDifference(whole, placed), "");
        EXPECT_EQ(whole, placed);
    }
}

TEST_F(StageTemplatesTest, PoolObjectsPlacedFromTemplatesMatchTheirWholeDocuments) {
    const json pools = ReadFixture("pools");
    // Rejects a missing or broken file, which would otherwise leave the loop with nothing to
    // compare.
    ASSERT_TRUE(pools.is_object() && pools.size() >= 9);
    for (auto it = pools.begin(); it != pools.end(); ++it) {
        SCOPED_TRACE(it.key());
        // Each key is a resource path and its value is the whole document. The path is built
        // through the templates, the value directly.
        engine::GameObject* placed = engine::Resources::Instantiate(it.key());
        engine::GameObject* whole = engine::Resources::InstantiateDocument(it.value());
        ASSERT_TRUE(placed && whole);
        EXPECT_EQ(FirstDifference(Tree(whole), Tree(placed)), "");
    }
}


// The stage table as the build writes it: a small table in a real folder, its rows and its faults.
class StageTableTest : public ::testing::Test {
protected:
    // Writes a minimal data folder. The strings that begin with a dollar sign are the places a row
    // fills in, and the Boss resource gives an actor template that a row can name.
    void SetUp() override {
        data_ = testsupport::FreshTestFolder("stages_");
        Write("stages/template.json", R"({"name": "$name", "objects": [
            {"name": "$name", "components": [{"type": "Mission_X", "fields": {"level": "$level"}}]},
            {"name": "PersonManager", "components": [{"type": "PersonManager", "fields": {"personList": "$personList"}}]},
            {"name": "Map", "template": "InGame/Stage/Map"},
            {"name": "Player_Loader", "template": "InGame/Stage/Player_Loader"},
            {"name": "Actors", "children": "$actors"}]})");
        Write("resources/InGame/Actors/Boss.json", R"({"object": {"name": "Target_Boss"}})");
    }

    // Creates missing folders first. The stream is a temporary, so the file is closed and complete
    // when the statement ends, before the generator reads it.
    void Write(const std::string& file, const std::string& text) const {
        std::filesystem::create_directories((data_ / file).parent_path());
        std::ofstream(data_ / file) << text;
    }

    std::filesystem::path data_;
};

// Covers the three ways a row's objects join the template: one with a known name takes that
// object's place (Map), one with "replaces" takes the place of the object it names (Carrier for
// Player_Loader), and one that matches nothing goes at the end (Spots).
TEST_F(StageTableTest, ARowBecomesTheTemplateWithItsValuesAndObjects) {
    Write("stages/Mission_01_Normal_004.json", R"({"level": 4, "actors": [
        {"template": "InGame/Actors/Boss", "position": [1, 0, 2]},
        {"template": "InGame/Actors/Boss", "name": "Citizen_01"}],
      "objects": [{"name": "Map", "template": "InGame/Stage/Map_Night"}, {"name": "Spots"},
                  {"replaces": "Player_Loader", "name": "Carrier", "children": [{"name": "Player_Loader"}]}]})");
    const std::filesystem::path out = data_ / "out";
    std::string error;
    ASSERT_TRUE(stagegen::Generate(data_.string(), out.string(), &error)) << error;

    std::ifstream in(out / "Mission_01_Normal_004.json");
    const json doc = json::parse(in, nullptr, false);
    // The person list refers to actors by path. The first actor states no name, so it takes
    // Target_Boss from its template's object, while the second uses its own, Citizen_01. The level
    // stays a number and does not become a string.
    const json expected = json::parse(R"({"name": "Mission_01_Normal_004", "objects": [
        {"name": "Mission_01_Normal_004", "components": [{"type": "Mission_X", "fields": {"level": 4}}]},
        {"name": "PersonManager", "components": [{"type": "PersonManager", "fields": {"personList":
            [{"ref": "Actors/Target_Boss"}, {"ref": "Actors/Citizen_01"}]}}]},
        {"name": "Map", "template": "InGame/Stage/Map_Night"},
        {"name": "Carrier", "children": [{"name": "Player_Loader"}]},
        {"name": "Actors", "children": [{"template": "InGame/Actors/Boss", "position": [1, 0, 2]},
                                        {"template": "InGame/Actors/Boss", "name": "Citizen_01"}]},
        {"name": "Spots"}]})");
    // The order of keys does not matter in this comparison, but the order of the objects in the
    // list does.
    EXPECT_EQ(doc, expected);
}

TEST_F(StageTableTest, AFaultyRowStopsTheBuildNamingItsFileAndWritesNothing) {
    struct Row {
        const char* name;
        const char* file;  // under the data folder
        const char* text;
        // A part of the error text that must appear, next to the file's name.
        const char* message;
    };
    const Row rows[] = {
        {"misspelt key", "stages/Mission_00_Normal_005.json", R"({"levle": 1, "level": 1, "actors": []})",
         "unknown key \"levle\""},
        {"missing value", "stages/Mission_00_Normal_005.json", R"({"actors": []})", "no \"level\""},
        {"name stated", "stages/Mission_00_Normal_005.json", R"({"name": "X", "level": 1, "actors": []})",
         "comes from the file name"},
        {"actors not a list", "stages/Mission_00_Normal_005.json", R"({"level": 1, "actors": {}})",
         "\"actors\" is missing or not an array"},
        {"unknown actor template", "stages/Mission_00_Normal_005.json",
         R"({"level": 1, "actors": [{"template": "InGame/Actors/Nobody"}]})", "actor template InGame/Actors/Nobody"},
        {"not JSON", "stages/Mission_00_Normal_005.json", "{\"level\": 1,", "not a JSON object"},
        {"hand-written too", "scenes/Mission_00_Normal_000.json", "{}", "writes this stage too"},
        {"replacing nothing", "stages/Mission_00_Normal_005.json",
         R"({"level": 1, "actors": [], "objects": [{"replaces": "Nothing", "name": "Carrier"}]})",
         "no template object \"Nothing\" to replace"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears what the row before may have left, since a leftover scene or faulty stage would
        // raise its own error in this row.
        std::filesystem::remove_all(data_ / "scenes");
        std::filesystem::remove(data_ / "stages/Mission_00_Normal_005.json");
        // A correct stage stands beside the faulty file in each case, so the last check can show
        // that one fault holds back the good stage's scene too.
        Write("stages/Mission_00_Normal_000.json", R"({"level": 0, "actors": []})");
        Write(row.file, row.text);
        const std::filesystem::path out = data_ / "out";
        std::filesystem::remove_all(out);
        std::string error;
        EXPECT_FALSE(stagegen::Generate(data_.string(), out.string(), &error));
        // Tells the folders apart by their second letter, 't' in "stages" and 'c' in "scenes". For
        // the hand-written scene the fault is a clash with the correct stage, so the message must
        // name stage 000 and not 005.
        const std::string stage = row.file[1] == 't' ? "Mission_00_Normal_005.json" : "Mission_00_Normal_000.json";
        EXPECT_NE(error.find("stages/" + stage), std::string::npos) << error;
        EXPECT_NE(error.find(row.message), std::string::npos) << error;
        EXPECT_FALSE(std::filesystem::exists(out / "Mission_00_Normal_000.json"));
    }
}

// What "How to add a stage" lists, held for every shipped row: its reward entries, its actors' hit points
// and, for a story stage, the chapter's stage count and its six texts. (The docs left out the hit points, so
// a stage added as they said played with the default 10 and two warnings.)
TEST(StageTableShipped, EveryRowHasTheTableEntriesAndTextsItNeeds) {
    namespace fs = std::filesystem;
    const fs::path tables = fs::path(KESTRANE_SOURCE_DIR) / "data" / "tables";
    json balance = json::object(), texts = json::object();
    // Merges each folder's files into one object. On a repeated top-level key the file read last
    // wins, and directory order is not fixed, so the merge relies on keys being unique across a
    // folder. A file that does not parse throws and fails the test.
    for (const auto& [folder, into] : {std::pair{"balance", &balance}, std::pair{"localization", &texts}})
        for (const auto& entry : fs::directory_iterator(tables / folder)) {
            std::ifstream in(entry.path());
            into->update(json::parse(in));
        }
    int rows = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(KESTRANE_SOURCE_DIR) / "data" / "stages")) {
        // The template lies in the same folder but is no stage.
        if (entry.path().extension() != ".json" || entry.path().filename() == "template.json") continue;
        ++rows;
        const std::string stage = entry.path().stem().string();
        SCOPED_TRACE(stage);
        std::ifstream in(entry.path());
        const json row = json::parse(in);
        // A missing chapter or type becomes -1 and gives a key such as "Chapter-1_Mode0", which
        // the assert below catches. A missing level turns into a huge number when cast to size_t,
        // so the size check fails.
        const int chapter = row.value("chapter", -1), type = row.value("missionType", -1), level = row.value("level", -1);
        const std::string mode = "Chapter" + std::to_string(chapter) + "_Mode" + std::to_string(type);
        ASSERT_TRUE(balance.contains(mode)) << "Missions_Chapter" << chapter << ".json";
        // The level is an index from zero, so the list has to be longer than the level: level 9
        // needs at least ten entries.
        EXPECT_GT(balance[mode]["FirstGold"].size(), size_t(level)) << "Missions_Chapter" << chapter << ".json";
        const std::string hp = "ActorHP_" + mode;
        ASSERT_TRUE(balance.contains(hp)) << "ActorHP_Chapter" << chapter << ".json";
        EXPECT_GT(balance[hp].size(), size_t(level)) << "ActorHP_Chapter" << chapter << ".json";
        if (type != 0 && type != 1) continue;  // the modes' texts belong to their random missions
        const json& count = balance["Mode" + std::to_string(type) + "_Count"];
        ASSERT_GT(count.size(), size_t(chapter));
        // The counts are stored as strings. The chapter picks the entry, and its number must
        // exceed the level for the stage to belong to the chapter.
        EXPECT_GT(std::stoi(count[chapter].get<std::string>()), level) << "Chapters.json";
        // Chapter 0, type 1, level 9 gives the stem "C0_M1_S9", and "C0_M1_S9_Name" is then the
        // first text looked up.
        const std::string stem = "C" + std::to_string(chapter) + "_M" + std::to_string(type) + "_S" + std::to_string(level);
        for (const char* text : {"_Name", "_Text", "_Hint", "_FailHint", "_InGameHint", "_Success"})
            EXPECT_TRUE(texts.contains(stem + text)) << stem << text;
    }
    // Without this the test would pass on a folder with no stages in it, as the loop would check
    // nothing.
    EXPECT_GT(rows, 30);
}

// The shipped table with a row deleted, written over the scenes a build wrote before: the deleted stage's
// scene goes, the hand-written scenes stay. (Its scene used to stay, and --help and --mission still found it.)
TEST(StageTableShipped, ADeletedRowsSceneIsRemovedAndHandWrittenScenesStay) {
    namespace fs = std::filesystem;
    const fs::path data = testsupport::FreshTestFolder("stages_shipped_");
    // Works on a copy, so deleting a row below does not touch the source tree.
    for (const char* folder : {"stages", "resources", "scenes"})
        fs::copy(fs::path(KESTRANE_SOURCE_DIR) / "data" / folder, data / folder, fs::copy_options::recursive);
    const fs::path out = data / "out";
    fs::copy(data / "scenes", out, fs::copy_options::recursive);  // as the build copies them in first
    std::string error;
    ASSERT_TRUE(stagegen::Generate(data.string(), out.string(), &error)) << error;
    // Proves that the scene was there after the first run; without it, its absence later would
    // show nothing about removal.
    ASSERT_TRUE(fs::exists(out / "Mission_00_Normal_009.json"));

    fs::remove(data / "stages" / "Mission_00_Normal_009.json");
    // The second run writes into the same output folder, where the deleted stage's scene still
    // lies from the first.
    ASSERT_TRUE(stagegen::Generate(data.string(), out.string(), &error)) << error;
    EXPECT_FALSE(fs::exists(out / "Mission_00_Normal_009.json"));
    // A neighbouring stage whose row remains must keep its scene, so clearing the whole stage
    // range would fail here.
    EXPECT_TRUE(fs::exists(out / "Mission_00_Normal_008.json"));
    // The names come from the hand-written folder itself, so a scene added there is covered
    // without a change here.
    for (const auto& entry : fs::directory_iterator(data / "scenes"))
        EXPECT_TRUE(fs::exists(out / entry.path().filename())) << entry.path().filename();
}

}  // namespace
