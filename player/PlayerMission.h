#pragma once
// What the rig reads of, and hands to, the running mission: kept in one place so the rig's rules do not
// depend on how the mission root lays out its members.
#include "core/GameDefine.h"

class DataWeapon;
class Player;
namespace engine {
class GameObject;
}

namespace PlayerMission {

// The mission's rig (Mission_X::player); null outside a mission.
Player* GetPlayer();
void SetPlayer(Player* player);
// The HUD object; null when the mission has none (yet).
engine::GameObject* HudObject();
GameDefine::GamePlayState PlayState();
// The effective record of the equipped weapon the mission set-up computed; null before it.
DataWeapon* SumWeaponData();
// The stage has a distance challenge: its Circumstances row does not begin with "0".
bool HasDistanceChallenge();
// The mission's ready follow-ups: randomised placement, then the wave mutator, where the scene has them.
void StartAfterReady(Player* player);
// The mission ambience and the gun's fire and reload sounds, once the silencer is known.
void SetSound();

}  // namespace PlayerMission
