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

// What a draw does with a stored index outside 0..n-1 on a started record.
enum class OutOfList { Redraw, KeepStored };

// On `record` Ready, or a stored index of -1: a uniform draw that differs from the stored index whenever n is
// 2 or more, stored under `type`. Otherwise the stored index; one outside the list is drawn again (Redraw) or
// given back as it is for the caller to map (KeepStored). -1 (logged, nothing stored) when there is nothing
// to choose from; `what` names the choices in that line.
int Draw(int n, GameDefine::DataModeProgressIndexType type, engine::Random& random, const char* what,
         const DataModeProgress& record, OutOfList outside = OutOfList::Redraw);
// The same over the record as it stands now.
int Draw(int n, GameDefine::DataModeProgressIndexType type, engine::Random& random, const char* what);

}  // namespace ModeProgressDraw
