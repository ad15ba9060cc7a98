// The typed balance records read by position and by name.
#include <gtest/gtest.h>

#include "core/data/DataMission.h"
#include "core/data/DataModeProgress.h"
#include "core/data/DataParts.h"
#include "core/data/DataWeapon.h"

namespace {

// Each entry holds its own index as text, so an expected value in a test tells which position a
// field was read from: "16" means entry 16. Entry 13 alone holds a weapon name instead.
std::string WeaponRow(int entries) {
    std::string row = "[";
    for (int i = 0; i < entries; ++i) {
        if (i) row += ",";
        row += i == 13 ? "\"SniperRifle_T0-1\"" : "\"" + std::to_string(i) + "\"";
    }
    return row + "]";
}

// The second entry is "Muzzle" in every row, even in rows a test files under Silencer or Body, so
// a row's list has to come from the object key around it and not from this text.
std::string PartsRow(int level, const std::string& attack) {
    return "[\"" + std::to_string(level) + "\",\"Muzzle\",\"Key_X\",\"1\",\"" + attack +
           "\",\"0\",\"0.05\",\"0\",\"2\",\"-0.25\",\"1\",\"100\",\"60\",\"2\",\"0\",\"0\",\"M\",\"M_UI\"]";
}

}  // namespace

TEST(DataWeaponTest, ReadsThirtyEightTextsByPositionAndAddsTheRefund) {
    std::optional<DataWeapon> weapon;
    ASSERT_TRUE(DataWeapon::Deserialize(WeaponRow(38), weapon));
    EXPECT_EQ(weapon->id, "0");
    EXPECT_EQ(weapon->prefab_Ingame, "SniperRifle_T0-1");
    EXPECT_EQ(weapon->normal_attack, "16");
    EXPECT_EQ(weapon->builtInScope, "37");
    // Neither refund value comes from the row: its entries end at index 37, already read as
    // builtInScope, and no entry holds "300".
    EXPECT_EQ(weapon->RefundType, "2");
    EXPECT_EQ(weapon->RefundCost, "300");

    // The object form carries every field by name and reads back the same.
    auto back = DataWeapon::FromObjectJson(DataWeapon::Serialize(*weapon));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->max_reloadTime, "27");
    EXPECT_EQ(back->RefundCost, "300");

    // In turn: one entry short, an object where an array belongs, text that does not parse, and a
    // nested array in place of a text. Each must be refused and leave the optional empty.
    for (const std::string& bad : {WeaponRow(37), std::string("{}"), std::string("not json"), std::string("[[1]]")}) {
        std::optional<DataWeapon> none;
        EXPECT_FALSE(DataWeapon::Deserialize(bad, none)) << bad;
        EXPECT_FALSE(none);
    }
}

TEST(DataPartsTest, ReadsRowsPerPartTypeAndSumsExactly) {
    const std::string json = "{\"Silencer\":[" + PartsRow(0, "0") + "],\"Muzzle\":[" + PartsRow(0, "0") + "," +
                             PartsRow(1, "5") + "," + PartsRow(2, "7.5") + "],\"Ammo\":[],\"Body\":[" +
                             PartsRow(0, "0") + "],\"Grip\":[],\"Scope\":[],\"Magazine\":[]}";
    DataParts parts;
    ASSERT_TRUE(DataParts::Deserialize(json, parts));
    ASSERT_EQ(parts.Muzzle.size(), 3u);
    // List hands out the address of the member itself, not a copy, so the pointer is good only
    // while parts lives. None has no list and gives null.
    EXPECT_EQ(parts.List(GameDefine::PartsType::Muzzle), &parts.Muzzle);
    EXPECT_EQ(parts.List(GameDefine::PartsType::None), nullptr);
    EXPECT_EQ(parts.Muzzle[2].attack, "7.5");
    EXPECT_EQ(parts.Muzzle[2].prefab_UI, "M_UI");

    DataParts_Spec_ sum;
    for (const auto& spec : parts.Muzzle) ASSERT_TRUE(sum.AddSpec(spec));
    // The three rows add up as decimals: 0 + 5 + 7.5 = 12.5, 3 x 0.05 = 0.15 and 3 x -0.25 =
    // -0.75. Binary doubles would make the second sum 0.15000000000000002.
    EXPECT_EQ(sum.attack.ToString(), "12.5");
    EXPECT_EQ(sum.stability.ToString(), "0.15");
    EXPECT_EQ(sum.clipSize.ToString(), "6");
    EXPECT_EQ(sum.reloadTime.ToString(), "-0.75");

    // The row's attack is a valid "5" and only its range is unreadable. Were attack added before
    // the range is found bad, the sum would stand at 17.5, so a spec has to be checked before it
    // changes the totals.
    DataParts_Spec notANumber = parts.Muzzle[1];
    notANumber.range = "far";
    EXPECT_FALSE(sum.AddSpec(notANumber));
    EXPECT_EQ(sum.attack.ToString(), "12.5");

    // A short row would shift every later level: the whole table is refused.
    DataParts refused;
    EXPECT_FALSE(DataParts::Deserialize("{\"Muzzle\":[[\"0\",\"Muzzle\"]]}", refused));
}

TEST(DataMissionTest, AbsentMembersStayAbsent) {
    std::optional<DataMission> mission;
    ASSERT_TRUE(DataMission::Deserialize(
        "{\"UseEnergy\":[\"2\",\"3\"],\"Ability_WeaponType\":[\"1\",\"1\"],\"Circumstances\":[[\"1\",\"0\",\"2\"],"
        "[\"0\",\"1\",\"1\"]]}",
        mission));
    EXPECT_EQ(mission->UseEnergy->size(), 2u);
    EXPECT_FALSE(mission->Ability_WeaponType2);
    // An absent column gives a null pointer, so the result of At must be tested before it is
    // dereferenced.
    EXPECT_EQ(DataMission::At(mission->Ability_WeaponType2, 0), nullptr);
    EXPECT_EQ(*DataMission::At(mission->UseEnergy, 1), "3");
    EXPECT_EQ((*mission->Circumstances)[0][2], "2");
    EXPECT_FALSE(DataMission::Deserialize("{\"UseEnergy\":{}}", mission));
    EXPECT_EQ(mission->UseEnergy->size(), 2u);  // a refused read leaves the record as it was
}

TEST(DataModeProgressTest, RecordsCountTheirDrawAndKeepTheStoredForm) {
    const DataModeProgress made(0, 2, 0, 1, 0, 0, 0, GameDefine::GamePlayState::Ready, 2);
    // The last argument was 2 and the record holds 3: the constructor counts the new draw itself.
    EXPECT_EQ(made.ModeCount, 3);
    // The text is compared whole, so the member order and the enum's number, 1 for Ready, are part
    // of the stored form.
    EXPECT_EQ(DataModeProgress::Serialize(made),
              "{\"MissionInfoIndex\":0,\"MissionDataIndex\":2,\"SpawnDataIndex\":0,\"PlayerPositionIndex\":1,"
              "\"TargetPositionIndex\":0,\"TargetNameLocalizationIndex\":0,\"TargetLocationLocalizationIndex\":0,"
              "\"GamePlayState\":1,\"ModeCount\":3}");
    auto back = DataModeProgress::Deserialize(DataModeProgress::Serialize(made));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->MissionDataIndex, 2);
    EXPECT_EQ(back->GamePlayState, GameDefine::GamePlayState::Ready);
    // Reading back must not count another draw: 3 stays 3 and does not become 4.
    EXPECT_EQ(back->ModeCount, 3);
    EXPECT_FALSE(DataModeProgress::Deserialize("[1,2]"));
    EXPECT_EQ(DataModeProgress().GamePlayState, GameDefine::GamePlayState::None);

    struct Case {
        GameDefine::GamePlayState state;
        bool clear;
    };
    // Fail gives true just like Success: the check tells whether the play has ended, not whether
    // it was won.
    for (const Case c : {Case{GameDefine::GamePlayState::None, false}, Case{GameDefine::GamePlayState::Ready, false},
                         Case{GameDefine::GamePlayState::Play, false}, Case{GameDefine::GamePlayState::Fail, true},
                         Case{GameDefine::GamePlayState::Success, true}}) {
        DataModeProgress d;
        d.GamePlayState = c.state;
        EXPECT_EQ(DataModeProgress::CheckClear(d), c.clear) << static_cast<int>(c.state);
    }
}
