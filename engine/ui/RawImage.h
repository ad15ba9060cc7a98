#pragma once
// A texture shown on the UI as it is (a photograph, a render target's copy), not a sprite of an atlas.
#include <memory>

#include "engine/object/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

template <class T>
class FieldSet;

class RawImage : public Graphic {
public:
    static void Describe(FieldSet<RawImage>& f);

    // Null shows nothing.
    std::shared_ptr<const Texture2D> texture;
};

}  // namespace engine
