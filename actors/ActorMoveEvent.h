#pragma once
// Carries a mover's waypoint arrivals to the actor's graphs: waypoint i (0 to 7) of a path raises
// "Action_NavMovePath_i" on the actor's own scene graph and then its flow graph, when it has one.
#include <string>

#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
class FlowGraphController;
}  // namespace engine

class ActorMoveEvent : public engine::Component {
public:
    static void Describe(engine::FieldSet<ActorMoveEvent>& f);
    // Waypoints past this count reach no graph.
    static constexpr int kWaypointEvents = 8;

    engine::Ref<engine::FlowGraphController> flowController;

    void Awake() override;

    void CallEvent(const std::string& eventName);
    // The arrival at waypoint `index` (0 to 7); other indexes do nothing.
    void Action_NavMovePath(int index);
    void Action_NavMovePath_0() { Action_NavMovePath(0); }
    void Action_NavMovePath_1() { Action_NavMovePath(1); }
    void Action_NavMovePath_2() { Action_NavMovePath(2); }
    void Action_NavMovePath_3() { Action_NavMovePath(3); }
    void Action_NavMovePath_4() { Action_NavMovePath(4); }
    void Action_NavMovePath_5() { Action_NavMovePath(5); }
    void Action_NavMovePath_6() { Action_NavMovePath(6); }
    void Action_NavMovePath_7() { Action_NavMovePath(7); }
    static void SendEvent_FlowGraph(engine::FlowGraphController* graph, const std::string& eventName);
    static void SendEvent_Script(engine::GameObject* target, const std::string& eventName);
};
