#pragma once
// Text steps the mission selection's panels and items share: a localized entry put on a text with font
// slot 0, and the stores and tables they read. Each returns quietly when its service is absent (a test
// world without the core), leaving the text as it was.
#include <optional>
#include <string>

#include "armory/ArmoryServices.h"
#include "core/data/DataMission.h"

namespace engine {
class Text;
}
class MissionLoadManager;

namespace selection {

// The entry's text in the game's language; nullopt when the key is absent.
std::optional<std::string> Localized(const std::string& key);
// Puts `value` on the text with font slot 0.
void SetText(engine::Text* text, const std::string& value);
// The entry's text on the text with font slot 0 (and the entry's font size when `withSize`); a missing
// entry leaves the text as it was.
void SetLocalized(engine::Text* text, const std::string& key, bool withSize = false);
// "C{0}_M{1}_S{2}_" + suffix: the stage texts' key.
std::string StageKey(int chapter, int missionType, int level, const std::string& suffix);
// Entry `level` of a mission column, "" when the column is absent or shorter.
std::string At(const DataMission::Column& column, int level);

MissionLoadManager* Selection();
using armory::Balance;
using armory::Progress;

}  // namespace selection
