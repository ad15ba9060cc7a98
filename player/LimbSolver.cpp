/*
 * Registers the arm solver and lists its target as a game-set field.
 */
#include "player/LimbSolver.h"

#include "engine/object/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(LimbSolver)

void LimbSolver::Describe(engine::FieldSet<LimbSolver>& f) { f.Field("target", &LimbSolver::target, engine::kSetByGame); }
