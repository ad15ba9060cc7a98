#pragma once
// Flow graphs: a state machine or a behaviour tree over a blackboard, run by a FlowGraphController on
// an object. They run action and condition tasks that the game registers by name, and take named events.
// Content (the controller's "graph" field):
//   {"blackboard": {"popUpName": {"type": "string", "value": "UI_PopUp_Energy"}},
//    "fsm": {"start": "Idle", "states": {
//        "Idle": {"actions": [{"action": "ShowUIPopUpAction", "params": {"popUpName": {"var": "popUpName"}}}],
//                 "transitions": [{"event": "OnDead", "to": "Dead"},
//                                 {"condition": "CheckPVPLevelCondition", "to": "Pvp"},
//                                 {"to": "Next"}]},            // once every action of the state has ended
//        "Dead": {}}}}
// or  {"bt": {"sequence": [{"condition": "CheckPVPLevelCondition", "not": true},
//                          {"selector": [{"event": "OnHit"}, {"action": "CloseAllPopUps"}]}]},
//      "repeat": false}
// Task parameters are values (GraphDocument.h) or {"var": name} of the blackboard. Conditions, event
// transitions and the tree tick once per frame (Update); an event transition is taken when the event is
// sent. The graph starts on the first frame it is enabled and stops when it is disabled.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/graph/GraphDocument.h"
#include "engine/graph/GraphValue.h"
#include "engine/object/Component.h"

namespace engine {

class FlowGraphController;

enum class TaskStatus { Running, Success, Failure };

struct TaskParam {
    std::string name;
    GraphType type = GraphType::None;
};

// What a running task sees: the object it runs for, its parameters and the blackboard.
class TaskContext {
public:
    TaskContext(FlowGraphController& graph, const std::map<std::string, nlohmann::json>& params,
                const std::vector<TaskParam>& declared)
        : graph_(graph), params_(params), declared_(declared) {}
    GameObject* Agent() const;
    FlowGraphController& Graph() const { return graph_; }
    // The parameter's value: its literal or the blackboard variable bound to it, as the declared type;
    // the empty value when unset.
    GraphValue Param(const std::string& name) const;
    // Writes a parameter bound to a blackboard variable (a literal has nowhere to go); false, logged, when
    // it is not bound or the variable holds another type.
    bool SetParam(const std::string& name, const GraphValue& value) const;

private:
    FlowGraphController& graph_;
    const std::map<std::string, nlohmann::json>& params_;
    const std::vector<TaskParam>& declared_;
};

struct FlowTaskInfo {
    enum class Kind { Action, Condition } kind = Kind::Action;
    std::string name;
    std::vector<TaskParam> params;
    // What the graph editor shows about the task.
    std::string info;
    // Actions: called when the task starts and again every frame while it answers Running.
    std::function<TaskStatus(TaskContext&)> action;
    std::function<bool(TaskContext&)> condition;
    // The graph editor's drawing pass for the task (development drawing); optional.
    std::function<void(TaskContext&)> gizmo;
};

// Registered once per task, e.g. at namespace scope in a .cpp:
//   static const bool registered = engine::FlowTasks::RegisterAction("CloseAllPopUps", {}, "info", fn);
class FlowTasks {
public:
    // A second task under a taken name is refused (logged).
    static bool RegisterAction(const std::string& name, std::vector<TaskParam> params, std::string info,
                               std::function<TaskStatus(TaskContext&)> fn);
    static bool RegisterCondition(const std::string& name, std::vector<TaskParam> params, std::string info,
                                  std::function<bool(TaskContext&)> fn,
                                  std::function<void(TaskContext&)> gizmo = nullptr);
    static const FlowTaskInfo* Find(const std::string& name);
};

namespace flowdetail {
struct Program;
}

class FlowGraphController : public Component {
public:
    FlowGraphController();
    ~FlowGraphController() override;
    static void Describe(FieldSet<FlowGraphController>& f);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Starts from the beginning (the start state, the tree's root); a running graph restarts.
    void StartGraph();
    void StopGraph();
    bool IsRunning() const { return running_; }
    // The state machine takes the current state's transition on this event at once; the tree sees it
    // in its next tick. Ignored while the graph is stopped.
    void SendEvent(const std::string& eventName);
    // The same with a text argument, which the graph reads from its blackboard variable "eventArgument"
    // (set before the event is taken).
    void SendEvent(const std::string& eventName, const std::string& argument);
    // The editor's gizmo pass: every task of the graph that draws one, in content order.
    void DrawGizmos();
    // "" when not a state machine or stopped.
    const std::string& CurrentState() const;

    GraphValue GetVariable(const std::string& name) const { return blackboard_.Get(name); }
    // Refused (false, logged, `error` set) for a value of another type than the variable's, which keeps it.
    bool SetVariable(const std::string& name, const GraphValue& value, std::string* error = nullptr);
    GraphVariables& Blackboard() { return blackboard_; }

    void SetContent(const nlohmann::json& content);

    GraphDocument graph;

private:
    friend class TaskContext;
    void Compile();
    void EnsureStarted();
    void TickStateMachine();
    void EnterState(const std::string& name);

    std::shared_ptr<flowdetail::Program> program_;
    GraphVariables blackboard_;
    bool running_ = false;
    bool pendingStart_ = false;
    std::string state_;
    // Of the current state's actions.
    std::vector<TaskStatus> actionStatus_;
    std::vector<std::string> events_;
};

}  // namespace engine
