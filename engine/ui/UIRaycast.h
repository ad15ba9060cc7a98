#pragma once
// Where UI rectangles lie on the screen and which element a touch at a screen point lands on, and the
// dispatch of touches to the elements' pointer events (run by the input at the start of every frame).
//
// Layout: a root rectangle with a Canvas and a CanvasScaler is drawn straight on the screen and spans
// it (its size is the screen size over the scale factor); any other root rectangle is centred on the
// screen at one pixel per unit, or at the screen height over the native height of the event camera
// given. Children are laid out by anchors, pivot, anchored position and size, scaled by their local scale.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Camera2D;
class GameObject;
class RectTransform;

struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    glm::vec2 Size() const { return max - min; }
};

class UIRaycast {
public:
    // The screen in pixels (the application keeps it current).
    static glm::vec2 ScreenSize();
    static void SetScreenSize(glm::vec2 size);

    // The rectangle of `rect` on the screen.
    static ScreenRect ScreenRectOf(const RectTransform* rect, const Camera2D* eventCamera = nullptr);
    // The point in the rectangle's local space (origin at its pivot) under `screenPoint`; false when the
    // rectangle is missing or has no extent on the screen.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, glm::vec2 screenPoint,
                                                   const Camera2D* eventCamera, glm::vec2& localPoint);

    // Elements a touch at `screenPoint` may land on, the topmost first: active, with a rectangle that
    // contains the point, a graphic that is a raycast target (or a selectable without a graphic), and no
    // raycast filter on it or above it refusing the point. Canvases of higher sorting order lie above;
    // within one, later siblings and children lie above.
    static std::vector<GameObject*> RaycastAll(glm::vec2 screenPoint);
    static GameObject* TopAt(glm::vec2 screenPoint);
    // Whether a touch at the point lands on the UI.
    static bool IsPointerOverUi(glm::vec2 screenPoint) { return TopAt(screenPoint) != nullptr; }
    // The screen point at the centre of an element (false without a rectangle): where a script taps it.
    static bool TapPoint(const GameObject* element, glm::vec2& screenPoint);
    // Hooks the pointer-event dispatch into the touches (done once, at start-up).
    static void InstallDispatch();
};

}  // namespace engine
