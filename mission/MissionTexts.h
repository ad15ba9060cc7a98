#pragma once
// The localized texts of a mission's HUD and screens: lookups in the current language, font 0, and the
// stage keys "C{chapter}_M{type}_S{level}_" and "C{chapter}_M{type}_Random{index}_".
#include <string>

namespace engine {
class Text;
}
class Mission_X;

namespace MissionTexts {
// The entry's text in the current language; "" when the key has none or the table is not up.
std::string Localized(const std::string& key);
// Sets the text and gives it font 0 of the current language.
void SetText(engine::Text* text, const std::string& value);
void SetLocalized(engine::Text* text, const std::string& key);
void ReplaceAll(std::string& text, const std::string& what, const std::string& with);
// "C{chapter}_M{type}"
std::string ChapterTypeStem(const Mission_X& m);
// "C{chapter}_M{type}_S{level}"
std::string StageStem(const Mission_X& m);
// "C{chapter}_M{type}_Random{MissionInfoIndex}": a repeatable mode's randomly drawn briefing.
std::string RandomStem(const Mission_X& m);
}  // namespace MissionTexts
