/*
 * Describes the fields of the two aim components, where the controller adds a target to the weight
 * both have, and registers both types.
 */
#include "engine/animation/Solvers.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Transform.h"

namespace engine {

void AimSolver::Describe(FieldSet<AimSolver>& f) { f.Field("weight", &AimSolver::weight); }

void AimController::Describe(FieldSet<AimController>& f) {
    f.Field("target", &AimController::target).Field("weight", &AimController::weight);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::AimSolver)
ENGINE_REGISTER_COMPONENT(engine::AimController)
