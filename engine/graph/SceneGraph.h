#pragma once
// A scene graph on an object: typed variables and named custom events, each a list of steps the game
// triggers by name. Content (the component's "graph" field):
//   {"variables": {"StartCamera": {"type": "object"}, "delay": {"type": "float", "value": 3}},
//    "events": {"MissionReady": [
//        {"call": "UI_MissionInfoMenu.ShowCallback", "on": {"var": "UI_MissionInfoMenu"}},
//        {"call": "MissionFlow_End.GameOverTimer", "on": {"ref": "MissionFlow_End"}, "args": [{"var": "delay"}]},
//        {"call": "MissionFlow_End.CheckMissionClear", "on": {"ref": "MissionFlow_End"}, "store": "open"},
//        {"if": "open", "then": [ ... ], "else": [ ... ]},
//        {"set": "delay", "value": 1.5},
//        {"wait": 2},
//        {"trigger": "MissionStart", "on": "self"}]}}
// "on" is "self" (the default), {"ref": path} or {"var": name}; arguments are values (GraphDocument.h),
// {"var": name} or {"self": true}. Waits count scaled game time (nothing moves at time scale 0); they end
// when the graph is disabled or destroyed. Each triggered event emits a quiet `graph_event` {object,
// name} for the runner's checks ("event" is the log's own field for the kind).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/graph/GraphDocument.h"
#include "engine/graph/GraphValue.h"
#include "engine/object/Component.h"

namespace engine {

namespace graphdetail {
struct Program;
struct Run;
}  // namespace graphdetail

class SceneGraph : public Component {
public:
    SceneGraph();
    ~SceneGraph() override;
    static void Describe(FieldSet<SceneGraph>& f);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Runs the event's steps up to the first wait. Refused (false, logged, `error` set) for an unknown
    // event, a graph that is not active and enabled, or events that trigger each other without end.
    bool Trigger(const std::string& eventName, std::string* error = nullptr);
    bool HasEvent(const std::string& eventName) const;

    // The empty value for an unknown variable.
    GraphValue GetVariable(const std::string& name) const;
    // Refused (false, logged, `error` set) for a value of another type than the variable's, which keeps
    // its value; a new name is created.
    bool SetVariable(const std::string& name, const GraphValue& value, std::string* error = nullptr);
    bool HasVariable(const std::string& name) const;

    // Replaces the content (stops the waiting runs, sets the variables anew).
    void SetContent(const nlohmann::json& content);
    // Runs waiting on a wait.
    int WaitingRuns() const { return static_cast<int>(waits_.size()); }
    // Drops the runs waiting on a wait; the graph stays enabled.
    void StopRuns();

    GraphDocument graph;

private:
    friend struct graphdetail::Run;
    void Compile();
    void Continue(const std::shared_ptr<graphdetail::Run>& run);

    std::shared_ptr<graphdetail::Program> program_;
    GraphVariables variables_;
    std::map<int, Disposable> waits_;
    int nextRun_ = 1;
};

// The same, addressed by object: every SceneGraph on it.
class Graphs {
public:
    // True when a graph on the object has the event (it ran); `error` set when no object was given.
    static bool TriggerEvent(GameObject* target, const std::string& eventName, std::string* error = nullptr);
    // On the first graph of the object; refused (false, logged, `error` set) when it has none or the value
    // is refused.
    static bool SetVariable(GameObject* target, const std::string& name, const GraphValue& value,
                            std::string* error = nullptr);
    static GraphValue GetVariable(const GameObject* target, const std::string& name);
};

}  // namespace engine
