/*
 * Turns a waypoint arrival, or an event named by a graph, into a named event on the graphs of this
 * component's object. The numbered operations are thin entries that meet in Action_NavMovePath,
 * which builds the name and hands it to CallEvent. CallEvent logs the name, raises it on the scene
 * graph and then sends it to the flow graph settled in Awake. The static senders hold the null
 * checks and use no member state, so the car code shares them.
 */
#include "actors/ActorMoveEvent.h"

#include "core/GameUtils.h"
#include "engine/graph/FlowGraph.h"
#include "engine/graph/GraphOperations.h"
#include "engine/graph/SceneGraph.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"

ENGINE_REGISTER_COMPONENT(ActorMoveEvent)

ENGINE_GRAPH_OPERATION(ActorMoveEvent, "CallEvent", &ActorMoveEvent::CallEvent)
ENGINE_GRAPH_OPERATION(ActorMoveEvent, "Action_NavMovePath_0", &ActorMoveEvent::Action_NavMovePath_0)
ENGINE_GRAPH_OPERATION(ActorMoveEvent, "Action_NavMovePath_1", &ActorMoveEvent::Action_NavMovePath_1)
ENGINE_GRAPH_OPERATION(ActorMoveEvent, "Action_NavMovePath_2", &ActorMoveEvent::Action_NavMovePath_2)
ENGINE_GRAPH_OPERATION(ActorMoveEvent, "Action_NavMovePath_3", &ActorMoveEvent::Action_NavMovePath_3)
ENGINE_GRAPH_OPERATION(ActorMoveEvent, "Action_NavMovePath_4", &ActorMoveEvent::Action_NavMovePath_4)
ENGINE_GRAPH_OPERATION(ActorMoveEvent, "Action_NavMovePath_5", &ActorMoveEvent::Action_NavMovePath_5)
ENGINE_GRAPH_OPERATION(ActorMoveEvent, "Action_NavMovePath_6", &ActorMoveEvent::Action_NavMovePath_6)
ENGINE_GRAPH_OPERATION(ActorMoveEvent, "Action_NavMovePath_7", &ActorMoveEvent::Action_NavMovePath_7)
ENGINE_GRAPH_OPERATION(ActorMoveEvent, "SendEvent_FlowGraph",
                       [](ActorMoveEvent&, engine::FlowGraphController* graph, std::string name) {
                           // The component the graph names plays no part here: the event goes to
                           // the controller passed as the argument.
                           ActorMoveEvent::SendEvent_FlowGraph(graph, name);
                       })
ENGINE_GRAPH_OPERATION(ActorMoveEvent, "SendEvent_Script", [](ActorMoveEvent&, engine::GameObject* target, std::string name) {
    ActorMoveEvent::SendEvent_Script(target, name);
})

void ActorMoveEvent::Describe(engine::FieldSet<ActorMoveEvent>& f) { f.Field("flowController", &ActorMoveEvent::flowController, engine::kSetByGame); }

void ActorMoveEvent::Awake() {
    // A controller assigned beforehand wins; otherwise the one on the same object is taken. It may
    // stay null, and CallEvent then reaches the scene graph alone.
    if (!flowController) flowController = GetComponent<engine::FlowGraphController>();
}

void ActorMoveEvent::CallEvent(const std::string& eventName) {
    GameUtils::Log(eventName);
    engine::Graphs::TriggerEvent(GetGameObject(), eventName);
    SendEvent_FlowGraph(flowController.Get(), eventName);
}

void ActorMoveEvent::Action_NavMovePath(int index) {
    // Checked before the name is built: 7 becomes "Action_NavMovePath_7", while 8 or -1 raises
    // nothing.
    if (index < 0 || index >= kWaypointEvents) return;
    CallEvent("Action_NavMovePath_" + std::to_string(index));
}

void ActorMoveEvent::SendEvent_FlowGraph(engine::FlowGraphController* graph, const std::string& eventName) {
    if (graph) graph->SendEvent(eventName);
}

void ActorMoveEvent::SendEvent_Script(engine::GameObject* target, const std::string& eventName) {
    if (target) engine::Graphs::TriggerEvent(target, eventName);
}
