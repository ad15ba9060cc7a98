// The computer opponent: what its AI record draws, and when its routine shoots.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/DevDraw.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "core/GameUtils.h"
#include "range/PhotonLauncher.h"
#include "range/ShootingMark.h"
#include "range/ShootingMarkManager.h"
#include "range/ShootingRangeAIDataset.h"
#include "range/ShootingRangeAIManager.h"
#include "range/ShootingRangeModeManager.h"

namespace {

using Dataset = ShootingRangeAIDataset;

// Only the attack differs between rows. The other stats are "0", so adding a part changes nothing
// else on the weapon.
DataParts_Spec Row(const char* attack) {
    DataParts_Spec s;
    s.attack = attack;
    s.range = s.stability = s.maxZoom = s.clipSize = s.reloadTime = "0";
    return s;
}

// One weapon row with attack 100 and a silencer table of two rows (+1, +10); the other part tables are empty.
Dataset::Source Source() {
    Dataset::Source s;
    // Answers every key with a weapon carrying that key, so the fallback key finds a weapon just
    // as a key from the record does.
    s.weapon = [](const std::string& key) -> std::optional<DataWeapon> {
        DataWeapon w;
        w.id = key;
        w.normal_attack = "100";
        w.normal_range = w.normal_stability = w.normal_maxZoom = w.normal_clipSize = w.normal_reloadTime = "0";
        return w;
    };
    s.parts = [](const std::string&) -> std::optional<DataParts> {
        DataParts p;
        p.Silencer = {Row("1"), Row("10")};
        return p;
    };
    return s;
}

// Equal seeds give equal draws. The records used with the default seed leave no choice to chance,
// since their bounds allow a single value: in 0..1 the upper bound of the silencer level is left
// out, so the level is 0.
Dataset Generate(const std::string& record, uint64_t seed = 3) {
    engine::Random random(seed);
    return Dataset::InitializeFromJson(record, Source(), random);
}

TEST(OpponentGeneration, TheWeaponKeyFollowsTheWeights) {
    Dataset::Database d;
    d.GunID_0 = "Key_A";
    d.GunID_1 = "Key_B";
    struct Case {
        const char* name;
        float w0, w1, r;
        const char* key;
    };
    // A key is taken when the draw is strictly below the running sum of the weights. With 1 and 1,
    // a draw of 1.5 is past the first sum of 1 but under the second of 2, so Key_B is taken. A
    // draw equal to the total, including 0 of 0, falls through to the default key.
    const Case cases[] = {
        {"all weights 0", 0, 0, 0, "Key_SniperRifle_T0-1"},
        {"1, 0: the first key", 1, 0, 0.5f, "Key_A"},
        {"1, 0 and a draw of exactly 1: the fallback", 1, 0, 1, "Key_SniperRifle_T0-1"},
        {"1, 1 and a draw of 1.5: the second key", 1, 1, 1.5f, "Key_B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.GunAppearRatio_0 = c.w0;
        d.GunAppearRatio_1 = c.w1;
        EXPECT_EQ(Dataset::PickGunKey(d, c.r), c.key);
    }
    // This goes the whole way from the JSON text. A draw of exactly 1 would end in the fallback,
    // so the generator must stay below the total weight for every seed.
    for (int seed = 0; seed < 20; ++seed)
        EXPECT_EQ(Generate(R"({"GunID_0":"Key_A","GunAppearRatio_0":1})", seed).gunKey, "Key_A");
}

TEST(OpponentGeneration, SkillAndPartsComeFromTheRecordBounds) {
    struct Case {
        const char* name;
        const char* record;
        float headRatio;
        const char* attack;
        bool silencer;
    };
    // The head ratio is head / (head + body), so 1 and 3 give 0.25. Attack starts at 100 and gains
    // each silencer row up to the level: 101 with row 0, 111 with rows 0 and 1. Row 0 counts even
    // at level 0, but the weapon is silenced only from level 1.
    const Case cases[] = {
        {"head 1..1 and body 3..3", R"({"HeadShotRatioMin":1,"HeadShotRatioMax":1,"BodyShotRatioMin":3,"BodyShotRatioMax":3})", 0.25f, "101", false},
        {"both weights 0 give 0, not NaN", R"({})", 0, "101", false},
        {"silencer 0..1: level 0, row 0 added", R"({"Silencer_LVMin":0,"Silencer_LVMax":1})", 0, "101", false},
        {"silencer 1..2: rows 0 and 1, silenced", R"({"Silencer_LVMin":1,"Silencer_LVMax":2})", 0, "111", true},
        {"a level past the table adds the rows there are", R"({"Silencer_LVMin":5,"Silencer_LVMax":5})", 0, "111", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Dataset d = Generate(c.record);
        EXPECT_FLOAT_EQ(d.param.HeadShotRatio, c.headRatio);
        EXPECT_FALSE(std::isnan(d.param.HeadShotRatio));
        ASSERT_TRUE(d.weapon);
        EXPECT_EQ(d.weapon->normal_attack, c.attack);
        EXPECT_EQ(d.haveSilencer, c.silencer);
    }
    // The shot rate is a single value and passes through unchanged, while the ring distance is
    // drawn from a pair; 4..4 can only give 4.
    const Dataset copied = Generate(R"({"AliveTargetAgainShotRate":0.37,"AccuracyRingDistanceMin":4,"AccuracyRingDistanceMax":4})");
    EXPECT_FLOAT_EQ(copied.param.AliveTargetAgainShotRate, 0.37f);
    EXPECT_EQ(copied.param.AccuracyRingDistance, 4);
}

TEST(OpponentGeneration, AnAbsentOrBrokenRecordReadsAsAllZero) {
    engine::Random random(1);
    // Two ways to have no record: no text at all, and valid JSON that is an array and not an
    // object. Both end with zero weights and therefore the default weapon key.
    for (const std::optional<std::string>& record : {std::optional<std::string>(), std::optional<std::string>("[1,2]")}) {
        const Dataset d = Dataset::InitializeFromJson(record, Source(), random);
        EXPECT_EQ(d.gunKey, "Key_SniperRifle_T0-1");
        EXPECT_EQ(d.param.HeadShotRatio, 0);
        EXPECT_FALSE(d.haveSilencer);
    }
}

// A computer seat with one target in front of it, on a frame clock of 10 ms; each shot at a target draws
// its aim line, which tells when it went.
class OpponentPlay : public ::testing::Test {
protected:
    // The references are wired by hand: the AI manager points to the mode manager, which points to
    // the launcher and to the mark manager holding the target. A missing link would leave the AI
    // without a match or without anything to shoot at.
    void SetUp() override {
        engine::Engine::Reset();
        // ShotTimes() reads the whole drawing record, so shapes left over from another test would
        // be counted as shots.
        engine::DevDraw::Reset();
        auto* root = engine::GameObject::Create("Match");
        launcher = root->AddComponent<PhotonLauncher>();
        match = root->AddComponent<ShootingRangeModeManager>();
        match->Launcher = engine::Ref<PhotonLauncher>(launcher);
        range = engine::GameObject::Create("Range")->AddComponent<ShootingMarkManager>();
        match->SpawnManager = engine::Ref<ShootingMarkManager>(range);
        ai = engine::GameObject::Create("AI")->AddComponent<ShootingRangeAIManager>();
        ai->ModeManager = engine::Ref<ShootingRangeModeManager>(match);
        auto* model = engine::GameObject::Create("Target");
        model->GetTransform().SetPosition({10, 0, 0});
        target = model->AddComponent<ShootingMark>();
        ShootingMarkSpawnDataset::Data d;
        d.TargetHpMax = 100;
        // Up for the whole test: it entered a second ago and waits far longer than the test runs.
        const int64_t now = GameUtils::GetServerTimeMs();
        d.AppearTimestamp = now - 1000;
        d.AppearCompleteTimestamp = now - 500;
        // The timestamps are server time in milliseconds, so this lies one hour ahead.
        d.WaitingCompleteTimestamp = d.EscapeCompleteTimestamp = now + 3'600'000;
        target->Initialize(range->scoring, d);
        target->Spawn();
        range->marks.emplace_back(target);
    }
    void TearDown() override { engine::Engine::Reset(); }

    // Must run before StartAIAgent(2), which looks the seat up by its number. The delays give the
    // times that the tests expect: a new target takes 0.5 + 1.0 = 1.5 s, and the same living
    // target 0.5 + 0.2 = 0.7 s.
    void Seat(float rate, int ring = 0) {
        ShootingRangeModeManager::PlayerData seat;
        seat.ActorNumber = 2;
        seat.IsAI = true;
        DataWeapon w;
        w.shoot_delay = "0.5";
        w.max_reloadTime = "3";
        w.max_clipSize = "5";
        w.max_attack = "100";
        seat.Weapon = w;
        ShootingRangeAIParameter p;
        p.ShotDelayAliveTarget = 0.2f;
        p.ShotDelayDeadTarget = 1.0f;
        p.AliveTargetAgainShotRate = rate;
        p.AccuracyRingDistance = ring;
        seat.AiParameter = p;
        match->GameData.PlayerDataset[2] = seat;
    }
    // Steps the engine in 10 ms frames, so 4.5 s are 450 steps, and returns shot times counted
    // from this call.
    std::vector<double> ShotTimes(double seconds) {
        const double start = engine::Time::TimeSinceStart();
        for (int i = 0; i < static_cast<int>(seconds * 100); ++i) engine::Engine::Step(0.01f);
        std::vector<double> out;
        // Aim lines are the green shapes. Each one stays for 120 s, so its end time minus 120 is
        // the moment it was drawn: an end at 121.5 with a start of 0 means a shot at 1.5 s.
        for (const auto& s : engine::DevDraw::Recorded())
            if (s.color == "green") out.push_back(s.until - 120 - start);
        return out;
    }
    // Has one entry fewer than the shots, and is empty for none or one.
    static std::vector<double> Gaps(const std::vector<double>& t) {
        std::vector<double> g;
        for (size_t i = 1; i < t.size(); ++i) g.push_back(t[i] - t[i - 1]);
        return g;
    }

    // These objects belong to the engine, not to the fixture. SetUp fills the pointers anew for
    // each test.
    PhotonLauncher* launcher = nullptr;
    ShootingRangeModeManager* match = nullptr;
    ShootingMarkManager* range = nullptr;
    ShootingRangeAIManager* ai = nullptr;
    ShootingMark* target = nullptr;
};

TEST_F(OpponentPlay, EveryNewTargetWaitsBaseAndDeadAndAClipOfFiveEndsInAReload) {
    Seat(0);
    ASSERT_TRUE(ai->StartAIAgent(2));
    // One routine plays the seat. The refused second start below must not add another, or every
    // shot would come twice.
    EXPECT_EQ(engine::Routines::RunningCount(), 1u);
    EXPECT_FALSE(ai->StartAIAgent(2));  // started already
    EXPECT_FALSE(ai->StartAIAgent(9));  // no such seat
    // Shots fall at 1.5, 3.0, 4.5, 6.0 and 7.5 s. The clip of five is then empty, and 3 s of
    // reload plus 1.5 s put the sixth at 12.0 s; a seventh at 13.5 s lies outside the window.
    const std::vector<double> t = ShotTimes(13);  // 1.5 to 7.5, then 12.0
    ASSERT_EQ(t.size(), 6u);
    EXPECT_NEAR(t[0], 1.5, 0.05);  // base 0.5 + dead 1.0 in all
    const std::vector<double> gaps = Gaps(t);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(gaps[i], 1.5, 0.05) << i;
    EXPECT_NEAR(gaps[4], 3 + 1.5, 0.05);  // the reload, then a new target
}

TEST_F(OpponentPlay, RateOneShootsTheLivingTargetAgainAfterBaseAndAliveAndDisposeStopsIt) {
    Seat(1);
    ASSERT_TRUE(ai->StartAIAgent(2));
    const std::vector<double> t = ShotTimes(4.5);
    ASSERT_GE(t.size(), 3u);
    EXPECT_NEAR(t[0], 1.5, 0.05);  // no last target yet
    // From the second shot on the target is the one last shot at, so the short delay of 0.7 s
    // applies.
    EXPECT_NEAR(Gaps(t)[0], 0.7, 0.05);
    ai->Dispose();
    const size_t before = engine::DevDraw::Recorded().size();
    ShotTimes(3);
    EXPECT_EQ(engine::DevDraw::Recorded().size(), before);
}

TEST_F(OpponentPlay, ARingIndexPastTheRowsAimsAtTheLastRow) {
    // Two rows, so index 9 is far past the end and must be held to the last one, at 20.
    range->spawnPosX = {5, 20};
    Seat(0, 9);
    ASSERT_TRUE(ai->StartAIAgent(2));
    // Long enough for the first shot at 1.5 s and too short for the next at 3.0 s.
    ShotTimes(2);
    const auto& shapes = engine::DevDraw::Recorded();
    ASSERT_FALSE(shapes.empty());
    // The expected length of 32 is made of the last row's 20 plus 12. Using the first row would
    // give 17.
    EXPECT_NEAR(glm::length(shapes[0].b - shapes[0].a), 20 + 12, 1e-3);  // no scatter: the disc's centre
}

}  // namespace
