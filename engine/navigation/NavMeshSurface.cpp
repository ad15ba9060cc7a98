/*
 * Registers the component type, which adds no behaviour of its own.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/object/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(engine::NavMeshSurface)
