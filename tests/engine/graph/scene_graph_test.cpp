// Scene graphs as a scene uses them: built from a template document, events triggered by name, their
// steps calling registered operations with typed arguments, variables, waits on the game clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/graph/GraphOperations.h"
#include "engine/graph/SceneGraph.h"
#include "engine/log/EventLog.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// A game type with a few public operations for graphs.
class Door : public Component {
public:
    // The tests compare this record to see what ran and in what order. IsOpen and Frame add
    // nothing to it; their results are seen only through the variables that store them.
    std::vector<std::string> calls;
    bool open = false;

    void Open() {
        open = true;
        calls.push_back("Open");
    }
    // Seconds are recorded in whole tenths, which keeps the expected text free of float printing:
    // 2.5 becomes "Lock 25".
    void Lock(double seconds) { calls.push_back("Lock " + std::to_string(static_cast<int>(seconds * 10))); }
    bool IsOpen() const { return open; }
    // Returns a component pointer, which a graph variable stores as the object that carries it.
    Transform* Frame() { return &GetTransform(); }
    void Knock(int times) { calls.push_back("Knock " + std::to_string(times)); }
    void Say(const std::string& text) { calls.push_back("Say " + text); }
    // Both pointers are dereferenced unchecked, so this relies on the call being refused when an
    // argument does not resolve to the wanted component. Only the y of the point is recorded.
    void Bump(Door* other, Transform* at, glm::vec3 point) {
        calls.push_back("Bump " + other->GetGameObject()->Name() + " " + at->GetGameObject()->Name() + " " +
                        std::to_string(static_cast<int>(point.y)));
    }
};

}  // namespace

// Registers the type under the name that the test documents use. The operations that follow are
// listed by SignaturesOf in this order, so moving a line changes the expected list below. Knock is
// registered twice on purpose of its arguments: the member takes a count, the lambda takes none,
// and the argument list of a call picks between them.
ENGINE_REGISTER_COMPONENT(Door)
ENGINE_GRAPH_OPERATION(Door, "Open", &Door::Open)
ENGINE_GRAPH_OPERATION(Door, "Lock", &Door::Lock)
ENGINE_GRAPH_OPERATION(Door, "IsOpen", &Door::IsOpen)
ENGINE_GRAPH_OPERATION(Door, "Knock", &Door::Knock)
ENGINE_GRAPH_OPERATION(Door, "Knock", [](Door& d) { d.calls.push_back("Knock once"); })
ENGINE_GRAPH_OPERATION(Door, "Say", &Door::Say)
ENGINE_GRAPH_OPERATION(Door, "Bump", &Door::Bump)
ENGINE_GRAPH_OPERATION(Door, "Frame", &Door::Frame)

namespace {

// Builds a fresh scene for each test. SetUp only clears state; root, a and b are filled by Build,
// which a test must call before using them.
class SceneGraphTest : public ::testing::Test {
protected:
    // The engine and the event log are shared by the whole process. Two tests call this again
    // inside a loop to give each row an empty scene, so it must stay repeatable.
    void SetUp() override {
        Engine::Reset();
        EventLog::Clear();
    }
    void TearDown() override {
        // Also covers a test that leaves through a failed ASSERT while its log file is still open.
        EventLog::CloseFile();
        Engine::Reset();
    }

    // A root with a graph and two doors below it; the graph's steps come from the test.
    SceneGraph* Build(const nlohmann::json& graph) {
        // The names matter: steps refer to objects by path, such as Flow/DoorA. Plain is given no
        // component here, so it serves as the object that has neither a door nor a graph.
        nlohmann::json doc = {{"object",
                               {{"name", "Flow"},
                                {"components", {{{"type", "SceneGraph"}, {"fields", {{"graph", graph}}}}}},
                                {"children",
                                 {{{"name", "DoorA"}, {"components", {{{"type", "Door"}}}}},
                                  {{"name", "DoorB"}, {"components", {{{"type", "Door"}}}}},
                                  {{"name", "Plain"}}}}}}};
        root = Resources::InstantiateDocument(doc);
        a = root->GetTransform().Find("DoorA")->GetGameObject()->GetComponent<Door>();
        b = root->GetTransform().Find("DoorB")->GetGameObject()->GetComponent<Door>();
        Engine::Step(1.0f / 30);
        return root->GetComponent<SceneGraph>();
    }

    // Plain pointers to objects that live in the engine; each Build overwrites them.
    GameObject* root = nullptr;
    Door* a = nullptr;
    Door* b = nullptr;
};

// Needs no scene, since registration happens before any test runs. The signatures show graph
// types, not C++ ones: double reads as float, and Door* and Transform* both read as object.
TEST(GraphSurface, ATypeListsWhatItRegisteredInOrder) {
    EXPECT_EQ(GraphOperations::SignaturesOf("Door"),
              (std::vector<std::string>{"Door.Open()", "Door.Lock(float)", "Door.IsOpen()", "Door.Knock(int)",
                                        "Door.Knock()", "Door.Say(string)", "Door.Bump(object, object, vector3)",
                                        "Door.Frame()"}));
    EXPECT_TRUE(GraphOperations::SignaturesOf("NoSuchType").empty());
}

TEST_F(SceneGraphTest, EventCallsRegisteredOperationsWithTypedArguments) {
    // The steps mix the ways to name things: an operation with or without its type, a target by
    // path or by object variable, and arguments as literals, variables or the graph's own object.
    // A three-number list becomes the vector argument.
    SceneGraph* g = Build({{"variables", {{"delay", {{"type", "float"}, {"value", 2.5}}}, {"other", {{"type", "object"}, {"value", {{"ref", "Flow/DoorB"}}}}}}},
                           {"events",
                            {{"Go",
                              {{{"call", "Door.Open"}, {"on", {{"ref", "Flow/DoorA"}}}},
                               {{"call", "Lock"}, {"on", {{"ref", "Flow/DoorA"}}}, {"args", {{{"var", "delay"}}}}},
                               {{"call", "Lock"}, {"on", {{"var", "other"}}}, {"args", {3}}},  // a whole number for a float
                               {{"call", "Knock"}, {"on", {{"var", "other"}}}},                // overloads by argument list
                               {{"call", "Knock"}, {"on", {{"var", "other"}}}, {"args", {4}}},
                               {{"call", "Bump"}, {"on", {{"ref", "Flow/DoorA"}}},
                                {"args", {{{"var", "other"}}, {{"self", true}}, {0, 7, 0}}}}}}}}});
    ASSERT_TRUE(g->Trigger("Go"));
    // The variable delay holds 2.5, hence 25 tenths. Bump got DoorB from the variable other, Flow
    // from self, and 7 from the middle of the list.
    EXPECT_EQ(a->calls, (std::vector<std::string>{"Open", "Lock 25", "Bump DoorB Flow 7"}));
    EXPECT_EQ(b->calls, (std::vector<std::string>{"Lock 30", "Knock once", "Knock 4"}));

    const auto events = EventLog::Find("graph_event");
    // One record for the trigger, however many steps the event has.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].fields["object"], "Flow");
    EXPECT_EQ(events[0].fields["name"], "Go");
    EXPECT_TRUE(events[0].line.empty()) << "quiet: no line for the player";

    // A copy of the object calls into its own doors.
    GameObject* copy = Resources::Instantiate(root);
    copy->GetComponent<SceneGraph>()->Trigger("Go");
    Door* copyA = copy->GetTransform().Find("DoorA")->GetGameObject()->GetComponent<Door>();
    // Had the copy kept references to the first object's doors, a would now hold six calls and
    // copyA none.
    EXPECT_EQ(copyA->calls.size(), 3u);
    EXPECT_EQ(a->calls.size(), 3u);
}

// A refusal says which object refused what, and what happens instead.
TEST_F(SceneGraphTest, RefusalsNameTheObjectTheRefusalAndTheConsequence) {
    // Each row performs one refused call and lists fragments that the message must contain, which
    // leaves the rest of the wording free.
    struct Row {
        const char* name;
        std::function<bool(SceneGraph*, std::string*)> call;
        std::vector<std::string> says;
    };
    const std::vector<Row> rows = {
        {"unknown event", [](SceneGraph* g, std::string* e) { return g->Trigger("Nope", e); },
         {"'Flow'", "'Nope'", "nothing happens"}},
        {"inactive graph",
         [](SceneGraph* g, std::string* e) {
             // The event Go exists in this graph, so being disabled is the only reason left to
             // refuse it.
             g->SetEnabled(false);
             return g->Trigger("Go", e);
         },
         {"'Flow'", "'Go'", "not active", "nothing happens"}},
        {"variable of another type",
         [](SceneGraph* g, std::string* e) { return g->SetVariable("count", GraphValue(std::string("x")), e); },
         {"'Flow'", "'count'", "keeps its value"}},
        {"no graph on the object",
         [](SceneGraph* g, std::string* e) {
             // Goes through the object instead of a graph, since Plain has no graph to call.
             return Graphs::SetVariable(g->GetTransform().Find("Plain")->GetGameObject(), "count", GraphValue(1.0), e);
         },
         {"'Plain'", "'count'", "nothing is set"}},
        {"no object", [](SceneGraph*, std::string* e) { return Graphs::TriggerEvent(nullptr, "Go", e); },
         {"'Go'", "nothing happens"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts each row from an empty scene, so the row that disables its graph cannot affect
        // the next.
        SetUp();
        // Go has no steps: it can be triggered, but a successful trigger would change nothing.
        SceneGraph* g = Build({{"variables", {{"count", {{"type", "int"}, {"value", 1}}}}},
                               {"events", {{"Go", nlohmann::json::array()}}}});
        std::string error;
        EXPECT_FALSE(row.call(g, &error));
        for (const std::string& part : row.says) EXPECT_NE(error.find(part), std::string::npos) << error;
    }
}

TEST_F(SceneGraphTest, RefusedCallsDoNothingAndTheEventGoesOn) {
    struct Case {
        const char* what;
        nlohmann::json step;
    };
    // Conversion works in one direction only: a whole number may stand in for a float, but 2.5 is
    // refused for an int and not cut to 2. An unset variable is refused as well, not passed on as
    // empty text.
    const std::vector<Case> cases = {
        {"text for a float", {{"call", "Lock"}, {"on", {{"ref", "Flow/DoorA"}}}, {"args", {"soon"}}}},
        {"float for a whole number", {{"call", "Knock"}, {"on", {{"ref", "Flow/DoorA"}}}, {"args", {2.5}}}},
        {"too many arguments", {{"call", "Open"}, {"on", {{"ref", "Flow/DoorA"}}}, {"args", {1}}}},
        {"unknown operation", {{"call", "Smash"}, {"on", {{"ref", "Flow/DoorA"}}}}},
        {"object without the type", {{"call", "Door.Open"}, {"on", {{"ref", "Flow/Plain"}}}}},
        {"object argument without the component",
         {{"call", "Bump"}, {"on", {{"ref", "Flow/DoorA"}}}, {"args", {{{"ref", "Flow/Plain"}}, {{"self", true}}, {0, 1, 0}}}}},
        {"missing object", {{"call", "Open"}, {"on", {{"ref", "Flow/Nobody"}}}}},
        {"unset variable", {{"call", "Say"}, {"on", {{"ref", "Flow/DoorA"}}}, {"args", {{{"var", "nothing"}}}}}},
    };
    for (const Case& c : cases) {
        SetUp();
        SceneGraph* g = Build({{"events", {{"Go", {c.step, {{"call", "Say"}, {"on", {{"ref", "Flow/DoorA"}}}, {"args", {"after"}}}}}}}});
        // True means that the event was found and run, not that each of its steps succeeded.
        EXPECT_TRUE(g->Trigger("Go")) << c.what;
        // The exact list proves two things: the refused step left no trace, and the step after it
        // still ran.
        EXPECT_EQ(a->calls, (std::vector<std::string>{"Say after"})) << c.what;
    }
    std::string error;
    // The same check applies to a direct call without a graph, and the message gives the signature
    // that was expected.
    EXPECT_FALSE(GraphOperations::Call(a->GetGameObject(), "Lock", {GraphValue("x")}, nullptr, &error));
    EXPECT_NE(error.find("Door.Lock(float)"), std::string::npos) << error;
}

TEST_F(SceneGraphTest, VariablesAreTypedAndObjectsAreWeak) {
    // speed and target are declared with a type but no value. isOpen and frame are not declared at
    // all: storing a result creates them.
    SceneGraph* g = Build({{"variables",
                            {{"count", {{"type", "int"}, {"value", 1}}},
                             {"speed", {{"type", "float"}}},
                             {"target", {{"type", "object"}}}}},
                           {"events",
                            {{"Check",
                              {{{"call", "IsOpen"}, {"on", {{"var", "target"}}}, {"store", "isOpen"}},
                               {{"call", "Frame"}, {"on", {{"var", "target"}}}, {"store", "frame"}},
                               {{"if", "isOpen"},
                                {"then", {{{"call", "Say"}, {"on", {{"var", "target"}}}, {"args", {"open"}}}}},
                                {"else", {{{"set", "count"}, {"value", 5}}, {{"call", "Open"}, {"on", {{"var", "target"}}}}}}}}}}}});
    EXPECT_EQ(g->GetVariable("count").AsInt(), 1);
    EXPECT_TRUE(g->SetVariable("speed", 2));  // a whole number into a float
    EXPECT_DOUBLE_EQ(g->GetVariable("speed").AsFloat(), 2.0);
    EXPECT_FALSE(g->SetVariable("speed", "fast"));
    EXPECT_FALSE(g->SetVariable("count", 1.5));
    EXPECT_EQ(g->GetVariable("count").AsInt(), 1) << "a refused value loses nothing";
    EXPECT_TRUE(g->GetVariable("missing").IsNone());

    ASSERT_TRUE(Graphs::SetVariable(root, "target", a->GetGameObject()));
    // First run: IsOpen stores false, so the else branch sets count to 5 and calls Open. The
    // second run stores true and takes the then branch, which says "open".
    g->Trigger("Check");  // closed: the else branch opens it
    g->Trigger("Check");  // open now
    EXPECT_EQ(a->calls, (std::vector<std::string>{"Open", "Say open"}));
    EXPECT_EQ(g->GetVariable("count").AsInt(), 5);
    EXPECT_TRUE(g->GetVariable("isOpen").AsBool());
    EXPECT_EQ(g->GetVariable("frame").AsObject(), a->GetGameObject()) << "a transform is stored as its object";

    // From here on a must not be used. The variable target still named this door, yet after a
    // frame it reads null without anyone clearing it.
    GameObject::Destroy(a->GetGameObject());
    Engine::Step(1.0f / 30);
    EXPECT_EQ(g->GetVariable("target").AsObject(), nullptr);
    EXPECT_TRUE(g->Trigger("Check")) << "a destroyed target is refused, not called";
}

TEST_F(SceneGraphTest, WaitsCountGameTimeAndEndWithTheGraph) {
    SceneGraph* g = Build({{"events",
                            {{"Later",
                              {{{"call", "Say"}, {"on", {{"ref", "Flow/DoorA"}}}, {"args", {"now"}}},
                               {{"wait", 1.0}},
                               {{"call", "Open"}, {"on", {{"ref", "Flow/DoorA"}}}},
                               {{"trigger", "Again"}}}},
                             {"Again", {{{"call", "Say"}, {"on", {{"ref", "Flow/DoorA"}}}, {"args", {"again"}}}}},
                             {"Loop", {{{"trigger", "Loop"}}}}}}});
    // Steps up to the wait run before Trigger returns, so "Say now" is already recorded; the rest
    // is held as one waiting run.
    g->Trigger("Later");
    EXPECT_EQ(a->calls, (std::vector<std::string>{"Say now"}));
    EXPECT_EQ(g->WaitingRuns(), 1);

    // Three seconds of frames at scale 0 must not count toward the wait of one second.
    Time::SetTimeScale(0.0f);
    Engine::RunFor(3.0);
    EXPECT_EQ(a->calls.size(), 1u) << "no game time passes at time scale 0";
    Time::SetTimeScale(1.0f);
    Engine::RunFor(0.5);
    EXPECT_EQ(a->calls.size(), 1u);
    // 0.5 and 0.6 add up to 1.1, past the wait of 1.0, which neither reaches alone. The trigger
    // step then runs Again within the same run.
    Engine::RunFor(0.6);
    EXPECT_EQ(a->calls, (std::vector<std::string>{"Say now", "Open", "Say again"}));
    EXPECT_EQ(g->WaitingRuns(), 0);

    // Disabled while waiting: the rest never runs; a disabled graph takes no events.
    g->Trigger("Later");
    g->SetEnabled(false);
    Engine::RunFor(2.0);
    // Three calls from the first run plus the new "Say now"; Open and "Say again" are missing
    // although two seconds have passed.
    EXPECT_EQ(a->calls.size(), 4u);
    EXPECT_FALSE(g->Trigger("Later"));
    // Needed for the next check: a disabled graph would refuse Loop before it could trigger
    // itself.
    g->SetEnabled(true);

    // An event that triggers itself is cut off, not a crash.
    EXPECT_TRUE(g->Trigger("Loop"));
    EXPECT_FALSE(g->Trigger("Nothing"));
    EXPECT_FALSE(Graphs::TriggerEvent(nullptr, "Later"));
}

// An event raised on an object reaches every graph on it, however many it carries, and none on an
// object without one.
TEST_F(SceneGraphTest, AnEventRaisedOnAnObjectReachesEachOfItsGraphs) {
    SceneGraph* g = Build({{"events", {{"Go", {{{"call", "Door.Open"}, {"on", {{"ref", "Flow/DoorA"}}}}}}}}});
    ASSERT_NE(g, nullptr);
    GameObject* plain = root->GetTransform().Find("Plain")->GetGameObject();
    // Plain carries no graph, so there is nothing to take the event and the result is false.
    EXPECT_FALSE(Graphs::TriggerEvent(plain, "Go"));
    EXPECT_TRUE(Graphs::TriggerEvent(root, "Go"));
    EXPECT_EQ(a->calls.size(), 1u);
    EXPECT_FALSE(Graphs::TriggerEvent(root, "Unknown"));
    // A second graph beside the first, with an event of its own and the same one.
    root->AddComponent<SceneGraph>()->SetContent(
        {{"events", {{"Go", {{{"call", "Door.Knock"}, {"on", {{"ref", "Flow/DoorB"}}}}}},
                     {"Own", {{{"call", "Door.Knock"}, {"on", {{"ref", "Flow/DoorB"}}}}}}}}});
    // Both graphs now answer Go: a goes from one call to two through the first, and b from none to
    // one through the second.
    EXPECT_TRUE(Graphs::TriggerEvent(root, "Go"));
    EXPECT_EQ(a->calls.size(), 2u);
    EXPECT_EQ(b->calls.size(), 1u);
    // One graph that knows the event is enough for true. Only the second has Own, so b rises to
    // two and a stays at two.
    EXPECT_TRUE(Graphs::TriggerEvent(root, "Own"));
    EXPECT_EQ(a->calls.size(), 2u);
    EXPECT_EQ(b->calls.size(), 2u);
}

TEST_F(SceneGraphTest, TheEventsLogKeepsTheEventsName) {
    // The process id keeps test runs that happen side by side from writing to the same file.
    const std::string path = ::testing::TempDir() + "kestrane_graph_events_" + std::to_string(::getpid()) + ".jsonl";
    ASSERT_TRUE(EventLog::OpenFile(path));
    SceneGraph* g = Build({{"events", {{"Go", nlohmann::json::array()}}}});
    ASSERT_TRUE(g->Trigger("Go"));
    // Closed before reading, so that the lines are in the file and not still in a buffer.
    EventLog::CloseFile();
    std::ifstream in(path);
    std::string line, found;
    while (std::getline(in, line))
        if (line.find("graph_event") != std::string::npos) found = line;
    // Removed before the checks, so a failing one leaves no file behind.
    std::remove(path.c_str());
    // With exceptions turned off, an empty or broken line gives a discarded value, which the next
    // check reports instead of a throw.
    const auto j = nlohmann::json::parse(found, nullptr, false);
    ASSERT_TRUE(j.is_object()) << found;
    // The kind of record and the name of the triggered event sit under separate keys, so neither
    // overwrites the other.
    EXPECT_EQ(j.value("event", ""), "graph_event");
    EXPECT_EQ(j.value("name", ""), "Go");
    EXPECT_EQ(j.value("object", ""), "Flow");
}

}  // namespace
