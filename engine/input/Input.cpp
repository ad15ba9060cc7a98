/*
 * Gathers injected key, axis and scroll changes in pending storage and moves them, once per frame,
 * into the fields the getters read. BeginFrame does the move; the key, axis and scroll calls hook
 * it to the frame start on first use, so no setup call is needed. The mouse queries bypass this
 * queue and read finger 0 from Touches.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <deque>
#include <set>

#include "engine/input/Touch.h"
#include "engine/log/Log.h"
#include "engine/time/FrameHooks.h"

namespace engine {

namespace {

constexpr int kKeys = static_cast<int>(KeyCode::Count);

struct Pending {
    KeyCode key;
    bool down;
};

struct InputState {
    std::array<bool, kKeys> held{};
    std::array<bool, kKeys> downThisFrame{};
    std::array<bool, kKeys> upThisFrame{};
    std::deque<Pending> pending;
    float horizontal = 0, scroll = 0;
    float pendingHorizontal = 0, pendingScroll = 0;
    bool horizontalSet = false;
    glm::vec2 mouse{0.0f};
    std::set<std::string> unknownAxes;  // logged once each
};

constexpr const char* kHorizontal = "Horizontal";
constexpr const char* kScrollWheel = "Mouse ScrollWheel";

InputState& State() {
    static InputState state;
    return state;
}

// Hooks register on first use so a program that never reads input pays nothing.
void EnsureHooked() {
    static const bool hooked = [] {
        FrameHooks::Add(FramePhase::FrameStart, [] { Input::BeginFrame(); });
        FrameHooks::AddReset([] { Input::Reset(); });
        return true;
    }();
    (void)hooked;
}

// None and Count both fall outside the range, so a valid key can index the arrays. Keys are
// checked before they are queued, which is why BeginFrame indexes without a test.
bool Valid(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }

int Index(KeyCode key) { return static_cast<int>(key); }

}  // namespace

KeyCode KeyCodeFromName(const std::string& name) {
    if (name == "Escape" || name == "Back" || name == "back") return KeyCode::Escape;
    if (name == "Return" || name == "Enter") return KeyCode::Return;
    if (name == "Space") return KeyCode::Space;
    if (name == "Backspace") return KeyCode::Backspace;
    return KeyCode::None;
}

const char* KeyCodeName(KeyCode key) {
    switch (key) {
        case KeyCode::Escape: return "Escape";
        case KeyCode::Return: return "Return";
        case KeyCode::Space: return "Space";
        case KeyCode::Backspace: return "Backspace";
        default: return "None";
    }
}

bool Input::GetKeyDown(KeyCode key) {
    EnsureHooked();
    return Valid(key) && State().downThisFrame[Index(key)];
}

bool Input::GetKeyUp(KeyCode key) {
    EnsureHooked();
    return Valid(key) && State().upThisFrame[Index(key)];
}

bool Input::GetKey(KeyCode key) {
    EnsureHooked();
    return Valid(key) && State().held[Index(key)];
}

void Input::PressKey(KeyCode key) {
    EnsureHooked();
    if (Valid(key)) State().pending.push_back({key, true});
}

void Input::ReleaseKey(KeyCode key) {
    EnsureHooked();
    if (Valid(key)) State().pending.push_back({key, false});
}

void Input::TapKey(KeyCode key) {
    PressKey(key);
    ReleaseKey(key);
}

float Input::GetAxis(const std::string& axisName) {
    EnsureHooked();
    if (axisName == kHorizontal) return State().horizontal;
    if (axisName == kScrollWheel) return State().scroll;
    if (State().unknownAxes.insert(axisName).second)
        Log::Error("Input: no axis named '" + axisName + "'; it reads 0");
    return 0;
}

// Horizontal values set before the next frame replace one another, clamped, so 3 lands as 1.
// Scroll values add up without a clamp: 1 and then 2 read as 3.
void Input::SetAxis(const std::string& axisName, float value) {
    EnsureHooked();
    if (axisName == kScrollWheel) {
        Scroll(value);
    } else if (axisName == kHorizontal) {
        State().pendingHorizontal = std::clamp(value, -1.0f, 1.0f);
        State().horizontalSet = true;
    } else {
        Log::Error("Input: no axis named '" + axisName + "'; nothing is set");
    }
}

void Input::Scroll(float delta) {
    EnsureHooked();
    State().pendingScroll += delta;
}

bool Input::GetMouseButtonDown(int button) {
    if (button != 0) return false;
    const Touch* t = Touches::Find(0);
    return t && t->phase == TouchPhase::Began;
}

glm::vec2 Input::MousePosition() {
    if (const Touch* t = Touches::Find(0)) State().mouse = t->position;
    return State().mouse;
}

// Axis values, the remembered mouse position and the record of axes already logged go as well, so
// an unknown name is logged again afterwards. The frame hooks stay registered.
void Input::Reset() { State() = InputState{}; }

void Input::BeginFrame() {
    InputState& s = State();
    s.downThisFrame.fill(false);
    s.upThisFrame.fill(false);
    // One change per key and frame, so a tap reads down in one frame and up in the next.
    std::array<bool, kKeys> changed{};
    // Changes to a key that has already changed in this frame, kept in queue order. Two taps of a
    // released key queue down, up, down, up: the first frame takes the first down and defers the
    // other three, and the taps need four frames in all.
    std::deque<Pending> later;
    while (!s.pending.empty()) {
        const Pending p = s.pending.front();
        s.pending.pop_front();
        const int i = Index(p.key);
        if (changed[i]) {
            later.push_back(p);
            continue;
        }
        // Dropping an entry leaves `changed` unset, so the key's next entry can still land in this
        // frame. After press, press, release, the second frame drops the repeated press and takes
        // the release.
        if (p.down == s.held[i]) continue;  // already in that state
        changed[i] = true;
        s.held[i] = p.down;
        (p.down ? s.downThisFrame : s.upThisFrame)[i] = true;
    }
    s.pending = std::move(later);
    if (s.horizontalSet) s.horizontal = s.pendingHorizontal;
    s.horizontalSet = false;
    // Copied even when nothing was scrolled: that zero is what ends a scroll after one frame.
    s.scroll = s.pendingScroll;
    s.pendingScroll = 0;
}

}  // namespace engine
