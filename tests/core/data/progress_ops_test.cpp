// The progress store's typed operations: defaults, key scheme and value forms, the currencies' immediate
// sync with their analytics, level-ups, stage progress and the PvP unlock, weapons, parts and costumes,
// statistics, achievement marks, and the mode progress and event records byte for byte.
#include <algorithm>

#include "engine/log/EventLog.h"
#include "engine/platform/Analytics.h"
#include "net/AppEventManager.h"
#include "tests/core/data/StoresFixture.h"

using GameDefine::CostumType;
using GameDefine::MissionType;
using GameDefine::PartsType;
using GameDefine::UserMode;

namespace {
// Turns decimal digits into groups of three with the lowest first: "1234567" becomes 567, 234, 1
// and then zeros.
CurrencyAmount Amount(const char* digits) { return CurrencyUtils::GetNumberStringToCurrency(digits); }

// The earn and spend events sent since the last clear, as "earn Coin 500" / "spend Coin 200".
std::vector<std::string> CurrencyEvents() {
    std::vector<std::string> out;
    for (const auto& c : engine::Analytics::Calls()) {
        // Calls that lack these parameters read as 0 and an empty name; other event names are
        // passed over. The value is cut to a whole number so the expected lists can be written as
        // plain text.
        const double value = c.parameters.value("value", 0.0);
        const std::string name = c.parameters.value("virtual_currency_name", "");
        if (c.event == "earn_virtual_currency")
            out.push_back("earn " + name + " " + std::to_string(int64_t(value)));
        if (c.event == "spend_virtual_currency")
            out.push_back("spend " + name + " " + std::to_string(int64_t(value)));
    }
    return out;
}
}  // namespace

// Each test starts with a built core and an empty analytics record, then checks a write at up to
// three places: the in-memory file image (InImage), the file on the disk (Stored) and the list of
// changed keys (Marked). Telling the first two apart is what shows whether an operation synced at
// once or waits for a commit.
class ProgressOps : public StoresFixture {
  protected:
    void SetUp() override {
        StoresFixture::SetUp();
        // AppEventManager is added only here. A plain RestartCore() or KillAndStartCore() inside a
        // test builds a core without it.
        MakeCore(1, "English", [](engine::GameObject* go) { go->AddComponent<AppEventManager>(); });
        // Drops whatever the start itself sent, so CurrencyEvents lists only what the test caused.
        engine::Analytics::Clear();
    }
    // Takes the key without the "USD_" prefix that the file uses. The list itself may be absent,
    // which counts as not marked.
    bool Marked(const std::string& key) const {
        const auto& list = progress->updateKeyList;
        return list && std::find(list->begin(), list->end(), key) != list->end();
    }
    // Reads the file again on every call, so it sees only what has been committed so far. The
    // result is empty when the key is not on the disk.
    std::optional<std::string> Stored(const std::string& key) const {
        const auto file = OnDisk("arbszPsOCg.es");
        auto it = file.find("USD_" + key);
        if (it == file.end()) return std::nullopt;
        return it->second;
    }
    // What the file image holds now (not necessarily on the disk yet).
    std::optional<std::string> InImage(const std::string& key) {
        return progress->Store().File().Load("USD_" + key);
    }
};

TEST_F(ProgressOps, FreshStoreReadsTheDefaultsAndWritesNothing) {
    EXPECT_EQ(progress->GetUserEnergy(), 10);
    EXPECT_EQ(progress->GetUserBattleEnergy(), 5);
    EXPECT_EQ(progress->GetUserLevel(), 1);
    EXPECT_EQ(progress->GetUserXp(), 0);
    EXPECT_EQ(progress->GetCoin(), CurrencyUtils::GetDefaultCurrency());
    EXPECT_EQ(progress->GetDiamond(), CurrencyUtils::GetDefaultCurrency());
    EXPECT_EQ(progress->GetBattleCoin(), CurrencyUtils::GetDefaultCurrency());
    EXPECT_EQ(progress->GetUserMode(), UserMode::Normal);
    EXPECT_EQ(progress->GetMaxTierCanBuy(), 0);
    // -1 stands for no progress, because stage 0 and chapter 0 are real values that can be stored.
    EXPECT_EQ(progress->GetUserMaxStage(MissionType::Wanted, 3), -1);
    EXPECT_EQ(progress->GetMaxClearChapter(MissionType::Normal), -1);
    EXPECT_EQ(progress->GetSelectedWeapon(), "Key_SniperRifle_T0-1");
    EXPECT_EQ(progress->GetSelectedWeaponParts("Key_SniperRifle_T0-1", PartsType::Scope), 0);
    EXPECT_TRUE(progress->GetFirstPlay());
    // The starter rifle is selected by default but not yet owned; it enters the owned list when
    // that list is first read, further down.
    EXPECT_FALSE(progress->IsBuyWeapon("Key_SniperRifle_T0-1"));
    EXPECT_TRUE(progress->GetCostumList().empty());
    const UserSecureData_Supplies supplies = progress->GetSuppliesEvent();
    EXPECT_EQ(supplies.getEventTicks, -1);
    EXPECT_EQ(supplies.getEventNum, 0);
    EXPECT_TRUE(progress->GetLocalNotificationList().empty());
    // These two checks must come before GetBuyWeaponList, which stores the starter rifle and would
    // leave a marked key and an entry in the file.
    EXPECT_TRUE(progress->updateKeyList->empty());
    EXPECT_EQ(progress->Store().File().Count(), 0u);

    // The default items are worn without being owned.
    const std::pair<CostumType, const char*> worn[] = {
        {CostumType::Skin, "Key_Costume_Skin_0"},    {CostumType::Top, "Key_Costume_Top_0"},
        {CostumType::Pants, "Key_Costume_Pants_0"},  {CostumType::Shoes, "Key_Costume_Shoes_0"},
        {CostumType::Hat, "Key_Costume_Hat_None"},   {CostumType::Glasses, "Key_Costume_Glasses_None"},
        {CostumType::Vest, "Key_Costume_Vest_None"}, {CostumType::Gloves, "Key_Costume_Gloves_None"},
        {CostumType::Belt, "Key_Costume_Belt_None"},
    };
    for (const auto& [slot, item] : worn) EXPECT_EQ(progress->GetSelectedCostumParts(slot), item);
    // A value outside the slots listed above gives no item instead of some default.
    EXPECT_FALSE(progress->GetSelectedCostumParts(static_cast<CostumType>(9)));

    // Reading the owned weapons stores the starter rifle and marks the key.
    EXPECT_EQ(progress->GetBuyWeaponList(), std::vector<std::string>{"Key_SniperRifle_T0-1"});
    EXPECT_EQ(InImage("BuyWeaponList"), R"(["Key_SniperRifle_T0-1"])");
    EXPECT_TRUE(Marked("BuyWeaponList"));
}

TEST_F(ProgressOps, CurrencyWritesReachTheDiskAtOnceAndReportBelowAMillion) {
    progress->SetCoin(Amount("1234567"));
    // No pause, no quit: the file on the disk already holds the groups.
    EXPECT_EQ(Stored("UserCoin"), "[567,234,1,0,0,0,0]");
    EXPECT_TRUE(Marked("UserCoin"));
    EXPECT_TRUE(CurrencyEvents().empty());  // 0 -> "1M" does not read as a number

    // An event carries the difference between the old and new amount: 500 to 300 is a spend of
    // 200. Once either side reaches a million nothing is sent, so 999999 to 1000000 is silent
    // although only one was gained. An unchanged amount sends nothing either.
    struct Case {
        const char* from;
        const char* to;
        std::vector<std::string> events;
    } cases[] = {
        {"500", "300", {"spend Diamond 200"}},
        {"0", "500", {"earn Diamond 500"}},
        {"999999", "1000000", {}},
        {"1000000", "2000000", {}},
        {"42", "42", {}},
    };
    for (const Case& c : cases) {
        // The starting amount is written first and its events are cleared, so only the step from
        // `from` to `to` is compared.
        progress->SetDiamond(Amount(c.from));
        engine::Analytics::Clear();
        progress->SetDiamond(Amount(c.to));
        EXPECT_EQ(CurrencyEvents(), c.events) << c.from << " -> " << c.to;
        // The new amount is on the disk in every case, also when no event was sent. The last case
        // leaves 42 diamonds, which the check after the restart relies on.
        EXPECT_EQ(Stored("UserDiamond"), nlohmann::json(Amount(c.to)).dump());
    }

    engine::Analytics::Clear();
    engine::EventLog::Clear();
    // The balance starts at zero, so the whole 70 counts as earned. The log entry carries the new
    // amount as text, not the difference.
    progress->SetBattleCoin(Amount("70"));
    EXPECT_EQ(CurrencyEvents(), std::vector<std::string>{"earn BattleCoin 70"});
    const auto shown = engine::EventLog::Find("currency");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].fields, (nlohmann::json{{"kind", "BattleCoin"}, {"amount", "70"}}));

    // Each get is a new amount the caller may change in place.
    CurrencyAmount coins = progress->GetCoin();
    // Subtract changes the local copy: 1234567 - 1000000 = 234567. The store still answers 1234567
    // until SetCoin hands the copy back.
    ASSERT_TRUE(CurrencyUtils::Subtract(coins, "1000000"));
    EXPECT_EQ(progress->GetCoin(), Amount("1234567"));
    progress->SetCoin(coins);
    // The new core has to take all three balances from the file, which proves that the immediate
    // sync wrote them.
    RestartCore();
    EXPECT_EQ(progress->GetCoin(), Amount("234567"));
    EXPECT_EQ(progress->GetDiamond(), Amount("42"));
    EXPECT_EQ(progress->GetBattleCoin(), Amount("70"));
}

TEST_F(ProgressOps, EnergyWritesReportTheChangeAndWaitForTheNextCommit) {
    engine::EventLog::Clear();
    // Energy starts at 10 and battle energy at 5, so the writes give 10 to 7 (spend 3), 7 to 9
    // (earn 2), 9 to 9 (nothing) and 5 to 2 (spend 3).
    progress->SetUserEnergy(7);
    progress->SetUserEnergy(9);
    progress->SetUserEnergy(9);
    progress->SetUserBattleEnergy(2);
    EXPECT_EQ(CurrencyEvents(),
              (std::vector<std::string>{"spend Energy 3", "earn Energy 2", "spend BattleEnergy 3"}));
    // The log shows the value after each change, where analytics shows the difference. The
    // repeated 9 leaves no entry here either.
    std::vector<std::string> shown;
    for (const auto& e : engine::EventLog::Find("energy"))
        shown.push_back(e.fields["pool"].get<std::string>() + "=" +
                        std::to_string(e.fields["value"].get<int>()));
    EXPECT_EQ(shown, (std::vector<std::string>{"Energy=7", "Energy=9", "BattleEnergy=2"}));
    // Unlike the currencies, energy is not synced by its setter; the pause below is what brings it
    // to the disk.
    EXPECT_FALSE(Stored("UserEnergy"));
    engine::Application::OnPause(true);
    EXPECT_EQ(Stored("UserEnergy"), "9");

    progress->SetUserEnergyChageTimeTicks(int64_t{638'700'000'000'000'000});
    EXPECT_EQ(InImage("UserEnergyChageTimeTicks"), "638700000000000000");
    EXPECT_EQ(progress->GetUserEnergyChageTimeTicks(), int64_t{638'700'000'000'000'000});
    // FullEnergy sets 1000, which is not the starting value of 10.
    progress->FullEnergy();
    EXPECT_EQ(progress->GetUserEnergy(), 1000);
}

// A stored coin text that is no amount reads as zero; the next write reports the damaged text and stores the
// new amount in its place. (It used to refuse every write, while the rewards still showed as paid.)
TEST_F(ProgressOps, AStoredCoinTextThatIsNoAmountReadsAsZeroAndTheNextWriteReplacesIt) {
    // Three kinds of damage: a group that is not a number, text that is no list, and eight groups
    // where an amount has seven. The backslashes in the first keep its inner quotes valid inside
    // the JSON string that WriteRaw puts on the disk.
    for (const char* stored : {"[1155,\\\"a\\\"]", "lots", "[1,2,3,4,5,6,7,8]"}) {
        SCOPED_TRACE(stored);
        // The file is replaced beneath the running core, so that core must be killed: a pause or
        // quit could write its own state over the damaged text.
        WriteRaw("arbszPsOCg.es", std::string(R"({"USD_UserCoin":")") + stored + R"("})");
        KillAndStartCore();
        // Taken after the start, so reports from loading the file are not counted against the
        // write.
        const int reportsBefore = EasySave2Reports();
        EXPECT_EQ(progress->GetCoin(), CurrencyUtils::GetDefaultCurrency());
        // A reward credited on top of the zero it reads as.
        CurrencyAmount coins = progress->GetCoin();
        CurrencyUtils::Merge(coins, Amount("500"));
        EXPECT_TRUE(progress->SetCoin(coins));
        EXPECT_EQ(Stored("UserCoin"), "[500,0,0,0,0,0,0]");
        // This has to stop the test on failure, because the next step takes the last record and
        // expects it to be this report.
        ASSERT_EQ(EasySave2Reports(), reportsBefore + 1);
        // The report keeps the damaged text for whoever can mend it.
        const std::string report = reporter->SentRecords().back();
        EXPECT_NE(report.find("UserCoin"), std::string::npos) << report;
        // The first three characters, such as "[11" or "lot", come before any quote, so the match
        // does not depend on how the report escapes the text.
        EXPECT_NE(report.find(std::string(stored).substr(0, 3)), std::string::npos) << report;
        // The next write is an ordinary one.
        CurrencyUtils::Merge(coins, Amount("35"));
        // 500 + 35 = 535. The stored text is a valid amount by now, so the report count stays
        // where it was.
        EXPECT_TRUE(progress->SetCoin(coins));
        EXPECT_EQ(Stored("UserCoin"), "[535,0,0,0,0,0,0]");
        EXPECT_EQ(EasySave2Reports(), reportsBefore + 1);
    }
}

TEST_F(ProgressOps, ExperienceIsCappedAndGivesTheLevel) {
    // The entries are the experience needed for each step, so the thresholds are their running
    // sums: 100, 300 and 600. 299 has passed only the first and gives level 2; 300 gives level 3.
    // Past the sum of 600 the experience is cut, so 5000 is kept as 600, and the level stays at 3,
    // the number of entries.
    balance->SetData("UserLV_EXP", R"(["100","200","300"])");
    const std::pair<int, std::pair<int, int>> cases[] = {
        {0, {0, 1}},     {99, {99, 1}},   {100, {100, 2}}, {299, {299, 2}},
        {300, {300, 3}}, {599, {599, 3}}, {600, {600, 3}}, {5000, {600, 3}},
    };
    for (const auto& [xp, expected] : cases) {
        // SetUserXp takes the new total and does not add to the old one, so the cases do not build
        // on each other.
        progress->SetUserXp(xp);
        EXPECT_EQ(progress->GetUserXp(), expected.first) << xp;
        EXPECT_EQ(progress->GetUserLevel(), expected.second) << xp;
    }
    EXPECT_TRUE(Marked("UserXp"));
    EXPECT_TRUE(Marked("UserLevel"));

    // An empty but readable table sums to zero: the experience is capped to 0 and the level
    // becomes 0, below the starting level of 1.
    balance->SetData("UserLV_EXP", "[]");
    progress->SetUserXp(50);
    EXPECT_EQ(progress->GetUserXp(), 0);
    EXPECT_EQ(progress->GetUserLevel(), 0);

    // A broken level table keeps what was earned instead of capping it to nothing.
    balance->SetData("UserLV_EXP", "not a table");
    // Level 4 is set by hand so that an unwanted recalculation would show. With the table
    // unreadable, 70 is stored uncapped and the level is left alone.
    progress->SetUserLevel(4);
    progress->SetUserXp(70);
    EXPECT_EQ(progress->GetUserXp(), 70);
    EXPECT_EQ(progress->GetUserLevel(), 4);
}

TEST_F(ProgressOps, StageProgressOpensThePvPModeAndClearedChaptersOnlyRise) {
    // The second argument becomes part of the key and the third is the stored value, as
    // "UserMaxStage_Normal_1" holding "2" shows below. Normal progress does not open PvP.
    progress->SetUserMaxStage(MissionType::Normal, 1, 2);
    progress->SetUserMaxStage(MissionType::Normal, 0, 1);
    EXPECT_EQ(progress->GetUserMode(), UserMode::Normal);
    // Reaching stage 2 in Wanted chapter 0 is what switches the mode here, and the switch is
    // stored under its own key as a number.
    progress->SetUserMaxStage(MissionType::Wanted, 0, 2);
    EXPECT_EQ(progress->GetUserMode(), UserMode::PvP);
    EXPECT_EQ(InImage("OpenUserMode"), "1");
    progress->SetUserMaxStage(MissionType::Wanted, 0, 0);  // stored as given, even when lower
    EXPECT_EQ(progress->GetUserMaxStage(MissionType::Wanted, 0), 0);
    EXPECT_EQ(InImage("UserMaxStage_Normal_1"), "2");

    RestartCore();
    progress->SetMaxClearChapter(MissionType::Special, 1);
    // The tier that can be bought is one above the cleared chapter: chapter 1 gives 2, chapter 2
    // gives 3.
    EXPECT_EQ(progress->GetMaxTierCanBuy(), 2);
    EXPECT_EQ(progress->GetUserMode(), UserMode::PvP);
    progress->SetMaxClearChapter(MissionType::Special, 2);
    EXPECT_EQ(InImage("MaxClearChapter_1"), "2");
    EXPECT_EQ(progress->GetMaxTierCanBuy(), 3);

    progress->ClearUpdateKeyList();
    // The tier is set to 0 by hand as a tell-tale: if either call below were accepted, it would
    // raise the tier again.
    progress->SetMaxTierCanBuy(0);
    progress->SetMaxClearChapter(MissionType::Special, 2);  // not above: nothing written
    progress->SetMaxClearChapter(MissionType::Special, 1);
    EXPECT_EQ(progress->GetMaxTierCanBuy(), 0);
    EXPECT_FALSE(Marked("MaxClearChapter_1"));
    progress->SetMaxClearChapter(MissionType::Normal, 0);  // Normal touches neither tier nor mode
    // Chapter 0 is above the -1 that an untouched type reads as, so it counts as a rise and is
    // stored.
    EXPECT_EQ(InImage("MaxClearChapter_0"), "0");
    EXPECT_EQ(progress->GetMaxTierCanBuy(), 0);
}

TEST_F(ProgressOps, WeaponsPartsAndCostumes) {
    progress->AddBuyWeaponList("Key_AssaultRifle_T0-1");
    progress->AddBuyWeaponList("key_assaultrifle_t0-1");  // keys match exactly, case included
    // The starter rifle comes last because reading the list appends it when it is absent; the two
    // added keys keep the order they were added in.
    EXPECT_EQ(
        progress->GetBuyWeaponList(),
        (std::vector<std::string>{"Key_AssaultRifle_T0-1", "key_assaultrifle_t0-1", "Key_SniperRifle_T0-1"}));
    // Clearing the marks first means that a mark found afterwards can only come from the repeated
    // add.
    progress->ClearUpdateKeyList();
    progress->AddBuyWeaponList("Key_AssaultRifle_T0-1");
    EXPECT_FALSE(Marked("BuyWeaponList"));  // owned already: nothing written
    progress->AddCostumItem("Key_Costume_Hat_1");
    progress->ClearUpdateKeyList();
    progress->AddCostumItem("Key_Costume_Hat_1");
    EXPECT_TRUE(Marked("BuyCostumList"));  // the unchanged list is written all the same
    EXPECT_EQ(InImage("BuyCostumList"), R"(["Key_Costume_Hat_1"])");
    EXPECT_TRUE(progress->IsBuyCostumItem("Key_Costume_Hat_1"));
    progress->SetSelectedCostumParts("Key_Costume_Hat_1", CostumType::Hat);
    // The slot's name, not its number, forms the end of the key, and the item key is stored as
    // plain text without JSON quotes.
    EXPECT_EQ(InImage("SelectedCostumParts_Hat"), "Key_Costume_Hat_1");

    progress->SetSelectedWeapon("Key_SniperRifle_T1-1");
    EXPECT_EQ(progress->GetSelectedWeaponTier(), 1);
    progress->SetSelectedWeaponParts("Key_SniperRifle_T1-1", PartsType::Magazine, 3);
    // Weapon and part are both in the key, so each part of each weapon has its own level.
    EXPECT_EQ(InImage("SelectedWeaponParts_Key_SniperRifle_T1-1_Magazine"), "3");
    EXPECT_EQ(progress->GetSelectedWeaponParts("Key_SniperRifle_T1-1", PartsType::Magazine), 3);
    // The final 1 matters: a number this large loses its last digit if it passes through a double,
    // so the exact text shows it was kept as a 64-bit integer.
    progress->SetWeaponPartsDeliveryTime("Key_SniperRifle_T1-1", PartsType::Scope,
                                         int64_t{639'000'000'000'000'001});
    EXPECT_EQ(InImage("WeaponPartsDeliveryTime_Key_SniperRifle_T1-1_Scope"), "639000000000000001");

    auto row = balance->GetWeaponData("Key_SniperRifle_T1-1");
    // The row is dereferenced next, so a missing weapon must end the test here.
    ASSERT_TRUE(row);
    progress->SetWeaponStatus("Key_SniperRifle_T1-1", *row);
    auto back = progress->GetWeaponStatus("Key_SniperRifle_T1-1");
    ASSERT_TRUE(back);
    // Comparing the serialized text covers the whole written record without naming its fields. A
    // weapon with no stored status gives none, not its balance row.
    EXPECT_EQ(DataWeapon::Serialize(*back), DataWeapon::Serialize(*row));
    EXPECT_FALSE(progress->GetWeaponStatus("Key_Pistol_T0-1"));
}

TEST_F(ProgressOps, DailyAdsCountPerDayUnderASlashDate) {
    // The times are one second after midnight and the last second of the same day. Both must fall
    // under one key, which holds the date alone, month first.
    const auto morning = engine::DateTime::FromYMDHMS(2026, 3, 5, 0, 0, 1);
    const auto evening = engine::DateTime::FromYMDHMS(2026, 3, 5, 23, 59, 59);
    progress->PlusDailyAds(morning);
    progress->PlusDailyAds(evening);
    EXPECT_EQ(progress->GetDailyAds(morning), 2);
    // The next day has a key of its own, so its count starts from 0 without any reset.
    EXPECT_EQ(progress->GetDailyAds(morning.AddDays(1)), 0);
    EXPECT_EQ(InImage("DailyAds_03/05/2026"), "2");

    progress->SetRankingRefreshTime(MissionType::ShootingRange, 5);
    // Here the mission type comes first in the key, unlike the other typed keys, where it follows
    // the name.
    EXPECT_EQ(InImage("ShootingRange_RankingRefreshTime"), "5");
    progress->SetFirstPlay();
    // The flag is stored as a number, while the achievement marks below are stored as the words
    // true and false.
    EXPECT_EQ(InImage("FirstPlay"), "0");
    EXPECT_FALSE(progress->GetFirstPlay());
}

TEST_F(ProgressOps, StatisticsAddAndAchievementMarksReadOnlyTrue) {
    progress->SetKillEnemyCount(GameDefine::KillType::HeadShot, 3);
    progress->SetKillEnemyCount(GameDefine::KillType::HeadShot, 3);
    // The setter adds to the stored count, so two calls with 3 give 6.
    EXPECT_EQ(InImage("KillEnemyCount_HeadShot"), "6");
    progress->SetAccuracyRate(GameDefine::AccuracyType::Miss, 4);
    EXPECT_EQ(progress->GetAccuracyRate(GameDefine::AccuracyType::Miss), 4);
    EXPECT_EQ(progress->GetAccuracyRate(GameDefine::AccuracyType::Hit), 0);
    progress->SetMissionClearCount(MissionType::MultiKill, 1);
    EXPECT_EQ(InImage("MissionClearCount_MultiKill"), "1");
    // Written directly to get near the 32-bit limit: 2147483640 + 100 would be 2147483740, above
    // the largest int, so the count stops at 2147483647.
    progress->SetData("KillEnemyCount_Total", int64_t{2147483640});
    progress->SetKillEnemyCount(GameDefine::KillType::Total, 100);
    EXPECT_EQ(progress->GetKillEnemyCount(GameDefine::KillType::Total), 2147483647);  // pinned, not wrapped

    EXPECT_FALSE(progress->GetKillAchievement(GameDefine::KillType::HeadShot, 100));
    progress->SetData("KillAchievement_HeadShot_100", std::string("True"));
    // Only the exact lower-case "true" counts as a mark; "True" reads as not achieved until the
    // setter replaces it.
    EXPECT_FALSE(progress->GetKillAchievement(GameDefine::KillType::HeadShot, 100));
    progress->SetKillAchievement(GameDefine::KillType::HeadShot, 100);
    EXPECT_EQ(InImage("KillAchievement_HeadShot_100"), "true");
    EXPECT_TRUE(progress->GetKillAchievement(GameDefine::KillType::HeadShot, 100));
    progress->SetChapterAchievement(1);
    EXPECT_TRUE(progress->GetChapterAchievement(1));
    // Each chapter has its own mark, so marking chapter 1 does not imply chapter 0.
    EXPECT_FALSE(progress->GetChapterAchievement(0));
    progress->SetBuyGunAchievement(GameDefine::GunType::ShotGun, 3);
    EXPECT_EQ(InImage("BuyGunAchievement_ShotGun_3"), "true");
}

TEST_F(ProgressOps, ModeProgressRecordsByteForByte) {
    // The literal fixes the field order as well as the values. Positions not chosen yet are -1,
    // while the mission and name indexes start at 0.
    const std::string fresh =
        R"({"MissionInfoIndex":0,"MissionDataIndex":0,"SpawnDataIndex":-1,"PlayerPositionIndex":-1,)"
        R"("TargetPositionIndex":-1,"TargetNameLocalizationIndex":0,"TargetLocationLocalizationIndex":0,)"
        R"("GamePlayState":1,"ModeCount":1})";
    const DataModeProgress first = progress->GetModeProgressData(1, MissionType::Wanted);
    EXPECT_EQ(first.ModeCount, 1);
    EXPECT_EQ(InImage("ModeProgressData_1_Wanted"), fresh);
    EXPECT_TRUE(Marked("ModeProgressData_1_Wanted"));  // stored on first read

    using I = GameDefine::DataModeProgressIndexType;
    progress->ClearUpdateKeyList();
    // These two indexes are not taken over: the record keeps 0 for both. It is still written back,
    // which is why the key is marked although the text is the same.
    progress->SetIndexModeProgressData(1, MissionType::Wanted, I::MissionInfoIndex, 7);
    progress->SetIndexModeProgressData(1, MissionType::Wanted, I::MissionDataIndex, 7);
    EXPECT_EQ(InImage("ModeProgressData_1_Wanted"), fresh);
    EXPECT_TRUE(Marked("ModeProgressData_1_Wanted"));
    // These three indexes do change the record, each call reading it, replacing one field and
    // storing it again. The state that follows is stored as its number, 4 for Success.
    progress->SetIndexModeProgressData(1, MissionType::Wanted, I::SpawnDataIndex, 2);
    progress->SetIndexModeProgressData(1, MissionType::Wanted, I::PlayerPositionIndex, 3);
    progress->SetIndexModeProgressData(1, MissionType::Wanted, I::TargetPositionIndex, 4);
    progress->SetPlayStateModeProgressData(1, MissionType::Wanted, GameDefine::GamePlayState::Success);
    const std::string played =
        R"({"MissionInfoIndex":0,"MissionDataIndex":0,"SpawnDataIndex":2,"PlayerPositionIndex":3,)"
        R"("TargetPositionIndex":4,"TargetNameLocalizationIndex":0,"TargetLocationLocalizationIndex":0,)"
        R"("GamePlayState":4,"ModeCount":1})";
    EXPECT_EQ(InImage("ModeProgressData_1_Wanted"), played);

    // Records the server sent back, as its copy has them, read and written unchanged.
    const std::string theirs =
        R"({"MissionInfoIndex":2,"MissionDataIndex":5,"SpawnDataIndex":1,"PlayerPositionIndex":0,)"
        R"("TargetPositionIndex":3,"TargetNameLocalizationIndex":6,"TargetLocationLocalizationIndex":2,)"
        R"("GamePlayState":2,"ModeCount":9})";
    // Every field differs from a fresh record, so a field lost or reset between reading and
    // writing would change the text compared below.
    progress->SetData("ModeProgressData_0_MultiKill", theirs);
    const DataModeProgress read = progress->GetModeProgressData(0, MissionType::MultiKill);
    EXPECT_EQ(read.ModeCount, 9);
    progress->SetModeProgressData(0, MissionType::MultiKill, read);
    EXPECT_EQ(InImage("ModeProgressData_0_MultiKill"), theirs);

    // An unreadable record becomes a readable new one.
    progress->SetData("ModeProgressData_0_Wanted", std::string("{broken"));
    progress->SetPlayStateModeProgressData(0, MissionType::Wanted, GameDefine::GamePlayState::Play);
    // The exact text is not compared here, only that the record can be read again and carries the
    // state just set.
    const auto fixed = DataModeProgress::Deserialize(*InImage("ModeProgressData_0_Wanted"));
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->GamePlayState, GameDefine::GamePlayState::Play);
}

TEST_F(ProgressOps, GuidesNoticesAndSuppliesRecordsKeepTheirForm) {
    progress->SetTutorialPopUp({"UI_PopUp_Tutorial07"});
    auto guides = progress->GetTutorialPopUp();
    // The setter replaces the whole list, so adding a guide means reading it, appending and
    // writing it all back.
    guides.push_back("UI_PopUp_Supplies_Tutorial_0");
    progress->SetTutorialPopUp(guides);
    EXPECT_EQ(InImage("TutorialPopUp"), R"(["UI_PopUp_Tutorial07","UI_PopUp_Supplies_Tutorial_0"])");

    // The notices keep the order given and are not sorted by time: the one with showTime 5 stays
    // second. Its quotes have to survive the escaping both ways.
    progress->SetLocalNotificationList({{639'100'000'000'000'000, "Energy is full"}, {5, "x \"y\""}});
    EXPECT_EQ(InImage("LocalNotificationList"),
              R"([{"showTime":639100000000000000,"text":"Energy is full"},{"showTime":5,"text":"x \"y\""}])");
    const auto notices = progress->GetLocalNotificationList();
    // The entries are indexed next, so a wrong count must stop the test first.
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].showTime, 639'100'000'000'000'000);
    EXPECT_EQ(notices[1].text, "x \"y\"");

    // A default record is written out in full, with -1 ticks meaning the same as when no record is
    // stored.
    progress->SetSuppliesEvent(UserSecureData_Supplies{});
    EXPECT_EQ(InImage("SuppliesEvent"),
              R"({"getEventNum":0,"getEventTicks":-1,"isGet":false,"eventEnd":false})");
    // The braces fill the fields in the order of the stored text: number, ticks, isGet, eventEnd.
    progress->SetSuppliesEvent(UserSecureData_Supplies{2, 639'000'000'000'000'000, true, false});
    const UserSecureData_Supplies s = progress->GetSuppliesEvent();
    EXPECT_EQ(s.getEventNum, 2);
    EXPECT_EQ(s.getEventTicks, 639'000'000'000'000'000);
    EXPECT_TRUE(s.isGet);
}
