#pragma once
// Fingers on the screen as the game reads them each frame, and the gesture events (touch start, touch
// held, touch end) that follow them. Tests and the runner's script inject touches, which take effect at
// the start of the next frame; the mouse is finger 0. Positions are screen pixels, x right, y up.
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/time/Disposable.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    // Movement since the previous frame.
    glm::vec2 deltaPosition{0.0f};
    glm::vec2 startPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
    // A UI element that takes touches lay under the point where the finger came down.
    bool startedOverUi = false;
};

class Touches {
public:
    // The fingers of this frame, in the order they came down (ended ones for their last frame).
    static const std::vector<Touch>& All();
    static int TouchCount();
    // nullptr when that finger is not on the screen this frame.
    static const Touch* Find(int fingerId);

    // Injection. A finger changes phase at most once per frame: moves queued before the next frame add up
    // into one movement, a lift waits for the frame after a pending move.
    static void Down(int fingerId, glm::vec2 position);
    static void MoveTo(int fingerId, glm::vec2 position);
    // Like MoveTo, but lands in a frame of its own (one step of a scripted drag).
    static void MoveToNextFrame(int fingerId, glm::vec2 position);
    static void Up(int fingerId);
    // Down at `from`, `frames` even steps to `to` (one per frame), then up.
    static void Drag(int fingerId, glm::vec2 from, glm::vec2 to, int frames);
    // Down and up at one point.
    static void Tap(int fingerId, glm::vec2 position);
    // The mouse: button 0 held is finger 0.
    static void MouseDown(glm::vec2 position) { Down(0, position); }
    static void MouseMove(glm::vec2 position) { MoveTo(0, position); }
    static void MouseUp() { Up(0); }
    // Queued changes not yet applied.
    static bool HasPending();

    // The UI marks fingers that come down on one of its elements (it runs before the gesture events).
    static void MarkStartedOverUi(int fingerId);
    // Called in every frame after the touches changed, before the gesture events; the UI dispatches its
    // pointer events here.
    static void SetUiDispatcher(std::function<void(const std::vector<Touch>&)> dispatch);

    // Drops fingers and pending changes (also run on Engine::Reset).
    static void Reset();
    // Applies pending changes and raises the events; the engine runs it at the start of every frame.
    static void BeginFrame();
};

// What a gesture handler is told about one finger.
struct Gesture {
    int fingerIndex = 0;
    glm::vec2 position{0.0f};
    // Movement since the previous frame, in screen pixels.
    glm::vec2 delta{0.0f};
    glm::vec2 startPosition{0.0f};
    bool startedOverUi = false;
};

// Touch start (the frame a finger comes down), touch held (every frame it is down, moving or not, the
// first frame included) and touch end (the frame it lifts). Handlers are kept until their handle is
// disposed; components keep the handle in their Disposables().
class TouchGestures {
public:
    using Handler = std::function<void(const Gesture&)>;
    static Disposable OnTouchStart(Handler fn);
    static Disposable OnTouchDown(Handler fn);
    static Disposable OnTouchUp(Handler fn);

    // When set, fingers that came down on a UI element are not reported (a drag on the zoom slider does
    // not also turn the view). Off by default; Engine::Reset turns it off.
    static void SetIgnoreStartedOverUi(bool ignore);
    static bool IgnoresStartedOverUi();
};

}  // namespace engine
