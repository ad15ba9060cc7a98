/*
 * Lists the fields of the two drawing records and registers both as components; the mirror's list
 * builds on its base's before adding the camera.
 */
#include "engine/physics/Renderer.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/physics/Camera.h"

namespace engine {

void Renderer::Describe(FieldSet<Renderer>& f) { f.Field("material", &Renderer::material); }

void PlanarMirror::Describe(FieldSet<PlanarMirror>& f) { f.Base<Renderer>().Field("camera", &PlanarMirror::camera, engine::kSetByGame); }

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Renderer)
ENGINE_REGISTER_COMPONENT(engine::PlanarMirror)
