#pragma once
// Keys as the game reads them each frame (the phone's back button arrives as Escape); tests and the
// runner's script inject presses, which take effect at the start of the next frame.
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

namespace engine {

enum class KeyCode : int { None = 0, Escape, Return, Space, Backspace, Count };

// "Escape", "Back" (the phone's back button) ... -> key; None for an unknown name.
KeyCode KeyCodeFromName(const std::string& name);
const char* KeyCodeName(KeyCode key);

class Input {
public:
    // True during the one frame in which the key went down / up.
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // True while the key is held.
    static bool GetKey(KeyCode key);

    // Injection. Presses and releases land at the start of the next frame, in the order given; a key
    // pressed and released before that frame still reads down for it and up for the one after.
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    // Down in the next frame, up in the frame after.
    static void TapKey(KeyCode key);
    // The phone's back button.
    static void PressBack() { TapKey(KeyCode::Escape); }

    // Axes by name, as the input settings define them: "Horizontal" (-1..1, holds its value until set
    // again, as a held key does) and "Mouse ScrollWheel" (one frame's scroll). An unknown name reads 0
    // and is logged once. Set values land at the start of the next frame.
    static float GetAxis(const std::string& axisName);
    static void SetAxis(const std::string& axisName, float value);
    // A scroll of `delta` read by "Mouse ScrollWheel" in the next frame only.
    static void Scroll(float delta);

    // The mouse is finger 0 of the touches: button 0 went down this frame, and where it is (or was last).
    static bool GetMouseButtonDown(int button);
    static glm::vec2 MousePosition();

    // Drops held keys and pending presses (also run on Engine::Reset).
    static void Reset();
    // Moves pending presses into the current frame; the engine runs it at the start of every frame.
    static void BeginFrame();
};

}  // namespace engine
