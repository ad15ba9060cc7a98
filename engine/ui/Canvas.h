#pragma once
// The root of a UI tree, its scaler, and the 2D camera whose native resolution decides how a canvas
// drawn with it is scaled. Nothing is drawn: these hold the numbers a renderer would use.
#include <glm/vec2.hpp>

#include "engine/object/Component.h"

namespace engine {

template <class T>
class FieldSet;

class Canvas : public Component {
public:
    ~Canvas() override;
    static void Describe(FieldSet<Canvas>& f);

    int sortingOrder = 0;

    // The canvas an element belongs to: the nearest one on it or above it, or null.
    static Canvas* Of(const GameObject* go);
};

class CanvasScaler : public Component {
public:
    ~CanvasScaler() override;
    static void Describe(FieldSet<CanvasScaler>& f);

    enum ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    int uiScaleMode = ConstantPixelSize;
    float scaleFactor = 1.0f;
    glm::vec2 referenceResolution{800.0f, 600.0f};
    // 0 follows the width, 1 the height, in between a blend (on a log scale).
    float matchWidthOrHeight = 0.0f;

    // The scale of the canvas on a screen of the given pixel size.
    float ScaleFactorFor(glm::vec2 screenSize) const;
};

class Camera2D : public Component {
public:
    ~Camera2D() override;
    static void Describe(FieldSet<Camera2D>& f);

    // The resolution the camera's content is laid out for; the camera scales it to the screen.
    int nativeResolutionWidth = 960;
    int nativeResolutionHeight = 640;

    void SetNativeResolution(int width, int height) {
        nativeResolutionWidth = width;
        nativeResolutionHeight = height;
    }
};

}  // namespace engine
