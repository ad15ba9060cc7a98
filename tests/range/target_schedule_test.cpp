// The match's target schedule: generated once by the master from balance rows, carried as JSON, extended
// alike by every client to cover the match.
#include <gtest/gtest.h>

#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "range/ShootingMarkSpawnDataset.h"
#include "range/ShootingRangeModeData.h"
#include "tests/core/BootFixture.h"

namespace {

using Dataset = ShootingMarkSpawnDataset;
// A fixed start in milliseconds. Expected times are written as offsets from it.
constexpr int64_t T = 1'800'000'000'000;

// Times are in seconds, as in the balance rows, while the dataset holds milliseconds. A percent of
// 1 makes the row appear for certain and 0 never, which takes chance out of a test. Text in extra
// lands right before the closing brace, so it must bring its own leading comma.
std::string Row(double delay, double percent, double wait = 2, const char* extra = "") {
    return "{\"AppearDelayTime\":" + std::to_string(delay) + ",\"AppearPercent\":" + std::to_string(percent) +
           ",\"WaitingTime\":" + std::to_string(wait) +
           ",\"TargetPrefab0\":\"ShootingMark_000\",\"TargetPrefab1\":\"ShootingMark_001\","
           "\"TargetPrefab2\":\"ShootingMark_002\"" +
           extra + "}";
}

// The fixed seed makes the draws repeat from run to run. EXPECT_TRUE is used because the ASSERT
// macros return without a value and do not compile in a function that returns one.
Dataset Generate(const std::string& rows, uint64_t seed = 7) {
    engine::Random random(seed);
    Dataset d;
    EXPECT_TRUE(Dataset::InitializeFromJson(rows, T, random, d));
    return d;
}

std::vector<int64_t> Times(const Dataset& d) {
    std::vector<int64_t> t;
    for (const auto& e : d.spawnDataset) t.push_back(e.AppearTimestamp - T);
    return t;
}

// A at 1.5 s, B never, C 0.5 s after B's 2 s: the cycle is A, C, each after its own delay.
const std::string kABC = "[" + Row(1.5, 1) + "," + Row(2, 0) + "," + Row(0.5, 1) + "]";

// A row that fails its draw still uses up its delay: A comes at 1500, B would at 3500, and C
// follows at 3500 + 500 = 4000. The extension repeats only the entries that appeared, each after
// its own delay, so a cycle lasts 1500 + 500 = 2000 ms.
TEST(TargetSchedule, RowsGiveTimesAndTheExtensionRepeatsThemPastTheEnd) {
    Dataset d = Generate(kABC);
    EXPECT_EQ(Times(d), (std::vector<int64_t>{1500, 4000}));
    EXPECT_EQ(d.spawnDataset[0].AppearDelayTime, 1500);
    // C keeps its own 500 ms, not the 2500 ms gap to A; the extension adds this delay when it
    // repeats C.
    EXPECT_EQ(d.spawnDataset[1].AppearDelayTime, 500);
    EXPECT_EQ(d.baseTimestamp, T);

    d.ExtendToMatchEnd(60);  // ends at T + 4000 + 60000 + 5000
    const std::vector<int64_t> t = Times(d);
    // The next line reads six entries from the start, so a shorter list has to end the test here.
    ASSERT_GE(t.size(), 6u);
    EXPECT_EQ(std::vector<int64_t>(t.begin(), t.begin() + 6), (std::vector<int64_t>{1500, 4000, 5500, 6000, 7500, 8000}));
    EXPECT_EQ(t.back(), 69500);  // the first one past the end stays; nothing follows it
    EXPECT_LE(t[t.size() - 2], 69000);
    // Two generated entries, 32 whole cycles of two from 5500 up to 68000, and the one at 69500
    // that passes the end: 2 + 64 + 1 = 67.
    EXPECT_EQ(t.size(), 67u);
    // Clones keep the row's properties, not its built positions.
    const auto& clone = d.spawnDataset[2];
    EXPECT_EQ(clone.TargetPrefab, d.spawnDataset[0].TargetPrefab);
    EXPECT_EQ(clone.AppearDelayTime, 1500);
    EXPECT_EQ(clone.AppearCompleteTimestamp, 0);
}

// The wait is cut to whole seconds before it becomes milliseconds, so 2.7 gives 2000 and 0.9 gives
// 0. Appear delays keep their fraction: 1.5 gives 1500.
TEST(TargetSchedule, WaitsCountWholeSecondsAndMissingMembersReadAsZero) {
    struct Case {
        const char* name;
        double wait;
        int waitingMs;
    };
    for (const Case& c : {Case{"2.7 s", 2.7, 2000}, Case{"1.5 s", 1.5, 1000}, Case{"under a second", 0.9, 0}}) {
        SCOPED_TRACE(c.name);
        Dataset d = Generate("[" + Row(1, 1, c.wait) + "]");
        ASSERT_EQ(d.spawnDataset.size(), 1u);
        EXPECT_EQ(d.spawnDataset[0].WaitingTime, c.waitingMs);
    }
    // AppearPercent has to be there, since a missing one reads as 0 and the row would never
    // appear. The missing delay also reads as 0, which puts the entry at T itself.
    Dataset bare = Generate(R"([{"AppearPercent":1}])");
    ASSERT_EQ(bare.spawnDataset.size(), 1u);
    EXPECT_EQ(bare.spawnDataset[0].AppearTimestamp, T);
    EXPECT_EQ(bare.spawnDataset[0].TargetHpMax, 0);
    EXPECT_EQ(bare.spawnDataset[0].TargetPrefab, "");
}

TEST(TargetSchedule, BothClientsExtendTheSameCopyToEqualLists) {
    // The master's draws differ from run to run; what travels is their result.
    const Dataset master = Generate("[" + Row(1.5, 0.5) + "," + Row(1, 0.5) + "," + Row(0.7, 1) + "]", 99);
    // Both clients start from this text, as they would in a match. The extension draws nothing at
    // random, so equal copies grow into equal lists.
    const std::string gi = engine::json::Write(master);
    EXPECT_EQ(gi.find("database"), std::string::npos);
    Dataset a, b;
    ASSERT_TRUE(engine::json::Read(gi, a));
    ASSERT_TRUE(engine::json::Read(gi, b));
    a.ExtendToMatchEnd(90);
    b.ExtendToMatchEnd(90);
    // This bound leans on what seed 99 draws. If the first and third rows alone appeared, a cycle
    // would be 2200 ms for two entries and the list would end at 89, so another seed or other
    // delays can break it.
    EXPECT_GT(a.spawnDataset.size(), 90u);
    EXPECT_EQ(a.spawnDataset, b.spawnDataset);
    EXPECT_EQ(engine::json::Write(a), engine::json::Write(b));
}

// Extending needs a cycle that moves time forward. In the last case the middle row fails its draw,
// so its 3 s are not part of the cycle and the two remaining delays add up to 0: repeating them
// would never reach the end.
TEST(TargetSchedule, SchedulesThatCannotReachTheEndStayAsTheyAre) {
    struct Case {
        const char* name;
        std::string rows;
        size_t entries;
    };
    const Case cases[] = {
        {"empty array", "[]", 0},
        {"every row fails its draw", "[" + Row(1, 0) + "," + Row(2, 0) + "]", 0},
        {"appearing rows all without delay", "[" + Row(0, 1) + "," + Row(3, 0) + "," + Row(0, 1) + "]", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dataset d = Generate(c.rows);
        d.ExtendToMatchEnd(60);
        EXPECT_EQ(d.spawnDataset.size(), c.entries);
    }
}

TEST(TargetSchedule, RowsThatAreNotAnArrayAreRefusedWithNoTargets) {
    // No text, broken text, an object, an array whose member has the wrong type, and a bare
    // number: each has to fail as a whole, without a partly filled schedule.
    for (const char* rows : {"", "not json", R"({"AppearPercent":1})", R"([{"AppearPercent":"all"}])", "0"}) {
        SCOPED_TRACE(rows);
        engine::Random random(1);
        Dataset d;
        // The list starts with three entries so that finding it empty proves the refusal cleared
        // it.
        d.spawnDataset.resize(3);
        std::string error;
        EXPECT_FALSE(Dataset::InitializeFromJson(rows, T, random, d, &error));
        EXPECT_NE(error.find("the match has no targets"), std::string::npos);
        EXPECT_TRUE(d.spawnDataset.empty());
    }
}

// A slide lasts its distance divided by its speed, and each phase starts where the one before
// ended: 4 units at 2 take 2000 ms, the wait ends at 5000, and 3 units at 4 add 750. A speed of 0
// or below makes the slide last 0 ms, which avoids a division by zero and an end before its start.
TEST(TargetSchedule, SlideTimesComeFromTheManagersZAndStopSlidesThatCannotMove) {
    struct Case {
        const char* name;
        float appearSpeed, escapeSpeed;
        int64_t appear, wait, escape;  // completion times after the entry's time
    };
    const Case cases[] = {
        {"both slides move", 2, 4, 2000, 5000, 5750},
        {"entry cannot move", 0, 4, 0, 3000, 3750},
        {"exit runs backwards", 2, -1, 2000, 5000, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dataset::Data d;
        d.AppearTimestamp = T;
        d.AppearDestPosZ = -3;  // 4 units from the manager at z 1
        d.EscapeDestPosZ = 4;   // 3 units
        d.AppearMoveSpeed = c.appearSpeed;
        d.EscapeMoveSpeed = c.escapeSpeed;
        d.WaitingTime = 3000;
        d.SetCompletionTimes(1);
        EXPECT_EQ(d.AppearCompleteTimestamp - T, c.appear);
        EXPECT_EQ(d.WaitingCompleteTimestamp - T, c.wait);
        EXPECT_EQ(d.EscapeCompleteTimestamp - T, c.escape);
    }
}

// "x" and "nan" both count as unusable, so those members keep their defaults of 8 and 0. A key the
// lookup does not find, such as Mode5_InGameScoreToRankScore, keeps its default as well.
TEST(ModeRules, BalanceKeysReplaceTheDefaultsAndBadTextKeepsThem) {
    const std::map<std::string, std::string> balance = {
        {"Mode5_WinRankScore", "9"}, {"Mode5_ScoreBonusDistance", "0.1"}, {"Mode5_GunType3_DistancePoint", "x"},
        {"Mode5_ScoreBonusHeadShot", "nan"}};
    ShootingRangeModeData m;
    m.InitializeFromDatabase([&](const std::string& k) -> std::optional<std::string> {
        auto it = balance.find(k);
        return it == balance.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
    EXPECT_EQ(m.Mode5_WinRankScore, 9);
    EXPECT_FLOAT_EQ(m.Mode5_ScoreBonusDistance, 0.1f);
    EXPECT_EQ(m.Mode5_GunType3_DistancePoint, 8);
    EXPECT_EQ(m.Mode5_ScoreBonusHeadShot, 0);
    EXPECT_EQ(m.Mode5_InGameScoreToRankScore, 3000);
    // A client reading a set-up without a member keeps its default.
    ShootingRangeModeData fromWire;
    ASSERT_TRUE(engine::json::Read(R"({"Mode5_WinRankScore":7})", fromWire));
    EXPECT_EQ(fromWire.Mode5_WinRankScore, 7);
    EXPECT_FLOAT_EQ(fromWire.Mode5_ScoreBonusOneShotKill, 0.6f);
}

// The shipped balance table, as the booted game reads it.
class ShippedRangeRows : public BootFixture {};

TEST_F(ShippedRangeRows, EveryTargetKeyMakesAScheduleAndEveryModeKeyIsThere) {
    ASSERT_TRUE(BootToDataLoader());
    BalanceDataManager_v2* balance = MainCore::Instance()->balanceDataManager_v2;
    for (const char* key : {"Target_Range_0", "Target_Range_1", "Target_Range_2"}) {
        SCOPED_TRACE(key);
        auto rows = balance->GetData(key);
        ASSERT_TRUE(rows);
        engine::Random random(3);
        Dataset d;
        ASSERT_TRUE(Dataset::InitializeFromJson(*rows, T, random, d));
        ASSERT_FALSE(d.spawnDataset.empty());
        d.ExtendToMatchEnd(90);
        // The extension runs 5 s past the match length, counted from the last generated entry, so
        // the final target must come later than 90 s after the start.
        EXPECT_GT(d.spawnDataset.back().AppearTimestamp, T + 90'000);
        for (const auto& e : d.spawnDataset) {
            EXPECT_FALSE(e.TargetPrefab.empty());
            EXPECT_GT(e.TargetHpMax, 0);
            // A speed of 0 would make the target jump to its place instead of sliding in.
            EXPECT_GT(e.AppearMoveSpeed, 0);
        }
    }
    // Missing keys are collected and compared at the end, so one failing run names them all.
    std::vector<std::string> missing;
    ShootingRangeModeData m;
    m.InitializeFromDatabase([&](const std::string& k) {
        auto v = balance->GetData(k);
        if (!v) missing.push_back(k);
        return v;
    });
    EXPECT_EQ(missing, std::vector<std::string>{});
}

}  // namespace
