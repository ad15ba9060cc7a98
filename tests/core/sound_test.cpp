/*
 * Plays sounds through GameSoundManager and checks them against the audio layer's history and its
 * list of playing objects. SetUp builds a core object with the settings and the sound manager,
 * then stops and forgets whatever the start itself played. Tests steer the manager through the
 * options in StaticSet and through missionTimeScale, a function that returns the mission's time
 * scale or nothing. Plays() counts starts by name over the whole history, while IsPlaying and
 * GetPlayingAudioObjects look at the present moment.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "core/sound/AddGameSoundOnClickEvent.h"
#include "core/sound/GameSoundManager.h"
#include "engine/ui/Button.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "tests/core/BootFixture.h"

namespace {

class SoundTest : public BootFixture {
protected:
    SoundTest() { withServer = false; }
    void SetUp() override {
        BootFixture::SetUp();
        engine::GameObject* go = engine::GameObject::Create("MainCore");
        set = go->AddComponent<StaticSet>();
        sound = go->AddComponent<GameSoundManager>();
        go->AddComponent<MainCore>();
        engine::Engine::Step(1.0f / 30);
        sound->Audio().StopAll();
        sound->Audio().ClearHistory();
    }

    // Counts every start since SetUp cleared the history, including sounds that have ended since.
    int Plays(const std::string& name) const {
        auto names = sound->Audio().PlayedNames();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    StaticSet* set = nullptr;
    GameSoundManager* sound = nullptr;
};

TEST_F(SoundTest, OptionsGateMusicAndEffects) {
    set->IsSoundEffect = false;
    // With a time scale given, a played effect would be added to audioList, as the pitch test
    // shows. The empty list below therefore proves that the option stops the call before that
    // step.
    sound->missionTimeScale = [] { return std::optional<float>(0.3f); };
    sound->Play_ES_Button_Common();
    EXPECT_EQ(Plays("SoundEffect_Button_Common"), 0);
    EXPECT_TRUE(sound->audioList.empty());

    set->IsMusic = false;
    // Values left from an earlier track show what a call does with music off: currentAmbience
    // stays 1 and does not become 2, yet audioList is emptied, the null entry included.
    sound->currentAmbience = 1;
    sound->audioList.push_back(nullptr);
    sound->Play_AMB_InGame_amb_x(2);
    EXPECT_EQ(sound->currentAmbience, 1);
    EXPECT_TRUE(sound->audioList.empty());
    EXPECT_EQ(sound->Audio().CurrentAmbienceSound(), nullptr);
    sound->Play_BGM_Lobby();
    EXPECT_FALSE(sound->Audio().IsPlaying("BGM_Lobby"));
}

TEST_F(SoundTest, LobbyMusicStartsOnceAndStops) {
    sound->Play_BGM_Lobby();
    // The second call finds the music already playing and starts nothing.
    sound->Play_BGM_Lobby();
    EXPECT_EQ(Plays("BGM_Lobby"), 1);
    sound->AllStop_BGM();
    EXPECT_FALSE(sound->Audio().IsPlaying("BGM_Lobby"));
}

TEST_F(SoundTest, AmbienceTrackSwitchesWithoutRestarting) {
    sound->Play_AMB_InGame_amb_x(2);
    ASSERT_NE(sound->Audio().CurrentAmbienceSound(), nullptr);
    EXPECT_EQ(sound->Audio().CurrentAmbienceSound()->Name(), "AMB_InGame_amb_2");
    EXPECT_EQ(sound->currentAmbience, 2);
    sound->AllStop_AMB();
    EXPECT_FALSE(sound->Audio().IsAmbienceTrackEnabled());
    sound->Play_Public_CurrentAMB_InGame();
    EXPECT_TRUE(sound->Audio().IsAmbienceTrackEnabled());
    EXPECT_EQ(sound->Audio().History().back().name, "AMB_InGame_amb_2");  // no new start
}

TEST_F(SoundTest, SlowMotionLowersEffectPitchButNotTheFinalShot) {
    struct Case { std::optional<float> scale; float pitch; };
    // Without a mission scale the pitch is 1 and nothing enters audioList. Otherwise 0.3 gives 0.6
    // but 0.5 gives 0.5, so the pitch is neither simply the scale nor the scale held at 0.6 or
    // above.
    for (const Case c : {Case{std::nullopt, 1.0f}, Case{1.0f, 1.0f}, Case{0.3f, 0.6f}, Case{0.5f, 0.5f}}) {
        // The list and the playing sounds are cleared for each row, so the counts of one below
        // belong to that row alone.
        sound->audioList.clear();
        sound->Audio().StopAll();
        sound->missionTimeScale = [s = c.scale] { return s; };
        sound->Play_ES_Button_Common();
        auto playing = sound->Audio().GetPlayingAudioObjects("SoundEffect_Button_Common");
        ASSERT_EQ(playing.size(), 1u);
        EXPECT_FLOAT_EQ(playing[0]->Pitch(), c.pitch);
        EXPECT_EQ(sound->audioList.size(), c.scale ? 1u : 0u);

        // The final shot keeps pitch 1 under every scale in the table, 0.3 and 0.5 included.
        sound->Play_ES_InGame_LastTarget();
        auto last = sound->Audio().GetPlayingAudioObjects("SoundEffect_InGame_LastTarget");
        ASSERT_FALSE(last.empty());
        EXPECT_FLOAT_EQ(last.back()->Pitch(), 1.0f);
    }
}

TEST_F(SoundTest, VoicesAreNotRestartedWhilePlaying) {
    sound->Play_ES_InGame_Voice_MissionFail();
    sound->Play_ES_InGame_Voice_MissionFail();
    EXPECT_EQ(Plays("SoundEffect_InGame_Voice_MissionFail"), 1);
    // Five seconds let the voice end, after which a new call counts as a second start.
    engine::Engine::RunFor(5.0);
    sound->Play_ES_InGame_Voice_MissionFail();
    EXPECT_EQ(Plays("SoundEffect_InGame_Voice_MissionFail"), 2);
}

TEST_F(SoundTest, BystanderShotPlaysAtHalfVolumeAndRestoresTheCategory) {
    sound->Play_ES_InGame_Fire_By_Target();
    const auto& rec = sound->Audio().History().back();
    EXPECT_EQ(rec.name, "SoundEffect_InGame_Fire_AssaultRifle");
    // The half volume is on the record of this one play, while the category reads 1 again
    // afterwards. Left at 0.5, the category would quieten later plays of the same sound.
    EXPECT_FLOAT_EQ(rec.volume, 0.5f);
    EXPECT_FLOAT_EQ(sound->Audio().GetCategoryVolume("SoundEffect_InGame_Fire_AssaultRifle"), 1.0f);
}

TEST_F(SoundTest, RandomScreamPicksEachOfTheFive) {
    for (int i = 0; i < 200; ++i) sound->Play_RandomScreamSound();
    // An even spread of 200 plays over five screams is 40 each, so asking for more than 10 leaves
    // wide room for chance.
    for (int i = 0; i < 5; ++i) EXPECT_GT(Plays("SoundEffect_InGame_Voice_Scream" + std::to_string(i)), 10) << i;
}

TEST_F(SoundTest, AButtonPlaysItsSoundOncePerClickHoweverOftenItWasShown) {
    engine::GameObject* go = engine::GameObject::Create("Button");
    auto* button = go->AddComponent<engine::Button>();
    auto* click = go->AddComponent<AddGameSoundOnClickEvent>();
    click->gameSoundName = "SoundEffect_Button_List";
    // Each round disables and enables the button. If every enabling added one more click listener,
    // the single click below would play the sound several times.
    for (int i = 0; i < 3; ++i) {
        go->SetActive(false);
        go->SetActive(true);
    }
    engine::Engine::Step(1.0f / 30);
    ASSERT_TRUE(button->Click());
    EXPECT_EQ(Plays("SoundEffect_Button_List"), 1);
}

}  // namespace
