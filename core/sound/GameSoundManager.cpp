/*
 * Turns game events into calls on one audio manager, which reads its configuration in Awake.
 * Starts of music and ambience are gated by the music option, effects and voices by the effect
 * option; the stops work whatever the options say. Effects go through Play_ES, except a
 * bystander's shot: it starts the sound and then lets CheckGameTime set the pitch while
 * missionTimeScale yields a factor. The objects repitched that way are held in audioList until
 * Play_AMB_InGame_amb_x empties it.
 */
#include "core/sound/GameSoundManager.h"

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Paths.h"

ENGINE_REGISTER_COMPONENT(GameSoundManager)

namespace {
const char* const kLobbyMusic = "BGM_Lobby";
}

void GameSoundManager::Awake() {
    std::string error;
    // A failed load is only logged; Awake does not disable the component.
    if (!audio_.LoadConfigFile(engine::Paths::DataRoot() + "/audio/SoundConfig.json", &error))
        GameUtils::Log("GameSoundManager / Awake () / " + error);
}

// Without a core object or its settings music counts as on, so only a false in staticSet mutes it.
// IsSoundEffect follows the same rule.
bool GameSoundManager::IsMusic() const {
    MainCore* core = MainCore::Instance();
    return !core || !core->staticSet || core->staticSet->IsMusic;
}

bool GameSoundManager::IsSoundEffect() const {
    MainCore* core = MainCore::Instance();
    return !core || !core->staticSet || core->staticSet->IsSoundEffect;
}

void GameSoundManager::Play_BGM_Lobby() {
    // The playing check keeps repeated calls from starting the track a second time.
    if (IsMusic() && !audio_.IsPlaying(kLobbyMusic)) audio_.Play(kLobbyMusic);
}

void GameSoundManager::AllStop_BGM() { audio_.Stop(kLobbyMusic); }

void GameSoundManager::Play_AMB_InGame_amb_x(int num) {
    if (IsMusic()) {
        if (!audio_.IsAmbienceTrackEnabled()) audio_.EnableAmbienceTrack(true);
        GameUtils::Log("GameSoundManager Play_AMB_InGame_amb_x : " + std::to_string(num));
        // Set only while music is on; with the option off the former number stays.
        currentAmbience = num;
        audio_.PlayAmbienceSound("AMB_InGame_amb_" + std::to_string(num), 1.0f, 0, 0);
    }
    // Stands outside the option test, so the list lets go of its effect objects even when music is
    // off.
    audioList.clear();
}

// Switches the ambience track back on after AllStop_AMB has disabled it. No sound is started here;
// currentAmbience goes only to the log.
void GameSoundManager::Play_Public_CurrentAMB_InGame() {
    if (!IsMusic()) return;
    if (!audio_.IsAmbienceTrackEnabled()) audio_.EnableAmbienceTrack(true);
    GameUtils::Log("GameSoundManager Play_Public_CurrentAMB_InGame : " + std::to_string(currentAmbience));
}

void GameSoundManager::AllStop_AMB() {
    GameUtils::Log("GameSoundManager AllStop_AMB");
    audio_.EnableAmbienceTrack(false);
}

void GameSoundManager::Play_ES(const std::string& esName) {
    if (!IsSoundEffect()) return;
    audio_.Play(esName);
    // Must follow Play: CheckGameTime walks the sounds already playing under this name and would
    // miss the new one if it ran first.
    CheckGameTime(esName);
}

void GameSoundManager::CheckGameTime(const std::string& esName) {
    // The final shot keeps its pitch through the slow motion.
    if (esName == "SoundEffect_InGame_LastTarget" || esName == "SoundEffect_InGame_LastTarget_Silencer") return;
    // Calling an empty std::function throws, so it is tested first. A set function may still
    // answer with no factor, which also leaves the pitch alone.
    if (!missionTimeScale) return;
    std::optional<float> f = missionTimeScale();
    if (!f) return;
    // A factor below 0.5 is doubled, any other is used as it stands: 0.2 gives pitch 0.4, 0.75
    // gives 0.75 and 1 gives 1.
    const float pitch = 2.0f * *f < 1.0f ? 2.0f * *f : *f;
    // Matches by name, so an instance still sounding from an earlier call is repitched too and can
    // stand in audioList more than once.
    audio_.ForEachPlaying(esName, [&](const std::shared_ptr<engine::AudioObject>& obj) {
        audioList.push_back(obj);
        obj->SetPitch(pitch);
    });
}

// A line that is still being spoken is not started over; otherwise it is an ordinary effect with
// the same option and pitch handling.
void GameSoundManager::PlayVoice(const std::string& name) {
    if (audio_.IsPlaying(name)) return;
    Play_ES(name);
}

// The names passed by these wrappers are lookup keys for the audio manager, so a change here has
// to match the audio data.
void GameSoundManager::Play_ES_Button_Common() { Play_ES("SoundEffect_Button_Common"); }
void GameSoundManager::Play_ES_Button_Complete() { Play_ES("SoundEffect_Button_Complete"); }
void GameSoundManager::Play_ES_Button_List() { Play_ES("SoundEffect_Button_List"); }
void GameSoundManager::Play_ES_Button_MissionStart() { Play_ES("SoundEffect_Button_MissionStart"); }
void GameSoundManager::Play_ES_Button_MissionStart_2() { Play_ES("SoundEffect_Button_MissionStart_2"); }
void GameSoundManager::Play_ES_Button_WeaponType() { Play_ES("SoundEffect_Button_WeaponType"); }
void GameSoundManager::Play_ES_Button_SelectWeapon() { Play_ES("SoundEffect_Button_SelectWeapon"); }
void GameSoundManager::Play_ES_InGame_Button_Scope() { Play_ES("SoundEffect_InGame_Button_Scope"); }
void GameSoundManager::Play_ES_InGame_Fire_SniperRifle() { Play_ES("SoundEffect_InGame_Fire_SniperRifle"); }
void GameSoundManager::Play_ES_InGame_Fire_AssaultRifle() { Play_ES("SoundEffect_InGame_Fire_AssaultRifle"); }
void GameSoundManager::Play_ES_InGame_Fire_Shotgun() { Play_ES("SoundEffect_InGame_Fire_Shotgun"); }
void GameSoundManager::Play_ES_InGame_Fire_Pistol() { Play_ES("SoundEffect_InGame_Fire_Pistol"); }
void GameSoundManager::Play_ES_InGame_Fire_SniperRifle_Silencer() {
    Play_ES("SoundEffect_InGame_Fire_SniperRifle_Silencer");
}
void GameSoundManager::Play_ES_InGame_Fire_AssaultRifle_Silencer() {
    Play_ES("SoundEffect_InGame_Fire_AssaultRifle_Silencer");
}
void GameSoundManager::Play_ES_InGame_Fire_Shotgun_Silencer() { Play_ES("SoundEffect_InGame_Fire_Shotgun_Silencer"); }
void GameSoundManager::Play_ES_InGame_Fire_Pistol_Silencer() { Play_ES("SoundEffect_InGame_Fire_Pistol_Silencer"); }
void GameSoundManager::Play_ES_InGame_Reload_SniperRifle() { Play_ES("SoundEffect_InGame_Reload_SniperRifle"); }
void GameSoundManager::Play_ES_InGame_Reload_AssaultRifle() { Play_ES("SoundEffect_InGame_Reload_AssaultRifle"); }
void GameSoundManager::Play_ES_InGame_Reload_Shotgun() { Play_ES("SoundEffect_InGame_Reload_Shotgun"); }
void GameSoundManager::Play_ES_InGame_Reload_Pistol() { Play_ES("SoundEffect_InGame_Reload_Pistol"); }

void GameSoundManager::Play_ES_InGame_Fire_By_Target() {
    // Goes straight to the audio manager, so the option is tested here, and this call sets no
    // slow-motion pitch and adds nothing to audioList.
    if (!IsSoundEffect()) return;
    // A bystander's gun is heard at half the volume of the player's.
    const std::string name = "SoundEffect_InGame_Fire_AssaultRifle";
    audio_.SetCategoryVolume(name, 0.5f);
    audio_.Play(name);
    // The player's assault rifle plays under the same name; left at 0.5, its later shots would be
    // halved as well.
    audio_.SetCategoryVolume(name, 1.0f);
}

void GameSoundManager::Play_ES_InGame_LastTarget() { Play_ES("SoundEffect_InGame_LastTarget"); }
void GameSoundManager::Play_ES_InGame_LastTarget_Silencer() { Play_ES("SoundEffect_InGame_LastTarget_Silencer"); }
void GameSoundManager::Play_ES_InGame_Ride_Car() { Play_ES("SoundEffect_InGame_Ride_Car"); }
void GameSoundManager::Play_ES_InGame_Ride_Helicopter() { Play_ES("SoundEffect_InGame_Ride_Helicopter"); }
void GameSoundManager::Play_ES_InGame_Voice_MissionStart() { PlayVoice("SoundEffect_InGame_Voice_MissionStart"); }
void GameSoundManager::Play_ES_InGame_Voice_MissionSuccess() { PlayVoice("SoundEffect_InGame_Voice_MissionSuccess"); }
void GameSoundManager::Play_ES_InGame_Voice_MissionFail() { PlayVoice("SoundEffect_InGame_Voice_MissionFail"); }
// Screams skip the PlayVoice check, so one can be started again while it still sounds.
void GameSoundManager::Play_ES_InGame_Voice_Scream0() { Play_ES("SoundEffect_InGame_Voice_Scream0"); }
void GameSoundManager::Play_ES_InGame_Voice_Scream1() { Play_ES("SoundEffect_InGame_Voice_Scream1"); }
void GameSoundManager::Play_ES_InGame_Voice_Scream2() { Play_ES("SoundEffect_InGame_Voice_Scream2"); }
void GameSoundManager::Play_ES_InGame_Voice_Scream3() { Play_ES("SoundEffect_InGame_Voice_Scream3"); }
void GameSoundManager::Play_ES_InGame_Voice_Scream4() { Play_ES("SoundEffect_InGame_Voice_Scream4"); }

void GameSoundManager::Play_RandomScreamSound() {
    // The default case takes 4 and anything else outside 0 to 3, so each roll leads to exactly one
    // scream call.
    switch (random_.Range(0, 5)) {
        case 0: Play_ES_InGame_Voice_Scream0(); break;
        case 1: Play_ES_InGame_Voice_Scream1(); break;
        case 2: Play_ES_InGame_Voice_Scream2(); break;
        case 3: Play_ES_InGame_Voice_Scream3(); break;
        default: Play_ES_InGame_Voice_Scream4(); break;
    }
}

void GameSoundManager::Test_Play() { Play_ES_Button_Common(); }
