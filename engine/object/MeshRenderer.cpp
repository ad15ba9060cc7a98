/*
 * Looks up named material values with fixed fallbacks, and describes the mesh name as the
 * renderer's one field; the material is not described.
 */
#include "engine/object/MeshRenderer.h"

#include "engine/object/ComponentRegistry.h"

namespace engine {

// The lookup uses find, so asking for an unset colour adds no entry.
glm::vec4 Material::GetColor(const std::string& property) const {
    auto it = colors.find(property);
    return it == colors.end() ? glm::vec4(0.0f, 0.0f, 0.0f, 1.0f) : it->second;
}

float Material::GetFloat(const std::string& property) const {
    auto it = floats.find(property);
    return it == floats.end() ? 0.0f : it->second;
}

MeshRenderer::~MeshRenderer() = default;
void MeshRenderer::Describe(FieldSet<MeshRenderer>& f) { f.Field("mesh", &MeshRenderer::mesh); }

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::MeshRenderer)
