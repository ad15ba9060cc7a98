#pragma once
// Drags for the runner's script ({"drag": [dx, dy], "frames": N}): one finger moved by pixels over frames
// through the engine's touches, as a player's finger would.
#include <glm/vec2.hpp>

// The finger scripted drags use (the mouse's).
constexpr int kRunnerDragFinger = 0;

// One frame of a drag of (dx, dy) pixels over `frames` frames, starting at the centre of the screen.
// Call it once per frame with frameIndex 0, 1, 2, ...: frame 0 puts the finger down, frames 1..frames
// move it by an even share, frame frames + 1 lifts it. Returns true while the drag goes on, false once
// the finger has been lifted (then the step is over). frames below 1 count as 1; a NaN or infinite
// distance is refused (false, nothing injected).
bool RunnerDragStep(float dxPixels, float dyPixels, int frames, int frameIndex);
// The same from a given screen point (a drag that starts on a HUD control, such as the zoom knob).
bool RunnerDragStepFrom(glm::vec2 start, float dxPixels, float dyPixels, int frames, int frameIndex);
// Queues a whole drag at once: down now, one move per following frame, then up.
bool RunnerQueueDrag(glm::vec2 start, float dxPixels, float dyPixels, int frames);
