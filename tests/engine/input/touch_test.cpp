// Touches injected as the runner's script does, read back frame by frame through the gesture events,
// the UI's pointer events and the screen layout of rectangles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Touch.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRaycast.h"

using namespace engine;

namespace {

// Touches, gestures and the engine are all driven through static calls, so no test owns their
// state. Resetting on both sides separates one test from the next, even when an assertion ends a
// test early.
class TouchTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
    static void Step(int frames = 1) { Engine::StepFrames(frames); }
};

// Records what the gesture events report, as "start 1 (0,0)", "down 1 (10,0)", "up 1".
struct GestureLog {
    std::vector<std::string> lines;
    // The handlers capture this and write to lines, so a log must stay where it was built while
    // they are subscribed. Being declared after lines, this member is destroyed before the vector
    // the handlers feed.
    CompositeDisposable subs;
    // The cast cuts fractions off toward zero, so a delta of 0.9 would be logged as 0. The tests
    // use whole-number positions and deltas to keep the strings exact.
    static std::string V(glm::vec2 v) {
        return "(" + std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y)) + ")";
    }
    GestureLog() {
        subs.Add(TouchGestures::OnTouchStart([this](const Gesture& g) { lines.push_back("start " + std::to_string(g.fingerIndex)); }));
        subs.Add(TouchGestures::OnTouchDown(
            [this](const Gesture& g) { lines.push_back("down " + std::to_string(g.fingerIndex) + " " + V(g.delta)); }));
        subs.Add(TouchGestures::OnTouchUp([this](const Gesture& g) { lines.push_back("up " + std::to_string(g.fingerIndex)); }));
    }
    std::vector<std::string> Take() {
        auto out = std::move(lines);
        // A moved-from vector has unspecified contents, so the clear is what guarantees that the
        // next call returns only later gestures.
        lines.clear();
        return out;
    }
};

// Everything for finger 1 is queued before the first frame, yet it plays out over three: began,
// both moves together, ended. Going from (100,100) by way of (110,100) to (130,90) gives the
// single delta (30,-10).
TEST_F(TouchTest, FingersChangeOncePerFrameAndGesturesFollowThem) {
    GestureLog log;
    Touches::Down(1, {100, 100});
    Touches::MoveTo(1, {110, 100});  // waits for the frame after the touch began
    Touches::MoveTo(1, {130, 90});   // adds up with the one before
    Touches::Up(1);
    Touches::MouseDown({5, 5});  // the mouse is finger 0

    struct Frame {
        std::vector<std::string> gestures;
        TouchPhase phase1;
    };
    // Finger 1 was queued before the mouse and its lines come first in each frame. A starting
    // touch reports a zero "down" along with its "start", while the frame that lifts it reports
    // "up" and no "down".
    const std::vector<Frame> frames = {
        {{"start 1", "down 1 (0,0)", "start 0", "down 0 (0,0)"}, TouchPhase::Began},
        {{"down 1 (30,-10)", "down 0 (0,0)"}, TouchPhase::Moved},
        {{"up 1", "down 0 (0,0)"}, TouchPhase::Ended},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        Step();
        EXPECT_EQ(log.Take(), frames[i].gestures) << "frame " << i;
        // An ended touch can still be found in the frame of its end and is gone one frame later,
        // so this stops the test before the phase is read through a null pointer.
        ASSERT_NE(Touches::Find(1), nullptr);
        EXPECT_EQ(Touches::Find(1)->phase, frames[i].phase1) << "frame " << i;
    }
    Step();
    EXPECT_EQ(Touches::Find(1), nullptr);
    EXPECT_EQ(Touches::Find(0)->phase, TouchPhase::Stationary);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"down 0 (0,0)"})) << "held, not moving";

    // A scripted drag moves in even steps, one per frame.
    Touches::MouseUp();
    // Three steps over (90,30) are (30,10) each. With the touch and the lift in frames of their
    // own the drag needs five frames; the sixth must add no line.
    Touches::Drag(2, {0, 0}, {90, 30}, 3);
    Step(6);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"up 0", "start 2", "down 2 (0,0)", "down 2 (30,10)", "down 2 (30,10)",
                                                    "down 2 (30,10)", "up 2"}));
    EXPECT_FALSE(Touches::HasPending());

    log.subs.Dispose();
    // A tap is a press and a lift, so two frames play it out in full.
    Touches::Tap(3, {1, 1});
    Step(2);
    EXPECT_TRUE(log.Take().empty()) << "disposed handlers hear nothing";
}

// A draggable knob that journals its pointer events with the track-local point of the pointer.
class Knob : public Image, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    std::vector<std::string> events;
    // The fixture points this at the knob's parent before any drag. The logged point is relative
    // to this rectangle's pivot in canvas units, while the logged delta stays in screen pixels.
    RectTransform* track = nullptr;
    void OnBeginDrag(const PointerEventData& d) override { events.push_back("begin " + GestureLog::V(d.position)); }
    void OnDrag(const PointerEventData& d) override {
        glm::vec2 local{0.0f};
        UIRaycast::ScreenPointToLocalPointInRectangle(track, d.position, d.pressEventCamera, local);
        events.push_back("drag " + GestureLog::V(d.delta) + " at " + GestureLog::V(local));
    }
    void OnEndDrag(const PointerEventData& d) override { events.push_back("end " + GestureLog::V(d.position)); }
};

class UiTouchTest : public TouchTest {
protected:
    void SetUp() override {
        // The base reset runs before anything is built, so the canvas and its children go into a
        // fresh engine.
        TouchTest::SetUp();
        Application::SetScreenSize(1920, 1080);
        // A screen canvas laid out for 960 x 540: two pixels per unit.
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        auto* scaler = canvas->AddComponent<CanvasScaler>();
        // Both ratios, 1920/960 and 1080/540, are 2, so the scale is the same whether width or
        // height decides it.
        scaler->uiScaleMode = CanvasScaler::ScaleWithScreenSize;
        scaler->referenceResolution = {960, 540};
        canvas->AddComponent<RectTransform>();
        // A track 300 units tall on the right edge, pivot at its bottom.
        trackObj = GameObject::Create("Track", canvas);
        track = trackObj->AddComponent<RectTransform>();
        track->anchorMin = track->anchorMax = {1.0f, 0.5f};
        track->pivot = {0.5f, 0.0f};
        track->sizeDelta = {40, 300};
        track->anchoredPosition = {-50, -150};
        GameObject* knobObj = GameObject::Create("Knob", trackObj);
        auto* knobRect = knobObj->AddComponent<RectTransform>();
        knobRect->sizeDelta = {40, 40};
        knobRect->anchorMin = knobRect->anchorMax = {0.5f, 0.0f};
        // Measured from the bottom middle of the track, this puts the knob's centre at (910,140)
        // units, which is (1820,280) in pixels, where the drag test starts.
        knobRect->anchoredPosition = {0, 20};
        knob = knobObj->AddComponent<Knob>();
        knob->track = track;

        buttonObj = GameObject::Create("Button_Fire", canvas);
        auto* br = buttonObj->AddComponent<RectTransform>();
        // Anchor and pivot share the bottom-left corner, and 100 units make 200 pixels, so a
        // release at (1000,1000) is well off the button.
        br->anchorMin = br->anchorMax = {0.0f, 0.0f};
        br->pivot = {0.0f, 0.0f};
        br->sizeDelta = {100, 100};
        buttonObj->AddComponent<Image>();
        button = buttonObj->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        Step();
    }

    GameObject* canvas = nullptr;
    GameObject* trackObj = nullptr;
    RectTransform* track = nullptr;
    Knob* knob = nullptr;
    GameObject* buttonObj = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(UiTouchTest, ScreenPointsMapIntoRectangles) {
    // The track: centre x at 960 - 50 = 910 units, bottom at 270 - 150 = 120 units; in pixels twice that.
    const ScreenRect r = UIRaycast::ScreenRectOf(track);
    // The 40 units of width lie evenly about the pivot, 890 to 930, and the 300 of height rise
    // from it, 120 to 420. Doubled, that is 1780 to 1860 and 240 to 840.
    EXPECT_EQ(r.min, glm::vec2(1780, 240));
    EXPECT_EQ(r.max, glm::vec2(1860, 840));
    EXPECT_EQ(canvas->GetComponent<RectTransform>()->RectSize(), glm::vec2(960, 540)) << "the canvas spans the screen";

    struct Case {
        glm::vec2 screen;
        glm::vec2 local;
    };
    // Local points count from the pivot in units: (1800,300) is (900,150) on the canvas, and less
    // (910,120) that leaves (-10,30). The last row lies far outside the track and must map all the
    // same.
    for (const Case& c : std::vector<Case>{{{1820, 240}, {0, 0}}, {{1820, 840}, {0, 300}}, {{1800, 300}, {-10, 30}},
                                           {{0, 0}, {-910, -120}}}) {
        // Starting at -1 means a call that left the output untouched could not pass the row that
        // expects (0,0).
        glm::vec2 local{-1.0f};
        ASSERT_TRUE(UIRaycast::ScreenPointToLocalPointInRectangle(track, c.screen, nullptr, local));
        EXPECT_EQ(local, c.local) << c.screen.x << "," << c.screen.y;
    }
    glm::vec2 unused;
    EXPECT_FALSE(UIRaycast::ScreenPointToLocalPointInRectangle(nullptr, {0, 0}, nullptr, unused));

    // A smaller screen: the same layout at a smaller scale.
    Application::SetScreenSize(960, 540);
    // No frame runs after the resize, so the rectangle has to follow the new screen size at once.
    // The scale is now 1, and 910 - 20 = 890.
    EXPECT_EQ(UIRaycast::ScreenRectOf(track).min, glm::vec2(890, 120));
}

TEST_F(UiTouchTest, DragOnAControlDeliversItsDeltas) {
    TouchGestures::SetIgnoreStartedOverUi(true);
    GestureLog gestures;
    glm::vec2 at;
    ASSERT_TRUE(UIRaycast::TapPoint(knob->GetGameObject(), at));
    EXPECT_EQ(at, glm::vec2(1820, 280));  // 20 units above the track's bottom
    Touches::Drag(4, at, at + glm::vec2(0, 60), 3);
    Step(5);
    // The press alone begins no drag; the first move brings both "begin" and "drag", with the
    // pointer already at y 300. Each step of 20 pixels is 10 units on the track: 300/2 - 120 = 30,
    // then 40 and 50.
    EXPECT_EQ(knob->events, (std::vector<std::string>{"begin (1820,300)", "drag (0,20) at (0,30)", "drag (0,20) at (0,40)",
                                                      "drag (0,20) at (0,50)", "end (1820,340)"}));
    EXPECT_TRUE(gestures.Take().empty()) << "a touch that began on the UI is not a look drag";

    TouchGestures::SetIgnoreStartedOverUi(false);
    Touches::Drag(4, {500, 500}, {530, 500}, 1);  // on no element: the gestures have it, the knob not
    Step(3);
    EXPECT_EQ(gestures.Take(), (std::vector<std::string>{"start 4", "down 4 (0,0)", "down 4 (30,0)", "up 4"}));
    EXPECT_EQ(knob->events.size(), 5u);
}

TEST_F(UiTouchTest, TapsLandOnTheTopmostElement) {
    glm::vec2 at;
    ASSERT_TRUE(UIRaycast::TapPoint(buttonObj, at));
    EXPECT_EQ(UIRaycast::TopAt(at), buttonObj);
    Touches::Tap(1, at);
    Step(2);
    EXPECT_EQ(clicks, 1);

    // Released off the button: no click.
    Touches::Down(1, at);
    // Press, move and lift get a frame each, so the button sees the press but the pointer has left
    // it by the time of the release.
    Touches::MoveToNextFrame(1, {1000, 1000});
    Touches::Up(1);
    Step(3);
    EXPECT_EQ(clicks, 1);

    // A dialog on a canvas sorted above covers it.
    GameObject* dialog = GameObject::Create("Dialog");
    dialog->AddComponent<Canvas>()->sortingOrder = 5;
    auto* scaler = dialog->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleWithScreenSize;
    scaler->referenceResolution = {960, 540};
    dialog->AddComponent<RectTransform>();
    GameObject* dim = GameObject::Create("Dim", dialog);
    auto* dimRect = dim->AddComponent<RectTransform>();
    // Anchors in opposite corners with no extra size stretch the rectangle over the whole canvas,
    // so it covers the button's tap point.
    dimRect->anchorMin = {0, 0};
    dimRect->anchorMax = {1, 1};
    dimRect->sizeDelta = {0, 0};
    dim->AddComponent<Image>();
    EXPECT_EQ(UIRaycast::TopAt(at), dim);
    // Hits come topmost first, and the covered button is still among them; only the first one gets
    // the tap, as the unchanged click count shows.
    EXPECT_EQ(UIRaycast::RaycastAll(at), (std::vector<GameObject*>{dim, buttonObj}));
    Touches::Tap(1, at);
    Step(2);
    EXPECT_EQ(clicks, 1);

    // With the cover out of the raycast, the tap is no longer blocked by it, so the missing click
    // is down to the button's own switch. Turning just that switch back on brings the click.
    dim->GetComponent<Image>()->raycastTarget = false;
    button->SetInteractable(false);
    Touches::Tap(1, at);
    Step(2);
    EXPECT_EQ(clicks, 1) << "a button that takes no touches does not click";
    button->SetInteractable(true);
    Touches::Tap(1, at);
    Step(2);
    EXPECT_EQ(clicks, 2);
}

}  // namespace
