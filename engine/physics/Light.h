#pragma once
// A light on an object: its intensity and colour, as a renderer would read them. Nothing is lit headless.
#include <glm/vec4.hpp>

#include "engine/object/Component.h"

namespace engine {

template <class T>
class FieldSet;

class Light : public Component {
public:
    static void Describe(FieldSet<Light>& f);

    float intensity = 1.0f;
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace engine
