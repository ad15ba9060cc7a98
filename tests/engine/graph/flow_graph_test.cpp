// Flow graphs run by their controller frame by frame: a state machine that switches on events and
// conditions, a behaviour tree over the blackboard, tasks registered by name with typed parameters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/graph/FlowGraph.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"

using namespace engine;

namespace {

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Writes its text parameter; Running for as many ticks as "frames" asks.
const bool kNote = FlowTasks::RegisterAction(
    "NoteAction", {{"text", GraphType::String}, {"frames", GraphType::Int}}, "writes a note",
    [](TaskContext& c) {
        const GraphValue text = c.Param("text");
        Journal().push_back(text.IsNone() ? "(unset)" : text.AsString());
        const int64_t frames = c.Param("frames").AsInt();
        if (frames <= 0) return TaskStatus::Success;
        c.Graph().SetVariable("frames", frames - 1);
        return TaskStatus::Running;
    });
const bool kFlag = FlowTasks::RegisterCondition("FlagCondition", {{"flag", GraphType::Bool}}, "is the flag up?",
                                                [](TaskContext& c) { return c.Param("flag").AsBool(); });

class FlowGraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Journal().clear();
    }
    void TearDown() override { Engine::Reset(); }

    FlowGraphController* Build(const nlohmann::json& graph) {
        GameObject* go = Resources::InstantiateDocument(
            {{"object", {{"name", "Guard"}, {"components", {{{"type", "FlowGraphController"}, {"fields", {{"graph", graph}}}}}}}}});
        return go->GetComponent<FlowGraphController>();
    }
    static void Step(int frames = 1) { Engine::StepFrames(frames); }
};

TEST_F(FlowGraphTest, StateMachineSwitchesOnEventsConditionsAndFinishedActions) {
    ASSERT_TRUE(kNote && kFlag);
    FlowGraphController* fsm = Build(
        {{"blackboard", {{"alarm", {{"type", "bool"}, {"value", false}}}, {"word", {{"type", "string"}, {"value", "hello"}}}}},
         {"fsm",
          {{"start", "Idle"},
           {"states",
            {{"Idle",
              {{"actions", {{{"action", "NoteAction"}, {"params", {{"text", "idle"}}}}}},
               {"transitions",
                {{{"event", "OnHit"}, {"to", "Hurt"}},
                 {{"condition", "FlagCondition"}, {"params", {{"flag", {{"var", "alarm"}}}}}, {"to", "Alarm"}}}}}},
             {"Hurt",
              {{"actions", {{{"action", "NoteAction"}, {"params", {{"text", {{"var", "word"}}}}}}}},
               {"transitions", {{{"to", "Idle"}}}}}},
             {"Alarm", {{"actions", {{{"action", "NoteAction"}}}}}}}}}}});
    fsm->SendEvent("OnHit");  // before its first frame: it starts, then takes the event
    EXPECT_EQ(fsm->CurrentState(), "Hurt");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"idle", "hello"}));

    Step();  // Hurt's action has ended: back to Idle
    EXPECT_EQ(fsm->CurrentState(), "Idle");
    fsm->SendEvent("Unknown");
    Step(3);
    EXPECT_EQ(fsm->CurrentState(), "Idle");

    fsm->SetVariable("alarm", true);
    Step();
    EXPECT_EQ(fsm->CurrentState(), "Alarm");
    EXPECT_EQ(Journal().back(), "(unset)") << "an unset parameter reads empty";
    fsm->SendEvent("OnHit");
    EXPECT_EQ(fsm->CurrentState(), "Alarm") << "no transition on that event here";

    // Disabled it ignores events; enabled again it starts over.
    fsm->SetEnabled(false);
    fsm->SendEvent("OnHit");
    EXPECT_FALSE(fsm->IsRunning());
    fsm->SetEnabled(true);
    Step();
    EXPECT_EQ(fsm->CurrentState(), "Idle");
}

TEST_F(FlowGraphTest, TreeRunsItsSequenceOverFramesAndSeesEvents) {
    FlowGraphController* bt = Build(
        {{"blackboard", {{"frames", {{"type", "int"}, {"value", 2}}}, {"flag", {{"type", "bool"}, {"value", false}}}}},
         {"repeat", true},
         {"bt",
          {{"sequence",
            {{{"condition", "FlagCondition"}, {"params", {{"flag", {{"var", "flag"}}}}}, {"not", true}},
             {{"selector",
               {{{"event", "OnHit"}},
                {{"action", "NoteAction"}, {"params", {{"text", "long"}, {"frames", {{"var", "frames"}}}}}}}}},
             {{"action", "NoteAction"}, {"params", {{"text", "done"}}}},
             {{"action", "MissingAction"}}}}}}});
    Step();  // the long action starts and keeps running
    Step();
    Step();  // ends: "done", then the unknown task fails the sequence
    EXPECT_EQ(Journal(), (std::vector<std::string>{"long", "long", "long", "done"}));

    Journal().clear();
    bt->SendEvent("OnHit");
    Step();  // the event stands in for the long action
    EXPECT_EQ(Journal(), (std::vector<std::string>{"done"}));

    Journal().clear();
    bt->SetVariable("flag", true);
    Step(3);
    EXPECT_TRUE(Journal().empty()) << "the negated condition stops the sequence";
    EXPECT_TRUE(bt->IsRunning()) << "a repeating tree keeps running";
}

}  // namespace
