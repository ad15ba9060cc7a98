#pragma once
// What the built-in run does in the armory when the equipped weapon falls short of the stage it means to
// play, as its warning offers a player: equip an owned weapon that meets the stage, else raise the equipped
// weapon's parts with the coins the player has, else buy a weapon that meets it with the currency the player
// has (the buy button equips it). The plan is a list of script steps, taps through the armory and upgrade
// screens from the play hub ("UI_PlayMenu"), back to it; a part whose step has a timed delivery is paid in
// coins and waited for on the upgrade screen, as the game clock moves with the frames.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameDefine.h"

struct RunnerArmoryPlan {
    std::vector<nlohmann::json> steps;
    std::string line;  // "equip Key_SniperRifle_T0-6 for Mission_00_Special_001"
};

// True when the equipped weapon meets the stage of the first chapter (or the row is missing); else
// `shortfall` says what it misses ("attack 160 (Key_... has 150)").
bool RunnerWeaponMeets(GameDefine::MissionType type, int stage, std::string* shortfall = nullptr);

// The plan that makes the equipped weapon meet the stage, or nullopt when nothing the player owns or can
// afford does.
std::optional<RunnerArmoryPlan> RunnerPlanArmory(GameDefine::MissionType type, int stage);
