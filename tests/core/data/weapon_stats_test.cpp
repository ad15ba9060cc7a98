// Effective weapon stats: the balance row plus every installed part level, in exact decimal text.
#include <map>

#include "core/GameUtils.h"
#include "tests/core/data/StoresFixture.h"

using GameDefine::PartsType;

namespace {

// A weapon row of 38 texts: base attack, range, stability, zoom, magazine and reload time at 16..21.
std::string WeaponRow(const std::vector<std::string>& base) {
    // The row is built by position. The head fills indexes 0 to 15, the six base stats 16 to 21,
    // the six max_ stats 22 to 27, and ten "0" texts bring it to 38.
    nlohmann::json row = nlohmann::json::array();
    const std::vector<std::string> head = {"9001", "1",      "2",         "1",        "0",    "0",
                                           "0",    "0",      "0",         "1",        "4000", "2",
                                           "20",   "Test_W", "Test_W_UI", "Test_W_2D"};
    for (const auto& v : head) row.push_back(v);
    // `base` must hold exactly six texts in the order attack, range, stability, zoom, magazine,
    // reload. One more or fewer would shift the max_ stats behind it, and the padding would still
    // hide that by filling the row to 38.
    for (const auto& v : base) row.push_back(v);
    for (const char* v : {"139", "372", "0.9", "6", "6", "2.35"}) row.push_back(v);  // max_ stats
    while (row.size() < 38) row.push_back("0");
    return row.dump();
}

// Part levels as {attack, range, stability, maxZoom, clipSize, reloadTime}; types not given get one zero row.
using Levels = std::vector<std::vector<std::string>>;
// Builds the JSON text of one weapon's part table: an object from part type to an array of level
// rows. A row has 18 texts: four leading ones, the six stats at indexes 4 to 9, and eight fillers.
std::string PartTable(const std::map<std::string, Levels>& given) {
    nlohmann::json table = nlohmann::json::object();
    for (const char* type : {"Silencer", "Muzzle", "Ammo", "Body", "Grip", "Scope", "Magazine"}) {
        auto it = given.find(type);
        // A type that is not given still gets a level-0 row, so all seven types are present and
        // the missing ones add nothing to any stat.
        const Levels levels = it != given.end() ? it->second : Levels{{"0", "0", "0", "0", "0", "0"}};
        nlohmann::json rows = nlohmann::json::array();
        for (size_t lv = 0; lv < levels.size(); ++lv) {
            // The braces hold four strings rather than pairs, so the library makes an array of
            // them, to which the pushes below can append. The level's own index goes in as text.
            nlohmann::json row = {std::to_string(lv), type, "Key_Test_W", "9001"};
            for (const auto& stat : levels[lv]) row.push_back(stat);
            for (int i = 0; i < 8; ++i) row.push_back("0");
            rows.push_back(row);
        }
        table[type] = rows;
    }
    return table.dump();
}

const std::vector<std::string> kZero = {"0", "0", "0", "0", "0", "0"};

}  // namespace

// Holds two made-up weapons with the same base stats. Key_Test_W has stats on several parts and at
// level 0; Key_Test_M has only a muzzle, with attacks 0, 5 and 7.5, so that sums over levels are
// easy to follow.
class WeaponStats : public StoresFixture {
  protected:
    void SetUp() override {
        StoresFixture::SetUp();
        MakeCore();
        // Level-0 attacks 0, 2, 0, 0, 0, 0, 1; Grip stability +0.05 then +0.1; Magazine reload -0.25 and +2
        // rounds.
        balance->SetData("Key_Test_W", WeaponRow({"100", "300", "0.6", "4", "5", "2.5"}));
        // The table goes under the weapon's key with "_Parts" added. That pairing is how the tests
        // tie a table to its weapon.
        balance->SetData(
            "Key_Test_W_Parts",
            PartTable({{"Muzzle", {{"2", "0", "0", "0", "0", "0"}}},
                       {"Grip", {{"0", "0", "0.05", "0", "0", "0"}, {"0", "0", "0.1", "0", "0", "0"}}},
                       {"Magazine", {{"1", "0", "0", "0", "0", "-0.25"}, {"0", "0", "0", "0", "2", "0"}}}}));
        balance->SetData("Key_Test_M", WeaponRow({"100", "300", "0.6", "4", "5", "2.5"}));
        balance->SetData("Key_Test_M_Parts", PartTable({{"Muzzle",
                                                         {{"0", "0", "0", "0", "0", "0"},
                                                          {"5", "0", "0", "0", "0", "0"},
                                                          {"7.5", "0", "0", "0", "0", "0"}}}}));
    }
    // Lists the stats in the same order as WeaponRow takes them, so a result can be compared
    // directly with the list that went in.
    static std::vector<std::string> Six(const DataWeapon& w) {
        return {w.normal_attack,  w.normal_range,    w.normal_stability,
                w.normal_maxZoom, w.normal_clipSize, w.normal_reloadTime};
    }
};

// With no level selected yet, attack is 100 + 2 (Muzzle) + 1 (Magazine) = 103, stability 0.6 +
// 0.05 = 0.65 and reload 2.5 - 0.25 = 2.25.
TEST_F(WeaponStats, LevelZeroOfEveryPartCountsAndSelectedLevelsAddEveryLevelUpToThem) {
    auto plain = GameUtils::CalcWeaponData("Key_Test_W");
    ASSERT_TRUE(plain);
    EXPECT_EQ(Six(*plain), (std::vector<std::string>{"103", "300", "0.65", "4", "5", "2.25"}));

    // Level 1 adds to level 0 and does not replace it: stability becomes 0.6 + 0.05 + 0.1 = 0.75.
    // For the magazine, level 1 brings 5 + 2 = 7 rounds while the -0.25 reload of level 0 stays in
    // the sum.
    progress->SetSelectedWeaponParts("Key_Test_W", PartsType::Grip, 1);
    progress->SetSelectedWeaponParts("Key_Test_W", PartsType::Magazine, 1);
    auto upgraded = GameUtils::CalcWeaponData("Key_Test_W");
    ASSERT_TRUE(upgraded);
    // The magazine stays a whole number without a decimal point.
    EXPECT_EQ(Six(*upgraded), (std::vector<std::string>{"103", "300", "0.75", "4", "7", "2.25"}));

    // Levels 0, 1 and 2 together give 100 + 0 + 5 + 7.5 = 112.5.
    progress->SetSelectedWeaponParts("Key_Test_M", PartsType::Muzzle, 2);
    EXPECT_EQ(GameUtils::CalcWeaponData("Key_Test_M")->normal_attack, "112.5");
    progress->SetSelectedWeaponParts("Key_Test_M", PartsType::Muzzle, -1);  // nothing of that type installed
    EXPECT_EQ(GameUtils::CalcWeaponData("Key_Test_M")->normal_attack, "100");
}

TEST_F(WeaponStats, EveryOtherFieldIsTheRowsAndEachCallIsItsOwnRecord) {
    progress->SetSelectedWeaponParts("Key_Test_W", PartsType::Grip, 1);
    auto a = GameUtils::CalcWeaponData("Key_Test_W");
    auto row = balance->GetWeaponData("Key_Test_W");
    ASSERT_TRUE(a && row);
    // A copy of the balance row with just the three stats changed that the parts touch. Comparing
    // the serialized records then shows a difference in any other field as well.
    DataWeapon expected = *row;
    expected.normal_attack = "103";
    expected.normal_stability = "0.75";
    expected.normal_reloadTime = "2.25";
    EXPECT_EQ(DataWeapon::Serialize(*a), DataWeapon::Serialize(expected));

    // Writing to a returned record must reach neither the next result nor the balance row, so the
    // next call gives 103 again and the row keeps 100.
    a->normal_attack = "1";
    auto b = GameUtils::CalcWeaponData("Key_Test_W");
    EXPECT_EQ(b->normal_attack, "103");
    EXPECT_EQ(balance->GetWeaponData("Key_Test_W")->normal_attack, "100");
}

TEST_F(WeaponStats, DataFaultsGiveAClearAnswerInsteadOfACrash) {
    // An unknown weapon yields an empty result that tests false, so callers have to check it
    // before they dereference it.
    EXPECT_FALSE(GameUtils::CalcWeaponData("Key_Unknown"));
    // A level past the table counts every level the table has.
    progress->SetSelectedWeaponParts("Key_Test_M", PartsType::Muzzle, 9);
    EXPECT_EQ(GameUtils::CalcWeaponData("Key_Test_M")->normal_attack, "112.5");
    // A weapon without part tables keeps its base stats.
    balance->SetData("Key_Test_Bare", WeaponRow({"50", "200", "0.5", "3", "10", "3"}));
    EXPECT_EQ(Six(*GameUtils::CalcWeaponData("Key_Test_Bare")),
              (std::vector<std::string>{"50", "200", "0.5", "3", "10", "3"}));
}

TEST_F(WeaponStats, TablesInAnyJsonSpellingGiveTheSameStats) {
    // The same table with numbers for texts, escapes, spacing and an unknown member.
    std::string text =
        PartTable({{"Muzzle", {{"2", "0", "0", "0", "0", "0"}}},
                   {"Grip", {{"0", "0", "0.05", "0", "0", "0"}, {"0", "0", "0.1", "0", "0", "0"}}},
                   {"Magazine", {{"1", "0", "0", "0", "0", "-0.25"}, {"0", "0", "0", "0", "2", "0"}}}});
    auto doc = nlohmann::json::parse(text);
    // Index 4 is the attack of the muzzle's level 0, here the number 2 where the other table has
    // the text "2".
    doc["Muzzle"][0][4] = 2;
    // Index 16 is one of the filler texts. Its backslash has to be escaped in the dumped JSON, so
    // the reader meets an escape inside a row.
    doc["Grip"][1][16] = "Grip\\1";
    doc["Note"] = {{"by", "table tool"}};
    balance->SetData("Key_Test_E", WeaponRow({"100", "300", "0.6", "4", "5", "2.5"}));
    balance->SetData("Key_Test_E_Parts", doc.dump(2));
    // Key_Test_W has the same part stats in the plain spelling, so it serves as the reference,
    // once with level 0 of the grip and once with level 1 added.
    for (int grip : {0, 1}) {
        progress->SetSelectedWeaponParts("Key_Test_W", PartsType::Grip, grip);
        progress->SetSelectedWeaponParts("Key_Test_E", PartsType::Grip, grip);
        EXPECT_EQ(Six(*GameUtils::CalcWeaponData("Key_Test_E")),
                  Six(*GameUtils::CalcWeaponData("Key_Test_W")));
    }
    // A row short of its 18 texts spoils the whole table, whichever way it is spelt.
    for (bool plain : {true, false}) {
        auto bad = nlohmann::json::parse(text);
        // Removing index 17 leaves 17 texts in the only Ammo row, a part whose stats are all zero.
        // Any change in the result therefore comes from the table being dropped, not from lost
        // Ammo stats.
        bad["Ammo"][0].erase(17);
        // The second pass also puts a number in the row, so the short row is met in a table that
        // is not all texts.
        if (!plain) bad["Ammo"][0][0] = 0;
        balance->SetData("Key_Test_E_Parts", bad.dump());
        // The result is the base 100, not 103: the intact Muzzle and Magazine rows are given up
        // together with the short one.
        EXPECT_EQ(GameUtils::CalcWeaponData("Key_Test_E")->normal_attack, "100") << plain;
    }
}

TEST_F(WeaponStats, EveryShippedWeaponHasItsStats) {
    int weapons = 0;
    for (const auto& [key, value] : balance->Store().File().Entries()) {
        // The stored keys carry the manager's prefix, while CalcWeaponData takes the bare name.
        const std::string name = key.substr(std::string(BalanceDataManager_v2::kKeyPrefix).size());
        // Keeps the names that begin with "Key_" and leaves out part tables, costumes and the
        // weapons that SetUp added itself. `rfind(x, 0) == 0` means "starts with x".
        if (name.rfind("Key_", 0) != 0 || name.find("_Parts") != std::string::npos ||
            name.rfind("Key_Test", 0) == 0 || name.rfind("Key_Costume_", 0) == 0)
            continue;
        auto w = GameUtils::CalcWeaponData(name);
        ASSERT_TRUE(w) << name;
        for (const std::string& stat : Six(*w))
            EXPECT_TRUE(engine::Decimal::Parse(stat)) << name << " " << stat;
        // Magazine and zoom must stay whole numbers in text form, even after part levels were
        // added to them.
        EXPECT_EQ(w->normal_clipSize.find('.'), std::string::npos) << name;
        EXPECT_EQ(w->normal_maxZoom.find('.'), std::string::npos) << name;
        ++weapons;
    }
    // Without this the test would pass when the filter above matched nothing.
    EXPECT_GT(weapons, 5);
}
