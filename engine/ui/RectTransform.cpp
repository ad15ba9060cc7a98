/*
 * Converts between a rectangle's stored form (anchored position, size delta, pivot) and its corner
 * offsets, and works out its laid-out size by recursing up through parent rectangles. Nothing is
 * cached, so a size reflects the current anchors of the whole chain.
 */
#include "engine/ui/RectTransform.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRaycast.h"

namespace engine {

glm::vec2 RectTransform::OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }

glm::vec2 RectTransform::OffsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }

void RectTransform::SetOffsetMin(glm::vec2 value) {
    // With pivot 0.5, size 100 and position 0 the offset is -50; setting -30 gives delta 20, size
    // 80 and position 10, so the upper offset stays at 50.
    const glm::vec2 delta = value - OffsetMin();
    sizeDelta -= delta;
    anchoredPosition += delta * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
    const glm::vec2 delta = value - OffsetMax();
    sizeDelta += delta;
    anchoredPosition += delta * pivot;
}

glm::vec2 RectTransform::RectSize() const {
    const Transform* parent = GetTransform().Parent();
    const RectTransform* parentRect = parent ? Of(parent->GetGameObject()) : nullptr;
    if (!parentRect) {
        // A canvas drawn straight on the screen spans it.
        if (GetComponent<Canvas>())
            if (const auto* scaler = GetComponent<CanvasScaler>()) {
                const glm::vec2 screen = UIRaycast::ScreenSize();
                const float k = scaler->ScaleFactorFor(screen);
                return k > 0.0f ? screen / k : screen;
            }
        return sizeDelta;
    }
    // A parent 400 wide, anchors 0.25 to 0.75 and a size delta of -20 give 180.
    return parentRect->RectSize() * (anchorMax - anchorMin) + sizeDelta;
}

int RectTransform::GetSiblingIndex() const { return GetTransform().GetSiblingIndex(); }

void RectTransform::SetSiblingIndex(int index) { GetTransform().SetSiblingIndex(index); }

void RectTransform::SetAsLastSibling() { GetTransform().SetAsLastSibling(); }

RectTransform* RectTransform::Of(const GameObject* go) { return go ? go->GetComponent<RectTransform>() : nullptr; }

}  // namespace engine
