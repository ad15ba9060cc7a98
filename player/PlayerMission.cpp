#include "player/PlayerMission.h"

#include "engine/object/GameObject.h"
#include "player/Player.h"

// Until the mission root is in the scene, the rig is found by its tag and the mission parts read as absent.
namespace PlayerMission {

Player* GetPlayer() {
    engine::GameObject* tagged = engine::GameObject::FindWithTag("Player");
    return tagged ? tagged->GetComponent<Player>() : nullptr;
}
void SetPlayer(Player*) {}
engine::GameObject* HudObject() { return nullptr; }
GameDefine::GamePlayState PlayState() { return GameDefine::GamePlayState::None; }
DataWeapon* SumWeaponData() { return nullptr; }
bool HasDistanceChallenge() { return false; }
void StartAfterReady(Player*) {}
void SetSound() {}

}  // namespace PlayerMission
