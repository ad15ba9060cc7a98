/*
 * Finds the nearest canvas by walking up the parents, and works out a canvas scale from the screen
 * size.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace engine {

Canvas* Canvas::Of(const GameObject* go) {
    for (const Transform* t = go ? &go->GetTransform() : nullptr; t; t = t->Parent())
        if (auto* c = t->GetGameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}

float CanvasScaler::ScaleFactorFor(glm::vec2 screenSize) const {
    if (uiScaleMode != ScaleWithScreenSize) return scaleFactor;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0)
        return 1.0f;
    const float logW = std::log2(screenSize.x / referenceResolution.x);
    const float logH = std::log2(screenSize.y / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms keeps doubling and halving symmetric: an 800x600 reference on a 1600x600
    // screen gives logW 1, logH 0, and a match of 0.5 yields about 1.41.
    return std::exp2(logW + (logH - logW) * match);
}

}  // namespace engine
