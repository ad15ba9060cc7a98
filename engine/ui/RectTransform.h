#pragma once
// The rectangle of a UI element, laid out against its parent's rectangle by anchors, pivot and size.
// Sibling order (what draws above what) is the object's Transform order.
#include <glm/vec2.hpp>

#include "engine/object/Component.h"

namespace engine {

template <class T>
class FieldSet;

class RectTransform : public Component {
public:
    ~RectTransform() override;
    static void Describe(FieldSet<RectTransform>& f);

    // Anchors in parent-rectangle fractions; equal anchors pin a point, unequal ones stretch.
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    // Size added to the anchored span (the full size when the anchors meet).
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 pivot{0.5f, 0.5f};

    // Lower-left and upper-right corner offsets from their anchors; setting one keeps the other corner.
    glm::vec2 OffsetMin() const;
    glm::vec2 OffsetMax() const;
    void SetOffsetMin(glm::vec2 value);
    void SetOffsetMax(glm::vec2 value);

    // Laid-out size: the parent rectangle's size spread over the anchors, plus sizeDelta. A rectangle
    // without a parent rectangle is just its sizeDelta, unless it is a canvas with a scaler, which spans
    // the screen (UIRaycast.h has the screen layout).
    glm::vec2 RectSize() const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();

    // The rectangle of an object, or null when it has none.
    static RectTransform* Of(const GameObject* go);
};

}  // namespace engine
