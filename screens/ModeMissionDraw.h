#pragma once
// The draw of a repeatable mode's next random mission once the last one was played to its end: each index
// is drawn below its bound without repeating the last choice, the positions are kept, and the new record
// is stored Ready with the next mission number.
#include "core/GameDefine.h"
#include "core/data/DataModeProgress.h"

namespace engine {
class Random;
}

namespace modedraw {

// pick(max, old): a draw below `max` that is never `old` while max >= 2 (a repeat moves on by one).
int32_t Pick(engine::Random& random, int32_t max, int32_t old);
// Draws, stores under (chapter, missionType) and returns the record that follows `previous`.
DataModeProgress Draw(engine::Random& random, const DataModeProgress& previous, int chapter,
                      GameDefine::MissionType missionType);

}  // namespace modedraw
