#pragma once
// Keys as the game reads them each frame (the phone's back button arrives as Escape); tests and the
// runner's script inject presses, which take effect at the start of the next frame.
#include <cstdint>
#include <string>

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

    // Drops held keys and pending presses (also run on Engine::Reset).
    static void Reset();
    // Moves pending presses into the current frame; the engine runs it at the start of every frame.
    static void BeginFrame();
};

}  // namespace engine
