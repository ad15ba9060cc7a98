#pragma once
// A picture on the UI: which sprite, its tint and how much of it is filled (gauges).
#include <string>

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
};

}  // namespace engine
