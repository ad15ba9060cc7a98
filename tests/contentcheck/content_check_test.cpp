// Every shipped scene and template, loaded as the game would build it: a reference its component needs
// (any not described as kOptional or kSetByGame) left unset is a dead end a player meets, so it fails here
// with the file and the object's path. And the core scene carries every service its start-up order names.
#include "BuildPaths.h"  // KESTRANE_BUILD_DIR
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/MainCore.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/ContentCheck.h"
#include "tests/core/BootFixture.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kData = KESTRANE_BUILD_DIR "/data";

// The shipped documents: the scenes (the stage scenes as the build writes them), the templates, and what the
// content bundles carry.
std::vector<fs::path> ShippedDocuments() {
    std::vector<fs::path> out;
    for (const char* dir : {"scenes", "resources", "bundles"})
        for (const auto& e : fs::recursive_directory_iterator(kData / dir))
            if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

json Read(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
}

// The object trees of a document (scenes hold "objects", templates "object"); null for other documents
// (animators, sound and bundle settings).
const json* ObjectsOf(const json& doc) {
    if (!doc.is_object()) return nullptr;
    if (auto it = doc.find("objects"); it != doc.end()) return &*it;
    if (auto it = doc.find("object"); it != doc.end()) return &*it;
    return nullptr;
}

void CollectPlacements(const json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        if (auto it = j.find("template"); it != j.end() && it->is_string()) out.insert(it->get<std::string>());
        for (const auto& [k, v] : j.items()) CollectPlacements(v, out);
    } else if (j.is_array()) {
        for (const auto& v : j) CollectPlacements(v, out);
    }
}

class ContentCheck : public BootFixture {
protected:
    void SetUp() override {
        withServer = false;
        BootFixture::SetUp();
    }
};

TEST_F(ContentCheck, NoShippedSceneOrTemplateLeavesARequiredReferenceUnset) {
    bool coreRead = false;
    std::vector<std::string> faults;
    // A template that a scene places is checked there, with the scene's own values and the scene's objects
    // that its references name; the others (screens, the loaders' and pools' templates) on their own.
    std::set<std::string> placed;
    const std::vector<fs::path> files = ShippedDocuments();
    for (const fs::path& file : files)
        if (fs::relative(file, kData).begin()->string() != "resources") CollectPlacements(Read(file), placed);
    for (const fs::path& file : files) {
        const json doc = Read(file);
        const json* objects = ObjectsOf(doc);
        if (!objects) continue;
        const std::string where = fs::relative(file, kData).string();
        const std::string resource = fs::relative(file, kData / "resources").replace_extension().string();
        if (where.rfind("resources/", 0) == 0 && placed.count(resource)) continue;
        coreRead |= where == "scenes/01_MainCore.json";
        for (std::string& f : engine::UnsetReferences(*objects, where)) faults.push_back(std::move(f));
        engine::Engine::Reset();
    }
    EXPECT_TRUE(coreRead);
    std::string listed;
    for (const std::string& f : faults) listed += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " required references left unset:" << listed;
}

// A step of the core's start-up order that names a service ("StaticSet.SetDatas") needs that service on the
// core object, or the step is skipped without a word.
TEST_F(ContentCheck, TheCoreSceneCarriesEveryServiceItsStartUpOrderNames) {
    engine::SceneManager::LoadScene("01_MainCore");
    ASSERT_TRUE(StepUntil([] { return MainCore::Instance() && !MainCore::Instance()->initSteps.empty(); }));
    MainCore* core = MainCore::Instance();
    std::set<std::string> present;
    for (const auto& c : core->GetGameObject()->Components()) {
        const engine::Component& component = *c;
        if (const engine::ComponentTypeInfo* info = engine::ComponentRegistry::Find(typeid(component)))
            present.insert(info->name);
    }
    size_t named = 0;
    for (const std::string& step : core->initSteps) {
        const size_t dot = step.find('.');
        if (dot == std::string::npos) continue;
        ++named;
        EXPECT_TRUE(present.count(step.substr(0, dot))) << "01_MainCore has no " << step.substr(0, dot) << " for " << step;
    }
    EXPECT_GT(named, 10u);
}

}  // namespace
