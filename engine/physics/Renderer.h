#pragma once
// What draws an object: a renderer record with its material, which can be removed on its own (the rest
// of the object stays), and the planar mirror, a renderer that draws the reflection seen from a camera.
// Nothing is drawn headless; the records say what would be.
#include <string>

#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
class Camera;

class Renderer : public Component {
public:
    static void Describe(FieldSet<Renderer>& f);
    std::string material;
};

class PlanarMirror : public Renderer {
public:
    static void Describe(FieldSet<PlanarMirror>& f);
    // The camera whose view the mirror reflects; none draws nothing.
    Ref<Camera> camera;
};

}  // namespace engine
