#include "player/Scope.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

ENGINE_REGISTER_COMPONENT(ScopeAim_Mark)

void ScopeAim_Mark::Describe(engine::FieldSet<ScopeAim_Mark>& f) {
    f.Field("redMark", &ScopeAim_Mark::redMark)
        .Field("greenMark", &ScopeAim_Mark::greenMark)
        .Field("scopeAim", &ScopeAim_Mark::scopeAim, engine::kSetByGame)
        .Field("rect", &ScopeAim_Mark::rect, engine::kOptional);
}

glm::vec3 ScopeAim_Mark::GetViewportPos() const {
    if (!scopeAim) return glm::vec3(0.0f);
    const engine::RectTransform* r = rect ? rect.Get() : engine::RectTransform::Of(GetGameObject());
    const glm::vec2 size = r ? r->RectSize() : glm::vec2(0.0f);
    // A mark without a size has no scale to place it by; the centre keeps the shot where the eye is.
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) return glm::vec3(0.5f, 0.5f, 0.0f);
    const glm::vec3 p = GetTransform().LocalPosition();
    return glm::vec3((p.x + size.x * 0.5f) / size.x, (p.y + size.y * 0.5f) / size.y, 0.0f);
}
