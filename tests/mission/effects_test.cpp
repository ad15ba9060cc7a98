// Slow motion and keyed effects on the first stage, on the test clock: the clock factor, the pitches,
// the three timed effects of a term, keyed effects, and pooled effects that go back once played.
#include <gtest/gtest.h>

#include "core/sound/GameSoundManager.h"
#include "engine/object/LocalClock.h"
#include "engine/pool/Pool.h"
#include "engine/time/Time.h"
#include "mission/GameEffectManager.h"
#include "mission/GameEffectPreloader.h"
#include "mission/GameTimeManager.h"
#include "tests/player/StageFixture.h"

namespace {

// Runs the first stage on a fixed step and checks how the slow-motion factor reaches the actors'
// clock and the sounds, and how spawned effects return to their pool. The helpers look up the
// mission's time manager, the sound manager and the pool on each call, so a test has to start the
// mission before it uses them. What was played is read from the event log, and what is still out
// from the pool's counters.
class EffectsTest : public StageFixture {
  protected:
    GameTimeManager* Time() const { return Mission_X::Instance()->gameTimeManager.Get(); }
    static GameSoundManager* Sound() { return MainCore::Instance()->gameSoundManager; }
    static engine::SpawnPool* Pool() { return engine::PoolManager::Get("GamePoolManager"); }
    // Names in the order they were logged since the last EventLog::Clear(), so a test clears the
    // log first when it compares the whole list.
    static std::vector<std::string> Effects() {
        std::vector<std::string> names;
        for (const auto& e : engine::EventLog::Find("effect")) names.push_back(e.fields["name"]);
        return names;
    }
};

TEST_F(EffectsTest, ATermSlowsTheActorsClockAndBendsTheSoundsUntilItEnds) {
    ASSERT_NE(StartMission(), nullptr);
    GameTimeManager* time = Time();
    ASSERT_NE(time, nullptr);
    // Both sounds have to be playing before the term starts, since the test follows the pitch of
    // these two running sounds.
    Sound()->Play_AMB_InGame_amb_x(1);
    Sound()->Play_ES("SoundEffect_InGame_Button_Scope");
    auto ambience = Sound()->Audio().CurrentAmbienceSound();
    ASSERT_TRUE(ambience);
    ASSERT_FALSE(Sound()->audioList.empty());
    auto effect = Sound()->audioList.back();
    engine::GameObject* actor = engine::GameObject::Find("Actors/Target_Boss");
    ASSERT_NE(actor, nullptr);

    // Drops the lines of the start-up, so that the lists below hold the term's own effects and
    // factors.
    engine::EventLog::Clear();
    // A factor of 0.3 for 2 seconds: one effect at once, the second by 0.55 s, the third by 1.55
    // s, and the end by 2.05 s.
    time->SetMultiplicativeTimescale_DuringTerm(0.3f, 2.0f);
    EXPECT_FLOAT_EQ(engine::LocalClock::ScaleFor(actor), 0.3f);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);  // the rig and the HUD keep their pace
    EXPECT_FLOAT_EQ(ambience->Pitch(), 0.3f);
    // Ambience takes the factor as it is, while a sound effect gets twice a factor below one half:
    // 0.3 * 2 = 0.6.
    EXPECT_FLOAT_EQ(effect->Pitch(), 0.6f);
    EXPECT_EQ(Effects(), std::vector<std::string>{"VFX_SlowMotion_Start"});

    engine::Engine::RunFor(0.55, kStageDt);
    EXPECT_EQ(Effects(), (std::vector<std::string>{"VFX_SlowMotion_Start", "VFX_SlowMotion_Middle"}));
    engine::Engine::RunFor(1.0, kStageDt);
    EXPECT_EQ(Effects().size(), 3u);
    EXPECT_FLOAT_EQ(engine::LocalClock::ScaleFor(actor), 0.3f);
    // 0.55 + 1.0 + 0.5 = 2.05 s, just past the term, so the clock and both pitches are back at 1.
    engine::Engine::RunFor(0.5, kStageDt);
    EXPECT_FLOAT_EQ(engine::LocalClock::ScaleFor(actor), 1.0f);
    EXPECT_FLOAT_EQ(ambience->Pitch(), 1.0f);
    EXPECT_FLOAT_EQ(effect->Pitch(), 1.0f);
    const auto factors = engine::EventLog::Find("slow_motion");
    // One line for the start of the term and one for its return to 1; the effects in between log
    // no factor.
    ASSERT_EQ(factors.size(), 2u);
    EXPECT_FLOAT_EQ(factors.back().fields["factor"].get<float>(), 1.0f);
}

TEST_F(EffectsTest, ControlTimeSetsTheFactorAndTheEffectPitch) {
    ASSERT_NE(StartMission(), nullptr);
    Sound()->Play_ES("SoundEffect_InGame_Button_Scope");
    ASSERT_FALSE(Sound()->audioList.empty());
    auto effect = Sound()->audioList.back();
    struct Row {
        float value, pitch;
    };
    // The effect's pitch is doubled strictly below 0.5: 0.25 gives 0.5 and 0.49 gives 0.98, but
    // 0.5 itself stays 0.5. Zero stays zero, so the sound's pitch stops with the clock.
    for (const Row& row : {Row{0.5f, 0.5f}, Row{0.25f, 0.5f}, Row{0.49f, 0.98f}, Row{1.0f, 1.0f}, Row{0.0f, 0.0f}}) {
        SCOPED_TRACE(row.value);
        Time()->ControlTime(row.value);
        EXPECT_FLOAT_EQ(Time()->currentTimeScale, row.value);
        EXPECT_FLOAT_EQ(Time()->clock->localTimeScale, row.value);
        EXPECT_FLOAT_EQ(effect->Pitch(), row.pitch);
    }
    // The last row left the factor at 0, so a sum of the two calls would read 1.0 here.
    Time()->SetAdditiveTimescale(0.5f);
    Time()->SetAdditiveTimescale(0.5f);
    EXPECT_FLOAT_EQ(Time()->currentTimeScale, 0.5f);  // set, not added
}

TEST_F(EffectsTest, AnEndedTermSetsOneWhileAnotherRunsAndDisposedTimersFireNothing) {
    ASSERT_NE(StartMission(), nullptr);
    GameTimeManager* time = Time();
    time->SetMultiplicativeTimescale_DuringTerm(0.3f, 1.0f);
    engine::Engine::RunFor(0.5, kStageDt);
    // The second term starts at 0.5 s and would last until 3.5 s. At 1.1 s the first term has
    // ended and set the factor to 1, although the second still has 2.4 s to run.
    time->SetMultiplicativeTimescale_DuringTerm(0.5f, 3.0f);
    engine::Engine::RunFor(0.6, kStageDt);
    EXPECT_FLOAT_EQ(time->currentTimeScale, 1.0f);  // the first term's end, whatever the second does

    time->SetMultiplicativeTimescale_DuringTerm(0.2f, 2.0f);
    // Cleared after the third term has started, so its own first lines do not count and whatever
    // is found later must come from a timer.
    engine::EventLog::Clear();
    // Disabling the manager disposes the pending timers of both the second and the third term.
    time->SetEnabled(false);
    for (const auto& t : time->timerList) EXPECT_FALSE(t.IsLive());
    // 4 seconds is longer than either remaining term. With no timer left to set it back, the
    // factor stays at the last value, 0.2.
    engine::Engine::RunFor(4.0, kStageDt);
    EXPECT_TRUE(engine::EventLog::Find("slow_motion").empty());
    EXPECT_TRUE(engine::EventLog::Find("effect").empty());
    EXPECT_FLOAT_EQ(time->currentTimeScale, 0.2f);
}

TEST_F(EffectsTest, AKeyHoldsOneEffectUntilItIsStopped) {
    ASSERT_NE(StartMission(), nullptr);
    auto* effects = engine::GameObject::Find("GamePlay")->GetComponent<GameEffectManager>();
    ASSERT_NE(effects, nullptr);
    engine::Transform* target = &engine::GameObject::Find("Map")->GetTransform();
    // The stage may have copies of this effect out already, so the counts are compared with this
    // one.
    const int before = Pool()->CountSpawned("VFX_TerrorExplosion");
    effects->PlayEffect(7, "VFX_TerrorExplosion", target, glm::vec3(1, 2, 3));
    // Same key while the first effect is still held: no second copy is spawned, and the placed one
    // keeps its position (1, 2, 3) instead of moving to 0.
    effects->PlayEffect(7, "VFX_TerrorExplosion", target, glm::vec3(0));
    EXPECT_EQ(Pool()->CountSpawned("VFX_TerrorExplosion"), before + 1);
    engine::Transform* placed = effects->effectPools.at(7).Get();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->Parent(), target);
    EXPECT_EQ(placed->LocalPosition(), glm::vec3(1, 2, 3));

    effects->StopEffect(7);
    EXPECT_EQ(Pool()->CountSpawned("VFX_TerrorExplosion"), before);
    effects->StopEffect(7);  // unknown now: nothing
    // Stopping freed the key, so the same number can start an effect again.
    effects->PlayEffect(7, "VFX_TerrorExplosion", target, glm::vec3(0));
    EXPECT_EQ(Pool()->CountSpawned("VFX_TerrorExplosion"), before + 1);
    const auto actions = engine::EventLog::Find("effect");
    ASSERT_GE(actions.size(), 3u);
    // The last line is the play just above, the one before it the stop.
    EXPECT_EQ(actions[actions.size() - 2].fields["action"], "stop");
}

TEST_F(EffectsTest, PlayedEffectsGoBackSoThePoolDoesNotGrow) {
    ASSERT_NE(StartMission(), nullptr);
    // The ASSERT inside returns from the lambda, not from the test; it keeps a null object from
    // being handed to ReturnWhenPlayed.
    auto spawnBlood = [] {
        engine::GameObject* blood = GameEffectManager::Spawn("Blood000");
        ASSERT_NE(blood, nullptr);
        GameEffectManager::ReturnWhenPlayed(blood);
    };
    // Warm-up of 20 * 0.1 = 2 seconds: copies are taken out and come back until the pool has as
    // many as this pace needs.
    for (int i = 0; i < 20; ++i) {
        spawnBlood();
        Time()->PlayEffect(GameTimeManager::EffectType::Start);
        engine::Engine::Step(0.1f);
    }
    const int blood = Pool()->CountAll("Blood000"), slow = Pool()->CountAll("VFX_SlowMotion_Start");
    // Another 100 seconds at the same pace. If played copies did not come back, each total would
    // rise by up to 1000.
    for (int i = 0; i < 1000; ++i) {
        spawnBlood();
        Time()->PlayEffect(GameTimeManager::EffectType::Start);
        engine::Engine::Step(0.1f);
    }
    EXPECT_EQ(Pool()->CountAll("Blood000"), blood);
    EXPECT_EQ(Pool()->CountAll("VFX_SlowMotion_Start"), slow);
    // Lets the last copies play out; after that no blood effect may be left out of the pool.
    engine::Engine::RunFor(2.0, kStageDt);
    EXPECT_EQ(Pool()->CountSpawned("Blood000"), 0);
}

TEST_F(EffectsTest, PreloadSpawnsEachNameOnceAndReturnsItASecondLater) {
    ASSERT_NE(StartMission(), nullptr);
    auto* preloader = Mission_X::Instance()->gameEffectPreloader.Get();
    ASSERT_NE(preloader, nullptr);
    // The stage's own list went out at start-up, one copy a name, and is back a second later.
    EXPECT_EQ(preloader->preLoadNames.size(), 6u);
    // Read right after the start, while the preloaded copies are still out. 1.1 s later the count
    // must have dropped by one copy for each name, 6 in all.
    const int atStart = Pool()->CountSpawned();
    engine::Engine::RunFor(1.1, kStageDt);
    EXPECT_EQ(atStart - Pool()->CountSpawned(), static_cast<int>(preloader->preLoadNames.size()));
    // An empty list spawns nothing, and the count taken here is the base for the two names that
    // follow.
    preloader->preLoadNames = {};
    const int out = Pool()->CountSpawned();
    preloader->PreLoad();
    EXPECT_EQ(Pool()->CountSpawned(), out);
    preloader->preLoadNames = {"VFX_CarSmoke", "Blood000"};
    preloader->PreLoad();
    // Both copies are out as soon as PreLoad returns, with no frame stepped in between.
    EXPECT_EQ(Pool()->CountSpawned(), out + 2);
    engine::Engine::RunFor(1.1, kStageDt);
    EXPECT_EQ(Pool()->CountSpawned(), out);
}

}  // namespace
