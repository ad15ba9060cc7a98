#pragma once
// What UI elements that can be seen have in common, and the filter an element may carry to decide
// whether a touch at a point lands on it.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/object/Component.h"

namespace engine {

template <class T>
class FieldSet;

class Camera2D;

// Implemented by components that veto touches on their element (and on the elements below it).
class RaycastFilter {
public:
    virtual ~RaycastFilter() = default;
    virtual bool IsRaycastLocationValid(glm::vec2 screenPoint, const Camera2D* eventCamera) const = 0;
};

class Graphic : public Component {
public:
    ~Graphic() override;
    static void Describe(FieldSet<Graphic>& f);

    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    // Whether touches stop on this element.
    bool raycastTarget = true;
};

}  // namespace engine
