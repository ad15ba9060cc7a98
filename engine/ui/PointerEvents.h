#pragma once
// Pointer events a UI element receives from touches: press, release, click and the three drag events.
// A component takes an event by deriving from its handler; the event goes to the nearest handler on the
// touched element or above it.
#include <glm/vec2.hpp>

namespace engine {

class Camera2D;
class GameObject;

struct PointerEventData {
    int pointerId = 0;
    // Screen pixels, x right, y up.
    glm::vec2 position{0.0f};
    // Movement since the previous drag event (or frame).
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    // The camera of the canvas the press landed on (null for a canvas drawn straight on the screen).
    const Camera2D* pressEventCamera = nullptr;
    // The element the touch landed on when it came down.
    GameObject* pointerPress = nullptr;
    bool dragging = false;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// Released on the element it was pressed on. Buttons click without one.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

// Once per frame in which the dragging finger moved.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace engine
