#pragma once
// What the armory, upgrade and wardrobe screens reach of the core: its stores and screen registry (each
// null outside a booted core), the balance values they read as JSON arrays, and the layers their models
// go on.
#include <optional>
#include <string>
#include <vector>

class BalanceDataManager_v2;
class GameSoundManager;
class LocalizationDataManager_v2;
class UIPopUpManager;
class UserSecureDataManager;

namespace armory {

UserSecureDataManager* Progress();
BalanceDataManager_v2* Balance();
UIPopUpManager* Screens();
GameSoundManager* Sound();
LocalizationDataManager_v2* Texts();

// A balance value holding a JSON array of strings; empty when absent or of another shape.
std::vector<std::string> BalanceList(const std::string& key);
std::vector<std::string> ListOf(const std::optional<std::string>& value);
// The first entry of such a value as a 32-bit float; 0 when there is none.
float FirstFloat(const std::optional<std::string>& value);
// "30%" for 0.3: the rate times 100 rounded to a whole number.
std::string PercentText(float rate);
// The layer of a project layer name ("Gun", "MainCoreUI"), named in the layer table on first use.
int LayerNumber(const std::string& name);
// Back to the ranking screen an armory screen was opened from: the mission selection under it, and its
// side panel set to the shooting range again.
void ReturnToRanking();
// The weapon's localized name (its "<key>_Name" entry); "" outside a booted core.
std::string WeaponName(const std::string& weaponKey);

}  // namespace armory
