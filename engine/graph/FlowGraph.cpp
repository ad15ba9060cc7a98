/*
 * Runs the graph held in a component's JSON content, as a state machine or as a behaviour tree, by
 * calling tasks registered by name. Compile turns the JSON into a Program and looks each task up
 * once, so tasks must be registered before that. StartGraph enters the start state or resets the
 * tree, and from then on Update polls while SendEvent triggers transitions or queues names for the
 * tree. Tasks read and write the blackboard through TaskContext and may call back into the
 * controller, so the state machine checks after each task whether it still stands in the same
 * state.
 */
#include "engine/graph/FlowGraph.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"

namespace engine {

namespace flowdetail {

// One use of a task in a graph. The params stay raw JSON and are resolved each time the task asks
// for them, so a parameter bound to a variable follows the blackboard. A null info marks a name
// that was not found or has the wrong kind; running it gives Failure, checking it gives false.
struct TaskRef {
    std::string name;
    const FlowTaskInfo* info = nullptr;
    std::map<std::string, nlohmann::json> params;
    bool negate = false;
};

// With an event name it is taken only from SendEvent; with an empty one it is polled by
// TickStateMachine. The order in the list matters, since the first transition that applies wins.
struct Transition {
    std::string event;
    bool hasCondition = false;
    TaskRef condition;
    std::string to;
};

struct State {
    std::vector<TaskRef> actions;
    std::vector<Transition> transitions;
};

// The kind decides which fields count: children and runningChild for Sequence and Selector, task
// for Action and Condition, event for Event.
struct Node {
    enum Kind { Sequence, Selector, Action, Condition, Event } kind = Action;
    std::vector<Node> children;
    TaskRef task;
    std::string event;
    // Index of the child that returned Running on the last tick, or -1 to begin at the first
    // child.
    int runningChild = -1;
};

// At most one of fsm and bt is set. With neither, StartGraph leaves the graph stopped.
struct Program {
    bool fsm = false;
    bool bt = false;
    std::string start;
    std::map<std::string, State> states;
    Node root;
    bool repeat = false;
};

}  // namespace flowdetail

using flowdetail::Node;
using flowdetail::TaskRef;

namespace {

// A function-local static is built on first use, so tasks can be registered during static
// initialisation whatever the order of the source files. Compiled graphs keep raw pointers to the
// entries, so an entry must not be removed or replaced.
std::map<std::string, std::unique_ptr<FlowTaskInfo>>& Tasks() {
    static std::map<std::string, std::unique_ptr<FlowTaskInfo>> tasks;
    return tasks;
}

bool AddTask(FlowTaskInfo info) {
    auto& tasks = Tasks();
    if (tasks.count(info.name)) {
        Log::Error("flow graph: task '" + info.name + "' is registered twice; the second is refused");
        return false;
    }
    // Copied first because info, name included, is moved away on the next line, where the right
    // side of the assignment is evaluated before the key.
    const std::string name = info.name;
    tasks[name] = std::make_unique<FlowTaskInfo>(std::move(info));
    return true;
}

// An event transition chain (A's action sends the event that leaves B, ...) is cut off here.
constexpr int kMaxEnterDepth = 32;

// False means only that the key is absent or not a string, which also covers a value that is not
// an object. An unknown task or one of the wrong kind still gives true, with a warning and a null
// info, so the caller keeps the entry and it fails when run.
bool ParseTask(const nlohmann::json& j, const char* key, FlowTaskInfo::Kind kind, const std::string& where, TaskRef& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return false;
    out.name = it->get<std::string>();
    out.info = FlowTasks::Find(out.name);
    if (!out.info || out.info->kind != kind)
        Log::Warn(where + ": no " + (kind == FlowTaskInfo::Kind::Action ? "action" : "condition") + " task '" + out.name + "'");
    if (out.info && out.info->kind != kind) out.info = nullptr;
    out.negate = j.value("not", false);
    if (auto p = j.find("params"); p != j.end() && p->is_object()) {
        for (auto e = p->begin(); e != p->end(); ++e) {
            const bool declared = out.info && std::any_of(out.info->params.begin(), out.info->params.end(),
                                                           [&](const TaskParam& tp) { return tp.name == e.key(); });
            // Undeclared parameters are reported but still stored; TaskContext::Param later
            // answers them with an empty value. Without a resolved task there is no declaration to
            // compare with, so nothing is reported.
            if (out.info && !declared) Log::Warn(where + ": task '" + out.name + "' has no parameter '" + e.key() + "'");
            out.params[e.key()] = e.value();
        }
    }
    return true;
}

// Keys are tried in a fixed order: sequence, selector, action, condition, event. An object with
// both "action" and "condition" therefore becomes an action.
bool ParseNode(const nlohmann::json& j, const std::string& where, Node& n) {
    if (!j.is_object()) {
        Log::Warn(where + ": a tree node must be an object: " + j.dump());
        return false;
    }
    for (const char* key : {"sequence", "selector"}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        n.kind = std::string(key) == "sequence" ? Node::Sequence : Node::Selector;
        if (!it->is_array()) {
            Log::Warn(where + ": a " + key + " needs a list of nodes");
            return false;
        }
        for (const auto& c : *it) {
            Node child;
            // A child that does not parse is dropped and its siblings stay. If none is left, a
            // sequence succeeds at once and a selector fails at once, as Tick falls straight
            // through its loop.
            if (ParseNode(c, where, child)) n.children.push_back(std::move(child));
        }
        return true;
    }
    if (ParseTask(j, "action", FlowTaskInfo::Kind::Action, where, n.task)) {
        n.kind = Node::Action;
        return true;
    }
    if (ParseTask(j, "condition", FlowTaskInfo::Kind::Condition, where, n.task)) {
        n.kind = Node::Condition;
        return true;
    }
    if (auto it = j.find("event"); it != j.end() && it->is_string()) {
        n.kind = Node::Event;
        n.event = it->get<std::string>();
        return true;
    }
    Log::Warn(where + ": unknown tree node " + j.dump());
    return false;
}

void ResetNode(Node& n) {
    n.runningChild = -1;
    for (Node& c : n.children) ResetNode(c);
}

}  // namespace

bool FlowTasks::RegisterAction(const std::string& name, std::vector<TaskParam> params, std::string info,
                               std::function<TaskStatus(TaskContext&)> fn) {
    FlowTaskInfo t;
    t.kind = FlowTaskInfo::Kind::Action;
    t.name = name;
    t.params = std::move(params);
    t.info = std::move(info);
    t.action = std::move(fn);
    return AddTask(std::move(t));
}

bool FlowTasks::RegisterCondition(const std::string& name, std::vector<TaskParam> params, std::string info,
                                  std::function<bool(TaskContext&)> fn, std::function<void(TaskContext&)> gizmo) {
    FlowTaskInfo t;
    t.gizmo = std::move(gizmo);
    t.kind = FlowTaskInfo::Kind::Condition;
    t.name = name;
    t.params = std::move(params);
    t.info = std::move(info);
    t.condition = std::move(fn);
    return AddTask(std::move(t));
}

// Null for an unknown name. The pointer stays good while other tasks are added.
const FlowTaskInfo* FlowTasks::Find(const std::string& name) {
    auto it = Tasks().find(name);
    return it == Tasks().end() ? nullptr : it->second.get();
}

GameObject* TaskContext::Agent() const { return graph_.GetGameObject(); }

// Gives an empty value when the name is undeclared, not set in the graph, or cannot be read as the
// declared type. An object whose single key is "var", such as {"var": "speed"}, reads the variable
// speed; anything else is parsed as a literal of the declared type.
GraphValue TaskContext::Param(const std::string& name) const {
    auto decl = std::find_if(declared_.begin(), declared_.end(), [&](const TaskParam& p) { return p.name == name; });
    auto it = params_.find(name);
    if (decl == declared_.end() || it == params_.end()) return GraphValue();
    const nlohmann::json& node = it->second;
    const std::string where = "flow graph on '" + graph_.GetGameObject()->Name() + "': parameter '" + name + "'";
    if (node.is_object() && node.size() == 1 && node.contains("var") && node["var"].is_string()) {
        const GraphValue v = graph_.blackboard_.Get(node["var"].get<std::string>());
        // An empty variable is passed on without a warning, as it is not a type mismatch.
        if (v.IsNone()) return v;
        if (auto c = v.ConvertTo(decl->type)) return *c;
        Log::Warn(where + " is " + GraphValue::TypeName(decl->type) + ", the blackboard holds " + v.Describe());
        return GraphValue();
    }
    std::string error;
    if (auto v = graph_.graph.Literal(node, decl->type, error)) return *v;
    Log::Warn(where + ": " + error);
    return GraphValue();
}

// Writes a task's result into the variable its parameter is bound to. A literal has nowhere to
// keep a result, so it is refused with a warning, as is a parameter the graph leaves out.
bool TaskContext::SetParam(const std::string& name, const GraphValue& value) const {
    auto it = params_.find(name);
    const nlohmann::json* node = it == params_.end() ? nullptr : &it->second;
    if (!node || !node->is_object() || !node->contains("var") || !(*node)["var"].is_string()) {
        Log::Warn("flow graph on '" + graph_.GetGameObject()->Name() + "': parameter '" + name +
                  "' is not bound to a variable; the task's result is not kept");
        return false;
    }
    return graph_.SetVariable((*node)["var"].get<std::string>(), value);
}

// Covers every state and every tree node, not just the active ones, and compiles on demand because
// it may be called before Awake.
void FlowGraphController::DrawGizmos() {
    if (!program_) Compile();
    if (!program_) return;
    auto draw = [this](const TaskRef& t) {
        if (!t.info || !t.info->gizmo) return;
        TaskContext ctx(*this, t.params, t.info->params);
        t.info->gizmo(ctx);
    };
    for (const auto& [name, state] : program_->states) {
        for (const TaskRef& a : state.actions) draw(a);
        for (const auto& tr : state.transitions)
            if (tr.hasCondition) draw(tr.condition);
    }
    std::function<void(const Node&)> walk = [&](const Node& n) {
        if (n.kind == Node::Action || n.kind == Node::Condition) draw(n.task);
        for (const Node& c : n.children) walk(c);
    };
    if (program_->bt) walk(program_->root);
}

FlowGraphController::FlowGraphController() = default;
FlowGraphController::~FlowGraphController() = default;

void FlowGraphController::Describe(FieldSet<FlowGraphController>& f) { f.Field("graph", &FlowGraphController::graph); }

// Builds the new program aside and publishes it in the last step. Bad parts are reported and
// mostly left out, so a program exists even for empty content, and callers can rely on program_
// being set afterwards. It also loads the declared variables into the blackboard.
void FlowGraphController::Compile() {
    auto program = std::make_shared<flowdetail::Program>();
    const std::string where = "flow graph on '" + GetGameObject()->Name() + "'";
    const nlohmann::json& content = graph.Content();
    if (content.is_object()) {
        graph.ReadVariables(content.value("blackboard", nlohmann::json()), blackboard_, where);
        if (auto fsm = content.find("fsm"); fsm != content.end() && fsm->is_object()) {
            program->fsm = true;
            program->start = fsm->value("start", "");
            const nlohmann::json states = fsm->value("states", nlohmann::json::object());
            for (auto it = states.begin(); states.is_object() && it != states.end(); ++it) {
                const std::string at = where + " state '" + it.key() + "'";
                flowdetail::State& st = program->states[it.key()];
                const nlohmann::json& sj = it.value();
                for (const auto& a : sj.value("actions", nlohmann::json::array())) {
                    TaskRef t;
                    if (ParseTask(a, "action", FlowTaskInfo::Kind::Action, at, t)) st.actions.push_back(std::move(t));
                    else Log::Warn(at + ": not an action: " + a.dump());
                }
                for (const auto& tj : sj.value("transitions", nlohmann::json::array())) {
                    flowdetail::Transition tr;
                    tr.to = tj.is_object() ? tj.value("to", "") : "";
                    tr.event = tj.is_object() ? tj.value("event", "") : "";
                    // Stays true for a condition task that could not be resolved. Check then gives
                    // false and the transition is blocked, where dropping the condition would have
                    // made it unconditional.
                    tr.hasCondition = tj.is_object() && ParseTask(tj, "condition", FlowTaskInfo::Kind::Condition, at, tr.condition);
                    if (tr.to.empty()) Log::Warn(at + ": a transition needs a target state: " + tj.dump());
                    else st.transitions.push_back(std::move(tr));
                }
            }
            if (!program->states.count(program->start)) Log::Warn(where + ": no start state '" + program->start + "'");
        } else if (auto bt = content.find("bt"); bt != content.end()) {
            program->bt = ParseNode(*bt, where, program->root);
            program->repeat = content.value("repeat", false);
        } else {
            Log::Warn(where + ": neither a state machine (fsm) nor a tree (bt)");
        }
    } else if (!content.is_null()) {
        Log::Warn(where + ": the graph must be an object");
    }
    program_ = std::move(program);
}

// Old variables are cleared before Compile reads the new ones. The start flag is set last because
// StopGraph clears it; the new graph then starts on the next Update or SendEvent, not inside this
// call.
void FlowGraphController::SetContent(const nlohmann::json& content) {
    StopGraph();
    blackboard_.Clear();
    graph = GraphDocument(content);
    Compile();
    if (IsActiveAndEnabled()) pendingStart_ = true;
}

void FlowGraphController::Awake() {
    if (!program_) Compile();
}

// Only marks the start. The blackboard is not reset here or in StopGraph, so a graph that is
// disabled and enabled again restarts from its beginning with the variables it had.
void FlowGraphController::OnEnable() { pendingStart_ = true; }

void FlowGraphController::OnDisable() { StopGraph(); }

void FlowGraphController::EnsureStarted() {
    if (pendingStart_ && IsActiveAndEnabled()) StartGraph();
}

void FlowGraphController::StartGraph() {
    if (!program_) Compile();
    // Cleared before EnterState, since an entry action may send an event, and EnsureStarted would
    // otherwise start the graph a second time from within.
    pendingStart_ = false;
    running_ = true;
    events_.clear();
    state_.clear();
    if (program_->bt) ResetNode(program_->root);
    if (program_->fsm) EnterState(program_->start);
    else if (!program_->bt) running_ = false;
}

// Callers further up the stack notice the stop through running_ when their task returns. The
// program and the blackboard are kept.
void FlowGraphController::StopGraph() {
    running_ = false;
    pendingStart_ = false;
    state_.clear();
    events_.clear();
}

const std::string& FlowGraphController::CurrentState() const { return state_; }

bool FlowGraphController::SetVariable(const std::string& name, const GraphValue& value, std::string* error) {
    std::string why;
    if (blackboard_.Set(name, value, &why)) return true;
    const std::string text =
        "flow graph on '" + GetGameObject()->Name() + "': " + why + "; the variable keeps its value";
    Log::Warn(text);
    if (error) *error = text;
    return false;
}

namespace {

TaskStatus RunAction(FlowGraphController& g, const TaskRef& t) {
    if (!t.info || !t.info->action) return TaskStatus::Failure;
    TaskContext ctx(g, t.params, t.info->params);
    return t.info->action(ctx);
}

// The negation applies only to a task that ran: an unresolved condition is false even with "not"
// set.
bool Check(FlowGraphController& g, const TaskRef& t) {
    if (!t.info || !t.info->condition) return false;
    TaskContext ctx(g, t.params, t.info->params);
    return t.info->condition(ctx) != t.negate;
}

// One pass over the tree. A sequence stops at the first Failure, a selector at the first Success,
// and Running is handed up at once. In a sequence of A, B, C where B returns Running, runningChild
// becomes 1 and the next tick begins at B without calling A again.
TaskStatus Tick(FlowGraphController& g, Node& n, const std::vector<std::string>& events) {
    switch (n.kind) {
        case Node::Action: return RunAction(g, n.task);
        case Node::Condition: return Check(g, n.task) ? TaskStatus::Success : TaskStatus::Failure;
        case Node::Event:
            return std::find(events.begin(), events.end(), n.event) != events.end() ? TaskStatus::Success
                                                                                   : TaskStatus::Failure;
        case Node::Sequence:
        case Node::Selector: {
            const TaskStatus stopOn = n.kind == Node::Sequence ? TaskStatus::Failure : TaskStatus::Success;
            const size_t from = n.runningChild >= 0 ? static_cast<size_t>(n.runningChild) : 0;
            // Cleared before the loop so that a node that finishes begins at its first child next
            // time.
            n.runningChild = -1;
            for (size_t i = from; i < n.children.size(); ++i) {
                const TaskStatus s = Tick(g, n.children[i], events);
                if (s == TaskStatus::Running) {
                    n.runningChild = static_cast<int>(i);
                    return s;
                }
                if (s == stopOn) return s;
            }
            return n.kind == Node::Sequence ? TaskStatus::Success : TaskStatus::Failure;
        }
    }
    return TaskStatus::Failure;
}

// Shared by all controllers, so a chain of events that passes through several graphs counts as
// one.
int g_enterDepth = 0;

}  // namespace

// Runs each action once, in order, without waiting for one to finish before the next begins. Those
// still Running are continued by TickStateMachine. Calls nest when an action sends an event that
// changes the state; the outer loop then sees another state and breaks off.
void FlowGraphController::EnterState(const std::string& name) {
    auto it = program_->states.find(name);
    if (it == program_->states.end()) {
        Log::Warn("flow graph on '" + GetGameObject()->Name() + "': no state '" + name + "'; the graph stops");
        StopGraph();
        return;
    }
    if (g_enterDepth >= kMaxEnterDepth) {
        Log::Error("flow graph on '" + GetGameObject()->Name() + "': states follow each other without end at '" +
                   name + "'; the graph stops");
        StopGraph();
        return;
    }
    ++g_enterDepth;
    state_ = name;
    // The copy keeps the iterator, the actions and a name that refers to a transition's target
    // alive until the loop ends. It also reveals a replaced program whose new state has the same
    // name.
    const auto program = program_;  // an action may replace the content
    actionStatus_.assign(it->second.actions.size(), TaskStatus::Running);
    for (size_t i = 0; i < it->second.actions.size(); ++i) {
        const TaskStatus s = RunAction(*this, it->second.actions[i]);
        // An action may have sent an event that left this state.
        if (!running_ || state_ != name || program != program_) break;
        actionStatus_[i] = s;
    }
    --g_enterDepth;
}

// Calls only the actions still Running, then takes at most one transition, so a chain of eventless
// transitions moves one state per Update.
void FlowGraphController::TickStateMachine() {
    auto it = program_->states.find(state_);
    if (it == program_->states.end()) return;
    const std::string current = state_;
    actionStatus_.resize(it->second.actions.size(), TaskStatus::Running);
    for (size_t i = 0; i < it->second.actions.size(); ++i) {
        if (actionStatus_[i] != TaskStatus::Running) continue;
        const TaskStatus s = RunAction(*this, it->second.actions[i]);
        if (!running_ || state_ != current) return;
        actionStatus_[i] = s;
    }
    for (const auto& tr : it->second.transitions) {
        if (!tr.event.empty()) continue;
        bool go = false;
        if (tr.hasCondition) {
            go = Check(*this, tr.condition);
        } else {
            // An eventless transition without a condition waits until no action is Running;
            // Failure counts as finished too. A state without actions leaves on its first tick.
            go = std::none_of(actionStatus_.begin(), actionStatus_.end(), [](TaskStatus s) { return s == TaskStatus::Running; });
        }
        if (!running_ || state_ != current) return;
        if (go) {
            EnterState(tr.to);
            return;
        }
    }
}

void FlowGraphController::SendEvent(const std::string& eventName, const std::string& argument) {
    // Stored before the event is sent, so that conditions and entry actions can already read it.
    blackboard_.Set("eventArgument", GraphValue(argument));
    SendEvent(eventName);
}

// A state machine reacts within this call, while a tree only queues the name for its next tick. An
// event that no transition of the current state accepts is dropped, not kept for a later state.
void FlowGraphController::SendEvent(const std::string& eventName) {
    EnsureStarted();
    if (!running_) {
        Log::Debug("flow graph on '" + GetGameObject()->Name() + "': '" + eventName + "' ignored, the graph is stopped");
        return;
    }
    if (program_->bt) {
        events_.push_back(eventName);
        return;
    }
    auto it = program_->states.find(state_);
    if (it == program_->states.end()) return;
    for (const auto& tr : it->second.transitions) {
        if (tr.event != eventName) continue;
        if (tr.hasCondition && !Check(*this, tr.condition)) continue;
        EnterState(tr.to);
        return;
    }
}

void FlowGraphController::Update() {
    if (pendingStart_) {
        StartGraph();
        // Entering the start state has already run its actions, so they are not ticked again in
        // this Update. A tree goes on to its first tick.
        if (program_->fsm) return;
    }
    if (!running_) return;
    if (program_->fsm) {
        TickStateMachine();
        return;
    }
    // Taken out of the member first, so an event sent by a task during this tick waits for the
    // next one. Each name is visible for a single tick, whether or not a node looks for it.
    const std::vector<std::string> events = std::move(events_);
    events_.clear();
    const TaskStatus s = Tick(*this, program_->root, events);
    // Success and Failure both end the run. With repeat set, the next Update begins again at the
    // root.
    if (s != TaskStatus::Running && !program_->repeat) running_ = false;
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::FlowGraphController)
