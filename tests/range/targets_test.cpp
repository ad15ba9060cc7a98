// Range targets: the points of their hits, their fate when killed, and their slides on the server clock.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/pool/Pool.h"
#include "player/ShotStrategy.h"
#include "range/ShootingMark.h"
#include "range/ShootingMarkManager.h"

namespace {

using Data = ShootingMarkSpawnDataset::Data;
constexpr int64_t T = 1'800'000'000'000;

// The engine is reset on both sides of a test, so objects and pending timers of one test cannot
// reach the next.
class Targets : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override { engine::Engine::Reset(); }

    // The mark is built from the fixture's scoring, so a test sets weapon type and rules before it
    // calls this. The mark is not on the range yet: Spawn or UpdateState puts it there.
    ShootingMark* Build(const Data& d) {
        auto* go = engine::GameObject::Create("ShootingMark_000");
        auto* mark = go->AddComponent<ShootingMark>();
        mark->Initialize(scoring, d);
        return mark;
    }
    static Data Target(int distance, float hpMax = 100, float points = 100) {
        Data d;
        d.AppearDistance = distance;
        d.TargetHpMax = hpMax;
        d.DefaultGetInGamePoint = points;
        return d;
    }

    ShootingRangeScoring scoring;
};

// Told apart by two flags: OnRange is alive and spawned, Destroyed is no longer alive but still
// spawned while its destruction runs, and Gone is neither.
enum class Fate { OnRange, Destroyed, Gone };

// One call of BeHit and the points it must return. fresh says whether the hit is recent enough to
// show its effects; it changes the target's fate but not the points.
struct Hit {
    float damage;
    bool fresh;
    bool head;
    float points;
};
struct ScoreRow {
    const char* name;
    const char* weaponType;
    int distance;
    float headBonus;
    std::vector<Hit> hits;
    float hpAfter;
    Fate fate;
};

// Points are the share of hit points taken, times the base, the per-hit ratio and a bonus. With
// base 150 and ratio 1.5, 40 of 100 hp give 90, and the first hit's 1.2 makes 108. The next 80
// finds only 60 hp: 135, times 1.4 for a kill, is 189. A kill with the first hit takes 1.6: 225
// becomes 360. The head bonus multiplies on top: 108 x 1.5 = 162.
TEST_F(Targets, HitsScoreByDamageDistanceAndShotBonus) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Distance 40 with type "1" is 10 steps past 30: base 150 and a per-hit ratio of 1.5.
    const ScoreRow rows[] = {
        {"first hit, then the kill counts only the hp left", "1", 40, 0, {{40, true, false, 108}, {80, true, false, 189}}, 0, Fate::Destroyed},
        {"one-shot kill", "1", 40, 0, {{100, true, false, 360}}, 0, Fate::Destroyed},
        {"a later hit that does not kill has no bonus", "1", 40, 0, {{40, true, false, 108}, {20, true, false, 45}}, 40, Fate::OnRange},
        {"a late kill goes without the destruction", "1", 40, 0, {{100, false, false, 360}}, 0, Fate::Gone},
        {"weapon type 5 counts as type 1", "5", 40, 0, {{40, true, false, 108}}, 60, Fate::OnRange},
        {"weapon type 2 frees 20 steps per hit", "2", 40, 0, {{40, true, false, 144}}, 60, Fate::OnRange},
        // Base 100 x (1 + 0.05 x 100) = 600, capped; per hit 1 + 170 x 0.05 = 9.5, not capped.
        {"distance 200", "1", 200, 0, {{100, true, false, 9120}}, 0, Fate::Destroyed},
        {"head shot bonus", "1", 40, 0.5f, {{40, true, true, 162}, {40, true, false, 90}}, 20, Fate::OnRange},
        {"a dead target scores 0 and is not killed again", "1", 40, 0, {{100, true, false, 360}, {50, false, false, 0}}, 0, Fate::Destroyed},
        {"damage that is not a number is none", "1", 40, 0, {{nan, true, false, 0}, {-5, true, false, 0}}, 100, Fate::OnRange},
    };
    for (const ScoreRow& r : rows) {
        SCOPED_TRACE(r.name);
        // Scoring has to be complete before Build, which hands it to the mark.
        scoring.weaponType = r.weaponType;
        scoring.rules.Mode5_ScoreBonusHeadShot = r.headBonus;
        ShootingMark* mark = Build(Target(r.distance));
        mark->Spawn();
        // The hits of a row go to the same mark in order, because hp left and the first-hit bonus
        // carry over from one to the next.
        for (const Hit& h : r.hits) EXPECT_NEAR(mark->BeHit(h.damage, h.fresh, h.head), h.points, 0.01);
        EXPECT_FLOAT_EQ(mark->hp, r.hpAfter);
        EXPECT_FALSE(mark->isNew);
        EXPECT_EQ(mark->isAlive, r.fate == Fate::OnRange);
        // Only a late kill takes the target off at once. A fresh one leaves it spawned until the
        // destruction has run.
        EXPECT_EQ(mark->isSpawned, r.fate != Fate::Gone);
    }
}

// The base takes 5 % of the points for each step past 30: distance 40 gives 100 x 1.5 = 150.
// Distance 20 lies below the 30 free steps and stays at 100 without a deduction. Distance 200
// would be 170 steps but counts as 100, so 600.
TEST_F(Targets, BasePointsCapTheDistanceAtAHundredStepsOfTypeOne) {
    scoring.weaponType = "4";  // the base ignores the match's type
    EXPECT_FLOAT_EQ(Build(Target(40))->score, 150);
    EXPECT_FLOAT_EQ(Build(Target(20))->score, 100);
    EXPECT_FLOAT_EQ(Build(Target(200))->score, 600);
    // A row without hit points earns nothing and cannot produce a NaN.
    ShootingMark* empty = Build(Target(40, 0));
    // With 0 hit points the share of damage would divide by zero; the result has to be a plain 0.
    empty->Spawn();
    EXPECT_EQ(empty->BeHit(50, true, false), 0);
}

// The limit is exclusive: 999 ms is fresh and 1000 is not. A negative age, from a hit stamped
// slightly ahead of the reader's clock, also counts as fresh.
TEST_F(Targets, AHitIsFreshForJustUnderASecond) {
    struct Case {
        int64_t age;
        bool fresh;
    };
    for (Case c : {Case{0, true}, Case{999, true}, Case{1000, false}, Case{5000, false}, Case{-20, true}}) {
        SCOPED_TRACE(c.age);
        EXPECT_EQ(ShootingRangeScoring::IsFresh(T + c.age, T), c.fresh);
    }
}

// The checks stand at 1.9, 2.1 and 5.2 s after the kill, around the limits of 2 and 5 s. The
// margins of 0.1 s and more are three frames or longer at 30 per second, so rounding to frames
// cannot tip a result.
TEST_F(Targets, DestroyedTargetsAreGoneTwoSecondsLaterAndSwitchOffThreeAfterThat) {
    ShootingMark* mark = Build(Target(40));
    mark->Spawn();
    mark->BeHit(100, true, false);
    engine::Engine::RunFor(1.9, 1.0f / 30.0f);
    EXPECT_TRUE(mark->isSpawned);
    engine::Engine::RunFor(0.2, 1.0f / 30.0f);
    EXPECT_FALSE(mark->isSpawned);
    EXPECT_TRUE(mark->GetGameObject()->ActiveSelf());
    engine::Engine::RunFor(3.1, 1.0f / 30.0f);
    EXPECT_FALSE(mark->GetGameObject()->ActiveSelf());
}

struct Step {
    int64_t at;  // ms after the entry's time
    bool active, alive, spawned;
    float z;
};

// Positions come from the time alone: at 1000 half of the 2 s entry has passed, so z is halfway
// from 4 to 0, and at 3500 half of the exit gives -1. Before its time the target is inactive and
// unspawned but already alive. At 4000 it stops being alive and spawned, while its object is still
// active.
TEST_F(Targets, SlidesFollowTheServerClock) {
    // Enters from z 4 to 0 over 2 s, waits 1 s, leaves to z -2 over 1 s.
    Data d = Target(40);
    d.AppearTimestamp = T;
    d.AppearPosZ = 4;
    d.AppearDestPosZ = 0;
    d.EscapeDestPosZ = -2;
    d.AppearCompleteTimestamp = T + 2000;
    d.WaitingCompleteTimestamp = T + 3000;
    d.EscapeCompleteTimestamp = T + 4000;
    ShootingMark* mark = Build(d);
    const Step steps[] = {
        {-10, false, true, false, 0}, {0, true, true, true, 4},    {1000, true, true, true, 2},
        {2500, true, true, true, 0},  {3500, true, true, true, -1}, {4000, true, false, false, -2},
    };
    // All steps run on one mark in rising time, since each update builds on the state the last one
    // left.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        mark->UpdateState(T + s.at);
        EXPECT_EQ(mark->GetGameObject()->ActiveSelf(), s.active);
        EXPECT_EQ(mark->isAlive, s.alive);
        EXPECT_EQ(mark->isSpawned, s.spawned);
        EXPECT_FLOAT_EQ(mark->GetGameObject()->GetTransform().Position().z, s.z);
    }
}

// A target enters only during its entry slide, here the 10 ms after T. The updates at -5 and 15
// miss that window, so the mark is never spawned, and the later ones neither show it nor count it
// as dead.
TEST_F(Targets, ATargetWhoseEntryFallsBetweenTwoStepsStaysScheduled) {
    Data d = Target(40);
    d.AppearTimestamp = T;
    d.AppearCompleteTimestamp = T + 10;
    d.WaitingCompleteTimestamp = T + 20;
    d.EscapeCompleteTimestamp = T + 30;
    ShootingMark* mark = Build(d);
    for (int64_t at : {-5, 15, 25, 40}) mark->UpdateState(T + at);
    EXPECT_TRUE(mark->isAlive);
    EXPECT_FALSE(mark->isSpawned);
    EXPECT_FALSE(mark->GetGameObject()->ActiveSelf());
}

}  // namespace

namespace {

// A range of three distances with one pooled target model, and a shared sequence both "clients" replay.
class TargetManager : public ::testing::Test {
protected:
    // Range gives its managers no pool, so the pool's object has to carry the name kPoolName to be
    // found. The model is switched off before it becomes the template, so it does not stand on the
    // range as a target itself.
    void SetUp() override {
        engine::Engine::Reset();
        auto* poolObject = engine::GameObject::Create(ShootingMarkManager::kPoolName);
        pool = poolObject->AddComponent<engine::SpawnPool>();
        auto* model = engine::GameObject::Create("ShootingMark_000");
        model->AddComponent<ShootingMark>();
        model->SetActive(false);
        ASSERT_TRUE(pool->AddTemplate("ShootingMark_000", model));
        engine::Engine::StepFrames(1);
    }
    void TearDown() override { engine::Engine::Reset(); }

    // Each manager owns a generator, and equal seeds give equal draws, as two clients in one match
    // would see them. The shared pointer lets copies of the function continue one sequence instead
    // of each starting over.
    ShootingMarkManager* Range(uint64_t seed) {
        auto* go = engine::GameObject::Create("ShootingMarkManager");
        go->GetTransform().SetPosition({0, 0, 1});
        auto* m = go->AddComponent<ShootingMarkManager>();
        m->spawnPosX = {10, 20, 30};
        m->spawnPosY = {0.5f, 1.5f};
        m->spawnPosTopZ = {-2, -1, 0};
        m->spawnPosBottomZ = {2, 3};
        m->spawnPosSideZ = {-6, 6};
        auto shared = std::make_shared<engine::Random>(seed);
        m->sharedRange = [shared](int lo, int hi) { return shared->Range(lo, hi); };
        return m;
    }
    // Makes one entry per direction, 500 ms apart, with the first at T + 500 because the time is
    // advanced before it is stored. AppearDistance 2 is an index and picks the last of the three x
    // positions, 30.
    static ShootingMarkSpawnDataset Schedule(std::vector<int> directions) {
        ShootingMarkSpawnDataset s;
        int64_t t = T;
        for (int dir : directions) {
            Data d;
            d.TargetPrefab = "ShootingMark_000";
            d.TargetType = 1;
            d.TargetHpMax = 100;
            d.AppearDistance = 2;
            d.AppearDirection = dir;
            d.EscapeDirection = 3;
            d.AppearMoveSpeed = 2;
            d.EscapeMoveSpeed = 4;
            d.WaitingTime = 1000;
            d.AppearDelayTime = 500;
            d.AppearTimestamp = t += 500;
            s.spawnDataset.push_back(d);
        }
        return s;
    }

    engine::SpawnPool* pool = nullptr;
};

TEST_F(TargetManager, BothClientsBuildTheSameTargetsInTheSameOrder) {
    ShootingMarkManager* a = Range(42);
    ShootingMarkManager* b = Range(42);
    // Each manager gets its own copy, taken before the first one places its targets.
    ShootingMarkSpawnDataset sa = Schedule({0, 1, 2, 3, 0, 2, 1, 3}), sb = sa;
    std::string why;
    ASSERT_TRUE(a->StartSpawn(sa, 2, &why)) << why;
    ASSERT_TRUE(b->StartSpawn(sb, 2));
    ASSERT_EQ(a->marks.size(), sa.spawnDataset.size());
    ASSERT_EQ(a->marks.size(), b->marks.size());
    for (size_t i = 0; i < a->marks.size(); ++i) {
        SCOPED_TRACE(i);
        // Equal data needs not only equal seeds but the same number and order of draws on both
        // sides. A draw added for one client alone would shift every target after it.
        EXPECT_EQ(a->marks[i]->data, b->marks[i]->data);
        EXPECT_EQ(a->GetShootingMarkIndex(a->marks[i].Get()), static_cast<int>(i));
        EXPECT_FALSE(a->marks[i]->GetGameObject()->ActiveSelf());
    }
    // Entry 7 stands 0.1 off the distance's x (7 mod 6 = 1); sides and heights come from the lists.
    const auto& seventh = *a->GetShootingMark(7);
    EXPECT_FLOAT_EQ(seventh.GetGameObject()->GetTransform().Position().x, 29.9f);
    EXPECT_FLOAT_EQ(seventh.GetGameObject()->GetTransform().Position().y, 1.5f);
    EXPECT_FLOAT_EQ(seventh.data.AppearPosZ, -6);
    EXPECT_FLOAT_EQ(seventh.data.EscapeDestPosZ, -6);
    // Slides are measured from the manager's z (1): entry to a bottom row at 2 or 3 takes 500 or 1000 ms.
    const int64_t entry = seventh.data.AppearCompleteTimestamp - seventh.data.AppearTimestamp;
    // From z 1 to a row at 2 is 1 unit, which at speed 2 takes 500 ms; to a row at 3 it is 2 units
    // and 1000 ms.
    EXPECT_TRUE(entry == 500 || entry == 1000) << entry;
    EXPECT_EQ(a->GetShootingMark(static_cast<int>(a->marks.size())), nullptr);
    EXPECT_EQ(a->GetShootingMarkIndex(nullptr), -1);
}

// Targets are built ahead of time and wait unspawned, so having marks is not enough to be picked.
// At T + 500 only the first has entered, the second being due at T + 1000, so the random pick has
// a single candidate.
TEST_F(TargetManager, TheComputersPickIsATargetOnTheRange) {
    ShootingMarkManager* m = Range(1);
    ShootingMarkSpawnDataset s = Schedule({0, 2});
    ASSERT_TRUE(m->StartSpawn(s, 0));
    EXPECT_EQ(m->GetRandomShootingMark(), nullptr);
    m->UpdateTargets(T + 500);  // the first one enters
    ASSERT_NE(m->GetRandomShootingMark(), nullptr);
    EXPECT_EQ(m->GetRandomShootingMark(), m->GetShootingMark(0));
}

// The distance list has three places, 0 to 2, so 3 is one past its end. The error has to name the
// kind of problem.
TEST_F(TargetManager, AnEntryTheRangeCannotPlaceIsRefused) {
    struct Case {
        const char* name;
        std::function<void(Data&)> change;
        const char* says;
    };
    const Case cases[] = {
        {"distance past the list", [](Data& d) { d.AppearDistance = 3; }, "distance"},
        {"model not in the pool", [](Data& d) { d.TargetPrefab = "ShootingMark_404"; }, "model"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShootingMarkManager* m = Range(5);
        ShootingMarkSpawnDataset s = Schedule({0, 2});
        c.change(s.spawnDataset[1]);
        std::string error;
        EXPECT_FALSE(m->StartSpawn(s, 0, &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // The entry before the refused one was already built and stays in marks, so after a failed
        // StartSpawn the list is not empty.
        EXPECT_EQ(m->marks.size(), 1u);
    }
}

}  // namespace

namespace {
// The player's range shot: the gun's damage, times the head factor on a head, in whole points; and a hit
// call shows its effects only while it is under a second old.
TEST(RangeShot, DamageIsTruncatedAndAHitIsFreshForUnderASecond) {
    // 37 x 2.5 is 92.5, and the fraction is cut, not rounded. The factor is passed for a body shot
    // too, where the flag keeps it from counting.
    EXPECT_EQ(ShotStrategy::RangeDamage(37, true, 2.5f), 92);  // 92.5
    EXPECT_EQ(ShotStrategy::RangeDamage(37, false, 2.5f), 37);
    EXPECT_TRUE(ShootingRangeScoring::IsFresh(T + 999, T));
    EXPECT_FALSE(ShootingRangeScoring::IsFresh(T + 1000, T));
}
}  // namespace
