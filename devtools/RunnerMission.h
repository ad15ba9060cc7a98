#pragma once
// Loads a mission scene by name for checks, through the game's own scene switcher, without playing the
// title and the lobby first.
//
// With the core object up (the boot has run), the switcher loads the mission at once. Without it, the
// core scene "01_MainCore" is loaded first, so the core starts as it does at boot (stores, shipped
// tables, content catalogue), and one frame later the switcher loads the mission. The data loader, the
// sign-in and the lobby do not run: the player plays with the progress already saved in the data folder
// (a fresh folder: the starter weapon), no energy is spent and the server is not asked for anything.
#include <string>

// False (logged) for a name that is not a mission scene of the content; nothing is loaded then.
bool LoadMissionForChecks(const std::string& sceneName);
