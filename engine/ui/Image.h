#pragma once
// A picture on the UI: which sprite, its tint and how much of it is filled (gauges).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/Graphic.h"

namespace engine {

template <class T>
class FieldSet;

class Image : public Graphic {
public:
    ~Image() override;
    static void Describe(FieldSet<Image>& f);

    std::string sprite;
    // 0..1 of the picture shown, for filled gauges.
    float fillAmount = 1.0f;

    void SetFillAmount(float amount);
    // Sizes the element's rectangle to the picture's pixel size, read from its PNG header; false (nothing
    // changed) for bytes that are not a PNG or an element without a rectangle.
    bool SetNativeSize(const std::vector<uint8_t>& png);
    // Width and height from a PNG's header.
    static std::optional<glm::ivec2> PngSize(const std::vector<uint8_t>& png);
};

}  // namespace engine
