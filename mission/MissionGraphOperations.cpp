// What the mission's start-flow graph calls: switching the placed screens and the HUD on and off, and
// starting a prop on its path.
#include "engine/graph/GraphOperations.h"
#include "engine/navigation/NavPathMover.h"
#include "engine/object/GameObject.h"

ENGINE_GRAPH_OPERATION(engine::GameObject, "SetActive", [](engine::GameObject& self, bool active) { self.SetActive(active); })
ENGINE_GRAPH_OPERATION(engine::NavPathMover, "StartMove", &engine::NavPathMover::StartMove)
