#pragma once
// The draw with memory of the repeatable modes: a choice among n that is remembered in the mode progress
// of the running mission's chapter and type, so a lost stage is replayed with the same layout and a fresh
// one gets a different layout. Main thread only.
#include "core/GameDefine.h"
#include "core/data/DataModeProgress.h"

namespace engine {
class Random;
}

namespace ModeProgressDraw {

// The running mission's mode progress record; a fresh Ready record outside a mission or without stores.
DataModeProgress Read();

// On a Ready record, or a stored index of -1 or one outside 0..n-1: a uniform draw that differs from the
// stored index whenever n is 2 or more, stored under `type`. Otherwise the stored index. -1 (logged, nothing
// stored) when there is nothing to choose from; `what` names the choices in that line.
int Draw(int n, GameDefine::DataModeProgressIndexType type, engine::Random& random, const char* what);

}  // namespace ModeProgressDraw
