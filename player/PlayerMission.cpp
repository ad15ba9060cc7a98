/*
 * Gives the rig free functions to read and change the running mission. They look the mission up
 * afresh on each call and keep nothing in between, so an absent mission or member ends in null, a
 * default value or a skipped step.
 */
#include "player/PlayerMission.h"

#include "actors/GameWaveManager.h"
#include "actors/PlayerTargetRandomizer.h"
#include "engine/object/GameObject.h"
#include "mission/ControlUI.h"
#include "mission/GamePlayDataManager.h"
#include "mission/MissionReward.h"
#include "mission/Mission_X.h"
#include "player/Player.h"

namespace PlayerMission {

Player* GetPlayer() {
    // A mission whose player is not set yet also falls through to the search by tag, so a result
    // here does not prove that a mission is running.
    if (Mission_X* m = Mission_X::Instance(); m && m->player) return m->player.Get();
    // A rig placed outside a mission (the range's test scenes) is found by its tag.
    engine::GameObject* tagged = engine::GameObject::FindWithTag("Player");
    return tagged ? tagged->GetComponent<Player>() : nullptr;
}

void SetPlayer(Player* player) {
    if (Mission_X* m = Mission_X::Instance()) m->player = player;
}

engine::GameObject* HudObject() {
    Mission_X* m = Mission_X::Instance();
    return m && m->controlUI ? m->controlUI->GetGameObject() : nullptr;
}

GameDefine::GamePlayState PlayState() {
    Mission_X* m = Mission_X::Instance();
    return m ? m->currentGamePlayState : GameDefine::GamePlayState::None;
}

DataWeapon* SumWeaponData() {
    Mission_X* m = Mission_X::Instance();
    GamePlayDataManager* data = m ? m->gamePlayDataManager.Get() : nullptr;
    // Points at the mission's own record, not a copy, so writing through it changes what later
    // callers read; SetPowersForce relies on this.
    return data && data->sumWeaponData ? &*data->sumWeaponData : nullptr;
}

bool HasDistanceChallenge() {
    Mission_X* m = Mission_X::Instance();
    if (!m || !m->missionReward || !m->missionReward->dataMission) return false;
    const auto& rows = m->missionReward->dataMission->Circumstances;
    // The level indexes the rows directly: with five rows, 4 is the last one accepted. A level of
    // -1 or 5, an absent table or an empty row all count as no challenge.
    if (!rows || m->level < 0 || m->level >= static_cast<int32_t>(rows->size())) return false;
    const auto& row = (*rows)[static_cast<size_t>(m->level)];
    return !row.empty() && row[0] != "0";
}

void StartAfterReady(Player*) {
    PlayerTargetRandomizer::StartRandomizedMission();
    if (Mission_X* m = Mission_X::Instance(); m && m->gameWaveManager) m->gameWaveManager->StartMutator();
}

void SetSound() {
    Mission_X* m = Mission_X::Instance();
    if (m && m->gamePlayDataManager) m->gamePlayDataManager->SetSound();
}

}  // namespace PlayerMission
