#pragma once
// The one way the game plays sound: one operation per sound, gated by the two sound options, with the
// mission ambience and the slow-motion pitch of effects.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioManager.h"
#include "engine/object/Component.h"
#include "engine/random/Random.h"
#include "engine/time/LaunchSeed.h"

class GameSoundManager : public engine::Component {
public:
    int currentAmbience = 0;
    // Effects started in the current mission while it had a slow-motion service.
    std::vector<std::shared_ptr<engine::AudioObject>> audioList;

    // The running mission's slow-motion factor while the mission has a slow-motion service; unset in
    // the lobby. Set and cleared by the mission.
    std::function<std::optional<float>()> missionTimeScale;

    void Awake() override;

    void Play_BGM_Lobby();
    void AllStop_BGM();
    void Play_AMB_InGame_amb_x(int num);
    void Play_Public_CurrentAMB_InGame();
    void AllStop_AMB();

    void Play_ES(const std::string& esName);
    void CheckGameTime(const std::string& esName);

    void Play_ES_Button_Common();
    void Play_ES_Button_Complete();
    void Play_ES_Button_List();
    void Play_ES_Button_MissionStart();
    void Play_ES_Button_MissionStart_2();
    void Play_ES_Button_WeaponType();
    void Play_ES_Button_SelectWeapon();
    void Play_ES_InGame_Button_Scope();
    void Play_ES_InGame_Fire_SniperRifle();
    void Play_ES_InGame_Fire_AssaultRifle();
    void Play_ES_InGame_Fire_Shotgun();
    void Play_ES_InGame_Fire_Pistol();
    void Play_ES_InGame_Fire_SniperRifle_Silencer();
    void Play_ES_InGame_Fire_AssaultRifle_Silencer();
    void Play_ES_InGame_Fire_Shotgun_Silencer();
    void Play_ES_InGame_Fire_Pistol_Silencer();
    void Play_ES_InGame_Reload_SniperRifle();
    void Play_ES_InGame_Reload_AssaultRifle();
    void Play_ES_InGame_Reload_Shotgun();
    void Play_ES_InGame_Reload_Pistol();
    void Play_ES_InGame_Fire_By_Target();
    void Play_ES_InGame_LastTarget();
    void Play_ES_InGame_LastTarget_Silencer();
    void Play_ES_InGame_Ride_Car();
    void Play_ES_InGame_Ride_Helicopter();
    void Play_ES_InGame_Voice_MissionStart();
    void Play_ES_InGame_Voice_MissionSuccess();
    void Play_ES_InGame_Voice_MissionFail();
    void Play_ES_InGame_Voice_Scream0();
    void Play_ES_InGame_Voice_Scream1();
    void Play_ES_InGame_Voice_Scream2();
    void Play_ES_InGame_Voice_Scream3();
    void Play_ES_InGame_Voice_Scream4();
    void Play_RandomScreamSound();
    void Test_Play();

    engine::AudioManager& Audio() { return audio_; }

private:
    bool IsMusic() const;
    bool IsSoundEffect() const;
    void PlayVoice(const std::string& name);

    engine::AudioManager audio_;
    engine::Random random_{engine::LaunchSeed(0x5A0D)};
};
