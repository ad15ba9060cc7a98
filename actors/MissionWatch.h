#pragma once
// Per-frame watches of the running mission that the waves and randomisers start on: a condition read each
// frame, reported on the frames it turns true (the first frame counts when it holds then). Main thread only.
#include <functional>

#include "engine/time/Disposable.h"

namespace MissionWatch {

// `onTrue` on each frame `condition` turns true; with `once`, on the first such frame only.
engine::Disposable WhenTrue(std::function<bool()> condition, std::function<void()> onTrue, bool once);
// The same for the mission's HUD object being active.
engine::Disposable WhenHudShown(std::function<void()> onShown, bool once);
bool HudShown();

}  // namespace MissionWatch
