/*
 * Turns a scripted drag into touches of one finger, either stepped by the caller frame by frame or
 * queued whole. Both ways refuse non-finite distances before touching the input.
 */
#include "devtools/RunnerInput.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Touch.h"
#include "engine/log/Log.h"
#include "engine/ui/UIRaycast.h"

namespace {
bool Finite(float dx, float dy, glm::vec2 start) {
    if (std::isfinite(dx) && std::isfinite(dy) && std::isfinite(start.x) && std::isfinite(start.y))
        return true;
    engine::Log::Warn("RunnerInput: a drag needs finite pixel distances");
    return false;
}
}  // namespace

bool RunnerDragStepFrom(glm::vec2 start, float dx, float dy, int frames, int frameIndex) {
    if (!Finite(dx, dy, start) || frameIndex < 0) return false;
    const int steps = std::max(frames, 1);
    if (frameIndex == 0) {
        engine::Touches::Down(kRunnerDragFinger, start);
        return true;
    }
    if (frameIndex <= steps) {
        // Measured from the start rather than the last position, so rounding does not add up: with
        // dx 60 over 6 frames, frame 3 is at 30 and frame 6 at exactly 60.
        const float f = static_cast<float>(frameIndex) / static_cast<float>(steps);
        engine::Touches::MoveToNextFrame(kRunnerDragFinger, start + glm::vec2(dx, dy) * f);
        return true;
    }
    // Later indices also return false but do not lift again.
    if (frameIndex == steps + 1) engine::Touches::Up(kRunnerDragFinger);
    return false;
}

bool RunnerDragStep(float dx, float dy, int frames, int frameIndex) {
    return RunnerDragStepFrom(engine::UIRaycast::ScreenSize() * 0.5f, dx, dy, frames, frameIndex);
}

bool RunnerQueueDrag(glm::vec2 start, float dx, float dy, int frames) {
    if (!Finite(dx, dy, start)) return false;
    engine::Touches::Drag(kRunnerDragFinger, start, start + glm::vec2(dx, dy), std::max(frames, 1));
    return true;
}
