/*
 * Registers the component and exposes its empty RunAway to graphs.
 */
#include "actors/ActorAction.h"

#include "engine/graph/GraphOperations.h"
#include "engine/object/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(ActorAction)

ENGINE_GRAPH_OPERATION(ActorAction, "RunAway", &ActorAction::RunAway)
