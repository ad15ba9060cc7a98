// Scene documents and templates: loads over frames, replace vs additive, survivors, references by path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/log/EventLog.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Paths.h"
#include "engine/object/Resources.h"
#include "engine/object/SceneManager.h"
#include "tests/support/TestFolder.h"

using namespace engine;
using nlohmann::json;

namespace {
// Checks how JSON documents become objects, both as scenes loaded over several frames and as
// templates instantiated at once. Most tests put documents into the fixture's map, which a
// registered source serves to the engine by key, then step frames until the load is done and
// inspect the tree. Probe and FastProbe carry a field of each supported kind and log their
// callbacks, which shows what was read and in what order objects woke. Other tests cover
// unloading, failed loads, cloning a live object, reading from a folder on disk and holding back
// activation.
std::vector<std::string> g_log;

// The initial values matter: a field that is missing from a document or has the wrong type keeps
// them. The Ref members are written in a document as {"ref": path}, and the member's type decides
// whether the object, its transform or its component is stored.
struct Probe : Component {
    int count = 0;
    float speed = 0;
    std::string label;
    glm::vec3 offset{0};
    std::vector<int> steps;
    bool flag = false;
    json extra;
    Ref<GameObject> target;
    std::vector<Ref<Transform>> points;
    Ref<Probe> buddy;

    void Awake() override { g_log.push_back(Name() + ".Awake"); }
    void Start() override { g_log.push_back(Name() + ".Start"); }
    void OnDestroy() override { g_log.push_back(Name() + ".OnDestroy"); }

    // Ties each document key to a member. Adding a member is not enough to make it loadable; it
    // needs a line here, and a key without one is skipped while the rest are read.
    static void Describe(FieldSet<Probe>& f) {
        f.Field("count", &Probe::count)
            .Field("speed", &Probe::speed)
            .Field("label", &Probe::label)
            .Field("offset", &Probe::offset)
            .Field("steps", &Probe::steps)
            .Field("flag", &Probe::flag)
            .Field("extra", &Probe::extra)
            .Field("target", &Probe::target)
            .Field("points", &Probe::points)
            .Field("buddy", &Probe::buddy);
    }
};
ENGINE_REGISTER_COMPONENT(Probe)

// A derived type keeps its base's fields.
struct FastProbe : Probe {
    double boost = 1;
    // Base pulls in Probe's keys; without it a FastProbe in a document would know only "boost".
    static void Describe(FieldSet<FastProbe>& f) { f.Base<Probe>().Field("boost", &FastProbe::boost); }
};
ENGINE_REGISTER_COMPONENT(FastProbe)

json Obj(const std::string& name, json extra = json::object()) {
    // Keys in extra are merged over the name, so a "name" given there would win.
    json j = {{"name", name}};
    j.update(extra);
    return j;
}
// Taking a vector makes "objects" an array even for a single entry. A bare brace list whose items
// are all string-and-value pairs would be read by the JSON library as one object instead.
json SceneDoc(std::vector<json> objects) { return json{{"objects", objects}}; }

class ScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        EventLog::Clear();
        g_log.clear();
        // The map is searched when a document is asked for, so a test can add documents after
        // SetUp. Keys carry their folder, such as "scenes/Title" or "resources/Flow". Returning
        // nullopt means this source has no such document and lets the data folder be tried.
        SceneManager::AddDocumentSource([this](const std::string& key) -> std::optional<json> {
            auto it = docs.find(key);
            if (it == docs.end()) return std::nullopt;
            return it->second;
        });
    }
    void TearDown() override { Engine::Reset(); }

    // Steps until the load is done; returns the frames it took.
    int Finish(const std::shared_ptr<AsyncOperation>& op) {
        int frames = 0;
        // The cap of 100 frames turns a load that does not finish into failed checks instead of a
        // test that hangs.
        while (!op->IsDone() && frames < 100) {
            Engine::Step(1.0f / 30);
            ++frames;
        }
        return frames;
    }
    // An event without a name field gives an empty string, so it still counts towards the size.
    std::vector<std::string> Events(const std::string& kind) {
        std::vector<std::string> out;
        for (const auto& e : EventLog::Find(kind)) out.push_back(e.fields.value("name", ""));
        return out;
    }

    std::map<std::string, json> docs;
};

TEST_F(ScenesTest, SingleLoadReplacesEverythingButSurvivors) {
    docs["scenes/Title"] = SceneDoc({Obj("Logo"), Obj("Core")});
    docs["scenes/Lobby"] = SceneDoc({Obj("Menu", {{"components", {{{"type", "Probe"}}}}})});
    EXPECT_EQ(Finish(SceneManager::LoadScene("Title")), 2) << "a load runs over frames";
    Ref<GameObject> logo(GameObject::Find("Logo"));
    GameObject* core = GameObject::Find("Core");
    core->DontDestroyOnLoad();
    Ref<GameObject> coreRef(core);
    // Made after Core became a survivor, and created under it, so the child belongs to the
    // survivors' scene as well.
    GameObject* child = GameObject::Create("Child", core);

    auto op = SceneManager::LoadScene("Lobby");
    bool completed = false;
    op->OnCompleted([&] { completed = true; });
    EXPECT_FALSE(op->IsDone());
    // One step gets the document ready but does not activate it: progress stands at 0.9 and the
    // old scene is untouched. The next step does the swap.
    Engine::Step(1.0f / 30);
    EXPECT_FALSE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_TRUE(logo) << "nothing goes before the load activates";
    Finish(op);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(op->HasError());

    EXPECT_FALSE(logo) << "references into the old scene read null";
    EXPECT_TRUE(coreRef);
    EXPECT_EQ(child->GetScene().Name(), "DontDestroyOnLoad");
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Lobby");
    EXPECT_FALSE(SceneManager::IsLoaded("Title"));
    // The scene that holds the survivors is not counted, so Lobby is the only one.
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_NE(GameObject::Find("Core/Child"), nullptr) << "survivors are still found";
    EXPECT_EQ(Events("scene_loaded"), (std::vector<std::string>{"Title", "Lobby"}));
    EXPECT_EQ(Events("scene_unloaded"), (std::vector<std::string>{"Title"}));
    // Two loads of two frames each put the second activation in frame 4.
    EXPECT_EQ(EventLog::Find("scene_loaded").back().frame, 4) << "events carry the frame";
}

TEST_F(ScenesTest, AdditiveLoadKeepsTheActiveSceneAndUnloadRemovesOne) {
    docs["scenes/00_BlankLoader"] = SceneDoc({Obj("Loader")});
    docs["scenes/01_MainCore"] = SceneDoc({Obj("MainCore")});
    Finish(SceneManager::LoadScene("00_BlankLoader"));
    Finish(SceneManager::LoadScene("01_MainCore", LoadMode::Additive));
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "00_BlankLoader");
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    EXPECT_EQ(GameObject::Find("MainCore")->GetScene().Name(), "01_MainCore");
    GameObject* made = GameObject::Create("Made");
    EXPECT_EQ(made->GetScene().Name(), "00_BlankLoader") << "new objects go into the active scene";

    Ref<GameObject> loader(GameObject::Find("Loader"));
    // This unloads the active scene while another is loaded; the remaining one takes over as
    // active.
    auto op = SceneManager::UnloadScene("00_BlankLoader");
    Finish(op);
    EXPECT_FALSE(loader);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "01_MainCore");
    // Unloading a scene that is not loaded still returns an operation, which finishes and carries
    // the error.
    auto missing = SceneManager::UnloadScene("Nope");
    Finish(missing);
    EXPECT_TRUE(missing->HasError());
}

TEST_F(ScenesTest, MissingOrBrokenSceneFailsAndKeepsTheCurrentOne) {
    docs["scenes/Title"] = SceneDoc({Obj("Logo")});
    docs["scenes/Broken"] = json{{"objects", "not an array"}};
    Finish(SceneManager::LoadScene("Title"));
    // Three ways to fail: no such document, a document whose "objects" is not an array, and a name
    // that climbs out of the scenes folder. Each must fail before the current scene is given up,
    // so Logo is looked up after every attempt.
    for (const char* name : {"Missing", "Broken", "../etc/passwd"}) {
        auto op = SceneManager::LoadScene(name);
        Finish(op);
        EXPECT_TRUE(op->HasError()) << name;
        EXPECT_FALSE(op->Error().empty());
        EXPECT_NE(GameObject::Find("Logo"), nullptr) << name << " must not unload the current scene";
    }
    EXPECT_EQ(Events("scene_unloaded").size(), 0u);
}

TEST_F(ScenesTest, WholeDocumentWakesBeforeAnyStartAndFieldsAreSetBeforeAwake) {
    json probe = {{"type", "Probe"}, {"fields", {{"count", 3}}}};
    // A2 is nested under A and B is a second root, so the expected order shows the tree being
    // walked parent first, then its children, then the next root.
    docs["scenes/S"] = SceneDoc({Obj("A", {{"components", {probe}}, {"children", {Obj("A2", {{"components", {probe}}})}}}),
                                 Obj("B", {{"components", {probe}}})});
    Finish(SceneManager::LoadScene("S"));
    // The load finishes in the frame that builds the objects. Every Awake has run by then, and the
    // Starts follow in the next frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.Awake", "A2.Awake", "B.Awake"}));
    EXPECT_EQ(GameObject::Find("A/A2")->GetComponent<Probe>()->count, 3);
    Engine::Step(1.0f / 30);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.Awake", "A2.Awake", "B.Awake", "A.Start", "A2.Start", "B.Start"}));
}

TEST_F(ScenesTest, FieldsOfEveryKindAndObjectSettingsAreRead) {
    // The same path, "Root/Other", is used for three kinds of reference: target stores the object,
    // points its transform and buddy its Probe. "Root" refers to the object that holds the
    // component itself. The whole number given for boost is converted to a double.
    json fields = {{"count", 7},
                   {"speed", 2.5},
                   {"label", "hello"},
                   {"offset", {1, 2, 3}},
                   {"steps", {4, 5}},
                   {"flag", true},
                   {"extra", {{"k", "v"}}},
                   {"target", {{"ref", "Root/Other"}}},
                   {"points", {{{"ref", "Root/Other"}}, {{"ref", "Root"}}}},
                   {"buddy", {{"ref", "Root/Other"}}},
                   {"boost", 4}};
    docs["scenes/S"] = SceneDoc({Obj("Root", {{"tag", "Player"},
                                              {"layer", "UI"},
                                              {"position", {1, 0, 0}},
                                              {"rotation", {0, 90, 0}},
                                              {"scale", {2, 2, 2}},
                                              {"components", {{{"type", "FastProbe"}, {"fields", fields}}}},
                                              {"children", {Obj("Other", {{"active", false},
                                                                          {"components", {{{"type", "Probe"}}}}})}}})});
    Finish(SceneManager::LoadScene("S"));
    // Finding the object by tag also proves that the tag was read from the document.
    GameObject* root = GameObject::FindWithTag("Player");
    ASSERT_NE(root, nullptr);
    auto* p = root->GetComponent<FastProbe>();
    ASSERT_NE(p, nullptr);
    // Other is inactive, so it is reached through its parent's transform; GameObject::Find would
    // skip it.
    GameObject* other = root->GetTransform().Find("Other")->GetGameObject();
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->label, "hello");
    EXPECT_EQ(p->offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(p->steps, (std::vector<int>{4, 5}));
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->extra["k"], "v");
    EXPECT_EQ(p->target.Get(), other);
    ASSERT_EQ(p->points.size(), 2u);
    EXPECT_EQ(p->points[1].Get(), &root->GetTransform());
    EXPECT_EQ(p->buddy.Get(), other->GetComponent<Probe>());
    EXPECT_DOUBLE_EQ(p->boost, 4.0);
    // The document gives the layer by name, "UI", which is stored as number 5.
    EXPECT_EQ(root->Layer(), 5);
    EXPECT_FALSE(other->ActiveSelf());
    // Only the Awake is withheld. Other's Probe exists already, which is why buddy could be tied
    // to it above.
    EXPECT_EQ(g_log, (std::vector<std::string>{"Root.Awake"})) << "an inactive object does not wake";
    // The stated rotation is a yaw of 90 degrees, which turns forward from +z to +x.
    EXPECT_NEAR(root->GetTransform().Forward().x, 1.0f, 1e-5f);
    EXPECT_EQ(root->GetTransform().LocalScale(), glm::vec3(2, 2, 2));
}

TEST_F(ScenesTest, BadPartsOfADocumentAreSkippedAndTheRestIsBuilt) {
    // Each fault sits beside something valid: an unknown component type, text for a whole number,
    // a key no field has, a reference to an absent object, and an entry that is not an object.
    docs["scenes/S"] = SceneDoc({Obj("Good", {{"components",
                                                {{{"type", "NoSuchType"}},
                                                 {{"type", "Probe"},
                                                  {"fields", {{"count", "three"}, {"label", "ok"}, {"nope", 1}, {"target", {{"ref", "Missing"}}}}}}}}}),
                                 json("not an object")});
    auto op = SceneManager::LoadScene("S");
    Finish(op);
    // Faults inside the list do not fail the load. Compare the test above, where "objects" itself
    // is no array and the load is refused.
    EXPECT_FALSE(op->HasError());
    auto* p = GameObject::Find("Good")->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 0) << "a wrong-typed value keeps the default";
    EXPECT_EQ(p->label, "ok");
    EXPECT_FALSE(p->target);
}

TEST_F(ScenesTest, TemplateInstancesGetTheirOwnReferencesByPath) {
    // The two references use both accepted spellings: target starts with the template's root name,
    // points leaves it out.
    docs["resources/PopUpPools/UI_Test"] = json{
        {"object", Obj("UI_Test", {{"components", {{{"type", "Probe"},
                                                   {"fields", {{"target", {{"ref", "UI_Test/Panel/Close"}}},
                                                               {"points", {{{"ref", "Panel"}}}}}}}}},
                                   {"children", {Obj("Panel", {{"children", {Obj("Close")}}})}}})}};
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->GetTransform().SetPosition({0, 10, 0});
    GameObject* a = Resources::Instantiate("PopUpPools/UI_Test", &canvas->GetTransform());
    // Two objects named UI_Test now exist. A search through the whole world could tie both probes
    // to the same Close button, so each path has to be resolved within its own instance.
    GameObject* b = Resources::Instantiate("PopUpPools/UI_Test");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->Name(), "UI_Test");
    EXPECT_EQ(a->GetTransform().Parent(), &canvas->GetTransform());
    // The template states no position, so its local pose is the origin and the world position is
    // the canvas's own (0, 10, 0).
    EXPECT_EQ(a->GetTransform().Position(), glm::vec3(0, 10, 0)) << "template pose is local to the parent";
    EXPECT_EQ(a->GetComponent<Probe>()->target.Get(), a->GetTransform().Find("Panel/Close")->GetGameObject());
    EXPECT_EQ(b->GetComponent<Probe>()->target.Get(), b->GetTransform().Find("Panel/Close")->GetGameObject());
    EXPECT_EQ(a->GetComponent<Probe>()->points[0].Get(), a->GetTransform().Find("Panel"))
        << "a path may leave out the template's root";
    // A template that cannot be found gives null, with no half-built object to clean up.
    EXPECT_EQ(Resources::Instantiate("PopUpPools/Nope"), nullptr);
    EXPECT_EQ(Resources::Instantiate("../../secret"), nullptr);
}

TEST_F(ScenesTest, PlacedTemplatesTakeOnlyWhatThePlacementStates) {
    // A person whose probe points at its own head; a guard is a person with other values.
    docs["resources/Actors/Person"] = json{
        {"object", Obj("Person", {{"tag", "Target"},
                                  {"position", {1, 2, 3}},
                                  {"components", {{{"type", "Probe"},
                                                   {"fields", {{"count", 1}, {"label", "person"},
                                                               {"target", {{"ref", "Person/Head"}}},
                                                               {"buddy", {{"ref", "Manager"}}}}}}}},
                                  {"children", {Obj("Head")}}})}};
    // Guard has no components of its own. It is a placement of Person with another name and a
    // Probe count of 3, so placing a Guard goes through two templates. Values in "fields" are
    // grouped by component type.
    docs["resources/Actors/Guard"] = json{
        {"object", {{"template", "Actors/Person"}, {"name", "Guard"}, {"fields", {{"Probe", {{"count", 3}}}}}}}};
    // The placements differ in what they state: new values and a new pose, an added component and
    // child on an inactive object, a template that does not exist, and values for a component type
    // that does not exist. Manager is there for the template's buddy reference to find.
    docs["scenes/S"] = SceneDoc(
        {Obj("Manager", {{"components", {{{"type", "Probe"}}}}}),
         Obj("Actors",
             {{"children",
               {{{"template", "Actors/Person"}, {"name", "Person_02"}, {"position", {5, 0, 6}},
                 {"rotation", {0, 90, 0}}, {"fields", {{"Probe", {{"label", "second"}, {"steps", {4, 5}}}}}}},
                {{"template", "Actors/Guard"},
                 {"name", "Guard_01"},
                 {"active", false},
                 {"components", {{{"type", "FastProbe"}, {"fields", {{"target", {{"ref", "Actors/Person_02"}}}}}}}},
                 {"children", {Obj("Hat")}}},
                {{"template", "Actors/Nope"}, {"name", "Ghost"}},
                {{"template", "Actors/Person"}, {"fields", {{"NoSuchType", {{"x", 1}}}}}}}}})});
    Finish(SceneManager::LoadScene("S"));

    GameObject* second = GameObject::Find("Actors/Person_02");
    ASSERT_NE(second, nullptr) << "the placement's name replaces the template's";
    EXPECT_EQ(second->Tag(), "Target");
    EXPECT_EQ(second->GetTransform().LocalPosition(), glm::vec3(5, 0, 6));
    EXPECT_NEAR(second->GetTransform().LocalEulerAngles().y, 90.0f, 1e-4f);
    auto* p = second->GetComponent<Probe>();
    // The placement gives only label and steps, so count is still the 1 from the template.
    EXPECT_EQ(p->count, 1);
    EXPECT_EQ(p->label, "second");
    EXPECT_EQ(p->steps, (std::vector<int>{4, 5}));
    // The template wrote this path as "Person/Head", yet the instance is called Person_02. The
    // path follows the template's own root name and not the new one.
    EXPECT_EQ(p->target.Get(), second->GetTransform().Find("Head")->GetGameObject())
        << "a template's paths stay its own under another name";
    EXPECT_EQ(p->buddy.Get(), GameObject::Find("Manager")->GetComponent<Probe>()) << "other paths are the scene's";

    // Guard_01 is placed inactive, so the lookup goes through the parent's transform, which sees
    // inactive children.
    engine::Transform* guardAt = GameObject::Find("Actors")->GetTransform().Find("Guard_01");
    ASSERT_NE(guardAt, nullptr) << "a template may place another";
    GameObject* guard = guardAt->GetGameObject();
    EXPECT_FALSE(guard->ActiveSelf());
    // Neither the placement nor the Guard template gives a position, so Person's (1, 2, 3) comes
    // through both levels.
    EXPECT_EQ(guard->GetTransform().LocalPosition(), glm::vec3(1, 2, 3)) << "the pose the template has";
    // A FastProbe is also a Probe, so the lookup by base finds both. The template's comes first,
    // which is why GetComponent<Probe> below returns the one with count 3 and the label "person".
    ASSERT_EQ(guard->GetComponents<Probe>().size(), 2u) << "added components follow the template's";
    EXPECT_EQ(guard->GetComponent<Probe>()->count, 3);
    EXPECT_EQ(guard->GetComponent<Probe>()->label, "person");
    // This reference was written in the scene's placement, so it is looked up in the scene and not
    // among the template's objects.
    EXPECT_EQ(guard->GetComponent<FastProbe>()->target.Get(), second);
    EXPECT_NE(guard->GetTransform().Find("Head"), nullptr);
    EXPECT_NE(guard->GetTransform().Find("Hat"), nullptr);

    EXPECT_EQ(GameObject::Find("Actors/Ghost"), nullptr) << "a missing template builds nothing";
    EXPECT_NE(GameObject::Find("Actors/Person"), nullptr) << "an unknown type in the values skips only those";
}

TEST_F(ScenesTest, AValueThePlacementReplacesIsNeverReadFromTheTemplate) {
    // The template points at an object this scene lacks; the placement states another value.
    docs["resources/Flow"] = json{{"object", Obj("Flow", {{"components", {{{"type", "Probe"},
        {"fields", {{"buddy", {{"ref", "Actors/Boss"}}}, {"label", "kept"}}}}}}})}};
    // A null states a value too: it replaces the template's reference with an empty one.
    docs["scenes/S"] = SceneDoc({{{"template", "Flow"}, {"fields", {{"Probe", {{"buddy", nullptr}}}}}}});
    // An empty buddy alone would prove little, as a failed lookup leaves it empty as well. The
    // captured error output shows whether the replaced path was tried, because a lookup that fails
    // would name it.
    testing::internal::CaptureStderr();
    Finish(SceneManager::LoadScene("S"));
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(warnings.find("Actors/Boss"), std::string::npos) << warnings;
    auto* p = GameObject::Find("Flow")->GetComponent<Probe>();
    EXPECT_FALSE(p->buddy);
    EXPECT_EQ(p->label, "kept") << "the values the placement leaves alone are the template's";
}

TEST_F(ScenesTest, ATemplatePlacingItselfIsRefusedAndTheSceneStillLoads) {
    // Expanding this template would lead back to itself without end, so the placement has to be
    // refused.
    docs["resources/Loop"] = json{{"object", {{"template", "Loop"}, {"name", "Loop"}}}};
    // Ordinary objects on both sides of the refused entry show that the build goes on past it.
    docs["scenes/S"] = SceneDoc({Obj("Before"), {{"template", "Loop"}}, Obj("After")});
    auto op = SceneManager::LoadScene("S");
    Finish(op);
    EXPECT_FALSE(op->HasError());
    EXPECT_EQ(GameObject::Find("Loop"), nullptr);
    EXPECT_NE(GameObject::Find("After"), nullptr);
}

TEST_F(ScenesTest, CloningKeepsFieldsAndPointsInnerReferencesIntoTheCopy) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* orig = GameObject::Create("Orig");
    GameObject* inner = GameObject::Create("Inner", orig);
    auto* p = orig->AddComponent<Probe>();
    p->count = 9;
    // One reference points inside the object being cloned and one outside it. The first must move
    // to the copy's own child, while the second must keep pointing at the same outside object.
    p->target = inner;
    p->points = {&outside->GetTransform()};
    orig->GetTransform().SetLocalEulerAngles({0, 45, 0});

    // This overload copies a live object instead of a named template.
    GameObject* copy = Resources::Instantiate(orig);
    ASSERT_NE(copy, nullptr);
    auto* cp = copy->GetComponent<Probe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->count, 9);
    EXPECT_EQ(cp->target.Get(), copy->GetTransform().Find("Inner")->GetGameObject());
    EXPECT_NE(cp->target.Get(), inner);
    EXPECT_EQ(cp->points[0].Get(), &outside->GetTransform());
    EXPECT_NEAR(copy->GetTransform().LocalEulerAngles().y, 45.0f, 1e-4f);
}

TEST_F(ScenesTest, ScenesAndTemplatesAreReadFromTheDataFolder) {
    namespace fs = std::filesystem;
    const fs::path root = testsupport::FreshTestFolder("kestrane_scenes_");
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "resources" / "PopUpPools");
    // Each stream is a temporary that is closed at the end of its statement, so the files are
    // complete on disk before a load opens them.
    std::ofstream(root / "scenes" / "00_BlankLoader.json") << R"({"name":"00_BlankLoader","objects":[{"name":"Boot"}]})";
    std::ofstream(root / "resources" / "PopUpPools" / "UI_MainMenu.json") << R"({"object":{"name":"UI_MainMenu"}})";
    std::ofstream(root / "scenes" / "Bad.json") << "{ not json";
    // The data root is shared by the whole process, so the old value is kept and put back at the
    // end. The checks in between are EXPECTs, which carry on after a failure, so a failed check
    // still reaches the restore.
    const std::string oldRoot = Paths::DataRoot();
    Paths::SetDataRoot(root.string());

    // The fixture's map has no document for this key yet, so the load falls through to the folder.
    Finish(SceneManager::LoadScene("00_BlankLoader"));
    EXPECT_NE(GameObject::Find("Boot"), nullptr);
    EXPECT_NE(Resources::Instantiate("PopUpPools/UI_MainMenu"), nullptr);
    auto bad = SceneManager::LoadScene("Bad");
    Finish(bad);
    EXPECT_TRUE(bad->HasError());
    EXPECT_NE(bad->Error().find("not valid JSON"), std::string::npos);

    // A registered source wins over the folder.
    docs["scenes/00_BlankLoader"] = SceneDoc({Obj("FromBundle")});
    // Same scene name as before, but now the map has a document for it. Finding FromBundle and no
    // Boot shows that the file was not used and that the earlier load was replaced.
    Finish(SceneManager::LoadScene("00_BlankLoader"));
    EXPECT_NE(GameObject::Find("FromBundle"), nullptr);
    EXPECT_EQ(GameObject::Find("Boot"), nullptr);

    Paths::SetDataRoot(oldRoot);
    testsupport::RemoveTestFolder(root);
}

TEST_F(ScenesTest, ActivationCanBeHeldBack) {
    docs["scenes/A"] = SceneDoc({Obj("a")});
    docs["scenes/B"] = SceneDoc({Obj("b")});
    Finish(SceneManager::LoadScene("A"));
    auto op = SceneManager::LoadScene("B");
    // Set before the first step, so the load cannot activate early. Five frames are more than the
    // two a load normally takes, and the old scene must still be there after them.
    op->SetAllowSceneActivation(false);
    Engine::StepFrames(5, 1.0f / 30);
    EXPECT_FALSE(op->IsDone());
    EXPECT_NE(GameObject::Find("a"), nullptr);
    // Releasing the hold does not swap the scenes by itself; further steps are needed to finish
    // the load.
    op->SetAllowSceneActivation(true);
    Finish(op);
    EXPECT_NE(GameObject::Find("b"), nullptr);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}
}  // namespace

// The fixture sits in the unnamed namespace above, whose names stay visible for the rest of the
// file.
TEST_F(ScenesTest, AnUnloadedSceneIsRefusedAsTheActiveOneAndTheActiveSceneStays) {
    docs["scenes/Title"] = SceneDoc({Obj("Logo")});
    Finish(SceneManager::LoadScene("Title"));
    std::string error;
    // No loaded scene has this id. The message must name the refused id and the scene that stays
    // active.
    EXPECT_FALSE(SceneManager::SetActiveScene(Scene(9999), &error));
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Title");
    EXPECT_NE(error.find("9999"), std::string::npos) << error;
    EXPECT_NE(error.find("stays 'Title'"), std::string::npos) << error;
}
