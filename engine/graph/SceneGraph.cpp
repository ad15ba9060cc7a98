/*
 * Turns a graph's JSON into lists of steps and runs them when an event is triggered by name.
 * Compile builds a Program, Trigger starts a Run on one of its lists, and Continue works through
 * that run until it ends or reaches a wait, when a timer takes over and later calls Continue
 * again. Runs share the graph's variables, so one that resumes sees what others have set
 * meanwhile. Trigger and the variable accessors compile on first need, so they also work before
 * Awake.
 */
#include "engine/graph/SceneGraph.h"

#include <cmath>

#include "engine/graph/GraphOperations.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/time/Timers.h"

namespace engine {

namespace graphdetail {

// The kind is settled when parsing; the value is worked out each time the step runs. For Variable,
// node must be a string, as Continue reads it without checking.
struct Source {
    enum Kind { Value, Variable, Self } kind = Self;
    nlohmann::json node;  // a value, or the variable's name
};

struct Step {
    enum Kind { Call, Set, Wait, Trigger, If } kind = Call;
    std::string name;  // operation, variable or event
    Source target;
    std::vector<Source> args;
    std::string store;
    Source value;
    double seconds = 0;
    std::vector<Step> thenSteps, elseSteps;
};

// Must not change once built, since the cursors of runs point into these lists. New content means
// a new Program.
struct Program {
    std::map<std::string, std::vector<Step>> events;
};

struct Cursor {
    const std::vector<Step>* list;
    size_t index;
};

// One triggering of an event. The stack holds the event's list at the bottom and the open branches
// of if steps above it; holding the program keeps those lists alive even after the graph has moved
// to another one.
struct Run {
    int id = 0;
    std::shared_ptr<Program> program;
    std::vector<Cursor> stack;
};

}  // namespace graphdetail

using graphdetail::Source;
using graphdetail::Step;

namespace {

// Guards against events that trigger each other without a wait between.
int g_triggerDepth = 0;
// Limits nesting across all graphs. An event that triggers itself without a wait runs 64 deep; the
// 65th call finds the depth at 64 and is refused.
constexpr int kMaxTriggerDepth = 64;

// A null means the graph's own object, for a missing "on" and for a null argument or value alike.
// The text "self" means it for a target alone; as an argument it stays a text. {"var": "x"} with
// another key beside it is not read as a variable.
Source ParseSource(const nlohmann::json& j, bool isTarget) {
    if (j.is_null() || (isTarget && j.is_string() && j.get<std::string>() == "self")) return {Source::Self, {}};
    if (j.is_object()) {
        if (auto v = j.find("var"); v != j.end() && v->is_string() && j.size() == 1) return {Source::Variable, *v};
        if (auto s = j.find("self"); s != j.end() && s->is_boolean() && s->get<bool>()) return {Source::Self, {}};
    }
    return {Source::Value, j};
}

std::vector<Step> ParseSteps(const nlohmann::json& list, const std::string& where);

// Fills s from one JSON step; false means the step is dropped. The first key found, in the order
// below, decides the kind: {"call": "A.B", "wait": 2} is a call with no wait.
bool ParseStep(const nlohmann::json& j, const std::string& where, Step& s) {
    auto text = [&](const char* key) -> std::string {
        auto it = j.find(key);
        return it != j.end() && it->is_string() ? it->get<std::string>() : "";
    };
    if (!j.is_object()) {
        Log::Warn(where + ": a step must be an object: " + j.dump());
        return false;
    }
    if (j.contains("call")) {
        s.kind = Step::Call;
        s.name = text("call");
        s.target = ParseSource(j.value("on", nlohmann::json()), true);
        if (auto a = j.find("args"); a != j.end()) {
            if (!a->is_array()) {
                Log::Warn(where + ": args of " + s.name + " must be a list");
                return false;
            }
            for (const auto& e : *a) s.args.push_back(ParseSource(e, false));
        }
        s.store = text("store");
        if (s.name.empty()) Log::Warn(where + ": a call without an operation name");
        return !s.name.empty();
    }
    if (j.contains("set")) {
        s.kind = Step::Set;
        s.name = text("set");
        if (s.name.empty() || !j.contains("value")) {
            Log::Warn(where + ": a set step needs a variable name and a value");
            return false;
        }
        s.value = ParseSource(j["value"], false);
        return true;
    }
    if (j.contains("wait")) {
        s.kind = Step::Wait;
        const auto& w = j["wait"];
        if (!w.is_number()) {
            Log::Warn(where + ": wait needs seconds");
            return false;
        }
        const double sec = w.get<double>();
        // A time of -1 or NaN becomes 0, which still goes through the timer and ends this pass of
        // Continue.
        s.seconds = std::isnan(sec) || sec < 0 ? 0.0 : sec;
        return true;
    }
    if (j.contains("trigger")) {
        s.kind = Step::Trigger;
        s.name = text("trigger");
        s.target = ParseSource(j.value("on", nlohmann::json()), true);
        return !s.name.empty();
    }
    if (j.contains("if")) {
        s.kind = Step::If;
        const auto& c = j["if"];
        // A bare text names a variable here, unlike in arguments: as a literal, "open" would be a
        // non-empty text and so count as true every time.
        s.value = c.is_string() ? Source{Source::Variable, c} : ParseSource(c, false);
        s.thenSteps = ParseSteps(j.value("then", nlohmann::json::array()), where);
        s.elseSteps = ParseSteps(j.value("else", nlohmann::json::array()), where);
        return true;
    }
    Log::Warn(where + ": unknown step " + j.dump());
    return false;
}

std::vector<Step> ParseSteps(const nlohmann::json& list, const std::string& where) {
    std::vector<Step> out;
    if (!list.is_array()) {
        Log::Warn(where + ": steps must be a list");
        return out;
    }
    for (const auto& j : list) {
        Step s;
        if (ParseStep(j, where, s)) out.push_back(std::move(s));
    }
    return out;
}

}  // namespace

SceneGraph::SceneGraph() = default;
SceneGraph::~SceneGraph() = default;

void SceneGraph::Describe(FieldSet<SceneGraph>& f) { f.Field("graph", &SceneGraph::graph); }

void SceneGraph::Awake() {
    // A call before Awake may have compiled already; compiling again would run ReadVariables over
    // variables that may have been set since.
    if (!program_) Compile();
}

void SceneGraph::OnDisable() { StopRuns(); }

void SceneGraph::OnDestroy() { StopRuns(); }

// Content of the wrong shape is logged but still leaves a Program, if an empty one, so program_ is
// set and later calls do not compile and warn again. Old variables are not cleared here;
// SetContent does that first.
void SceneGraph::Compile() {
    auto program = std::make_shared<graphdetail::Program>();
    const std::string where = "graph on '" + (GetGameObject() ? GetGameObject()->Name() : std::string("?")) + "'";
    const nlohmann::json& content = graph.Content();
    if (content.is_object()) {
        graph.ReadVariables(content.value("variables", nlohmann::json()), variables_, where);
        const nlohmann::json events = content.value("events", nlohmann::json::object());
        if (events.is_object()) {
            for (auto it = events.begin(); it != events.end(); ++it)
                program->events[it.key()] = ParseSteps(it.value(), where + " event '" + it.key() + "'");
        } else {
            Log::Warn(where + ": events must be an object");
        }
    } else if (!content.is_null()) {
        Log::Warn(where + ": the graph must be an object");
    }
    program_ = std::move(program);
}

void SceneGraph::SetContent(const nlohmann::json& content) {
    // Waiting runs go first, then the old variables, so that a name used before can take a new
    // type. If a step of a run calls this, that run ends at its next check, as program_ is no
    // longer its own.
    StopRuns();
    variables_.Clear();
    graph = GraphDocument(content);
    Compile();
}

void SceneGraph::StopRuns() {
    // Emptied before disposing starts, so nothing that Dispose sets off can change the map this
    // loop walks.
    auto waits = std::move(waits_);
    waits_.clear();
    for (auto& [id, d] : waits) d.Dispose();
}

bool SceneGraph::HasEvent(const std::string& eventName) const {
    return program_ && program_->events.count(eventName) > 0;
}

// True means a run was started, not that its steps succeeded. Triggering again while an earlier
// run waits starts a second one beside it.
bool SceneGraph::Trigger(const std::string& eventName, std::string* error) {
    const std::string objectName = GetGameObject() ? GetGameObject()->Name() : "?";
    auto refuse = [&](Log::Level level, const std::string& why) {
        const std::string text = "graph on '" + objectName + "': event '" + eventName + "' " + why;
        if (level == Log::Level::Error) Log::Error(text);
        else if (level == Log::Level::Info) Log::Info(text);
        else Log::Debug(text);
        if (error) *error = text;
        return false;
    };
    if (!IsActiveAndEnabled()) return refuse(Log::Level::Info, "not run: the graph is not active; nothing happens");
    if (!program_) Compile();
    auto it = program_->events.find(eventName);
    // Asking every graph of an object for an event is common: only a debug line.
    if (it == program_->events.end()) return refuse(Log::Level::Debug, "is not in the graph; nothing happens");
    if (g_triggerDepth >= kMaxTriggerDepth)
        return refuse(Log::Level::Error, "not run: events trigger each other without end; the chain stops here");
    EventLog::Emit("graph_event", nlohmann::json{{"object", objectName}, {"name", eventName}}, "");
    auto run = std::make_shared<graphdetail::Run>();
    run->id = nextRun_++;
    run->program = program_;
    run->stack.push_back({&it->second, 0});
    ++g_triggerDepth;
    Continue(run);
    --g_triggerDepth;
    return true;
}

void SceneGraph::Continue(const std::shared_ptr<graphdetail::Run>& run) {
    auto eval = [&](const Source& src) -> GraphValue {
        switch (src.kind) {
            case Source::Self: return GraphValue(GetGameObject());
            case Source::Variable: return variables_.Get(src.node.get<std::string>());
            default: {
                std::string error;
                if (auto v = graph.Literal(src.node, std::nullopt, error)) return *v;
                Log::Warn("graph on '" + GetGameObject()->Name() + "': " + error);
                return GraphValue();
            }
        }
    };
    while (!run->stack.empty()) {
        // A step may have disabled this graph or replaced its content: the run ends there.
        if (!IsActiveAndEnabled() || run->program != program_) return;
        graphdetail::Cursor& top = run->stack.back();
        if (top.index >= top.list->size()) {
            run->stack.pop_back();
            continue;
        }
        // The index moves on before the step runs, so a run resumes after its wait. s lives in the
        // Program and stays valid when the stack grows; top may not, so it must not be used after
        // a push.
        const Step& s = (*top.list)[top.index++];
        switch (s.kind) {
            case Step::Call: {
                GameObject* on = eval(s.target).AsObject();
                std::vector<GraphValue> args;
                args.reserve(s.args.size());
                for (const Source& a : s.args) args.push_back(eval(a));
                GraphValue result;
                // A failed call or one without a result leaves the variable at its old value.
                if (GraphOperations::Call(on, s.name, args, &result) && !s.store.empty() && !result.IsNone())
                    SetVariable(s.store, result);
                break;
            }
            case Step::Set: SetVariable(s.name, eval(s.value)); break;
            case Step::Trigger: {
                GameObject* on = eval(s.target).AsObject();
                // On its own object the event goes to this graph alone, on another object to every
                // SceneGraph there. Its steps up to the first wait run before this run's next
                // step.
                if (on == GetGameObject()) Trigger(s.name);
                else if (on) Graphs::TriggerEvent(on, s.name);
                else Log::Warn("graph on '" + GetGameObject()->Name() + "': no object to trigger '" + s.name + "' on");
                break;
            }
            case Step::If: {
                const std::vector<Step>& branch = eval(s.value).Truthy() ? s.thenSteps : s.elseSteps;
                // Example: for an if at index 1 the list's index is already 2; the branch runs
                // from 0, is popped at its end, and the list goes on at 2.
                if (!branch.empty()) run->stack.push_back({&branch, 0});
                break;
            }
            case Step::Wait: {
                // A weak reference, so a graph destroyed meanwhile reads null and the run is
                // dropped. The lambda keeps the run alive while it waits.
                Ref<SceneGraph> self(this);
                waits_[run->id] = Timers::After(s.seconds, [self, run] {
                    SceneGraph* g = self.Get();
                    if (!g) return;
                    // Erased before going on, since the run may reach another wait and store it
                    // under the same id.
                    g->waits_.erase(run->id);
                    g->Continue(run);
                });
                return;
            }
        }
    }
}

GraphValue SceneGraph::GetVariable(const std::string& name) const {
    if (!program_) const_cast<SceneGraph*>(this)->Compile();
    return variables_.Get(name);
}

bool SceneGraph::HasVariable(const std::string& name) const {
    if (!program_) const_cast<SceneGraph*>(this)->Compile();
    return variables_.Has(name);
}

bool SceneGraph::SetVariable(const std::string& name, const GraphValue& value, std::string* error) {
    // The declared types must be in place before the check; otherwise a first set would create the
    // variable with its value's type.
    if (!program_) Compile();
    std::string why;
    if (variables_.Set(name, value, &why)) return true;
    const std::string text = "graph on '" + (GetGameObject() ? GetGameObject()->Name() : std::string("?")) +
                             "': " + why + "; the variable keeps its value";
    Log::Warn(text);
    if (error) *error = text;
    return false;
}

bool Graphs::TriggerEvent(GameObject* target, const std::string& eventName, std::string* error) {
    if (!target) {
        const std::string text = "graph: no object to trigger '" + eventName + "' on; nothing happens";
        Log::Warn(text);
        if (error) *error = text;
        return false;
    }
    // Most objects carry one graph or none (a shot's probe raises "OnHit" on the whole crowd): those are
    // served without a list; with more, the list is taken first, as a graph may add or remove graphs.
    SceneGraph* only = nullptr;
    int count = 0;
    for (const auto& c : target->Components())
        if (SceneGraph* g = detail::ComponentAs<SceneGraph>(c.get())) {
            only = g;
            if (++count > 1) break;
        }
    if (count == 0) return false;
    if (count == 1) return only->Trigger(eventName);
    bool ran = false;
    // Trigger stands left of ||, so a graph that ran does not keep the later ones from being
    // called.
    for (SceneGraph* g : target->GetComponents<SceneGraph>())
        ran = g->Trigger(eventName) || ran;
    return ran;
}

bool Graphs::SetVariable(GameObject* target, const std::string& name, const GraphValue& value,
                         std::string* error) {
    SceneGraph* g = target ? target->GetComponent<SceneGraph>() : nullptr;
    if (!g) {
        const std::string text = "graph: no graph on '" + (target ? target->Name() : std::string("(none)")) +
                                 "' to set '" + name + "' on; nothing is set";
        Log::Warn(text);
        if (error) *error = text;
        return false;
    }
    return g->SetVariable(name, value, error);
}

// No object or no graph gives the same empty value as an unknown variable.
GraphValue Graphs::GetVariable(const GameObject* target, const std::string& name) {
    const SceneGraph* g = target ? target->GetComponent<SceneGraph>() : nullptr;
    return g ? g->GetVariable(name) : GraphValue();
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::SceneGraph)
