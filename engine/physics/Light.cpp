/*
 * Lists the light's intensity and colour under string names, and registers the component type.
 */
#include "engine/physics/Light.h"

#include "engine/object/ComponentRegistry.h"

namespace engine {

void Light::Describe(FieldSet<Light>& f) { f.Field("intensity", &Light::intensity).Field("color", &Light::color); }

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Light)
