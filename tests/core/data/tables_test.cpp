// The balance and localization tables: the copy of the shipped assets at start-up, the typed readers and
// the shipped content itself.
#include <nlohmann/json.hpp>

#include "core/data/DataModeProgress.h"
#include "core/data/ShippedTables.h"
#include "tests/core/data/StoresFixture.h"

using GameDefine::MissionType;

// The number given to MakeCore and RestartCore is the build version, which decides whether
// start-up copies the shipped tables over those on the device.
class TablesTest : public StoresFixture {};

TEST_F(TablesTest, AFreshDeviceGetsTheShippedTables) {
    MakeCore(7);
    EXPECT_EQ(balance->GetData("Energy_PremiumMax").value_or(""), "30");
    EXPECT_EQ(balance->GetMaxEnergy(), 30);
    EXPECT_TRUE(texts->GetData("English", "LoadingDataCheck_1"));
    // The marker records the build whose tables were copied. There is one for each table file,
    // both kept in the preferences.
    EXPECT_EQ(settings->Preferences().GetInt("InitDataBalance_v2", 0), 7);
    EXPECT_EQ(settings->Preferences().GetInt("InitDataLocalization_v2", 0), 7);
    // Copied byte for byte.
    EXPECT_EQ(engine::SaveFile::ReadBytes(folder.string(), "B2GVHaBkxC.es"), shippedtables::ReadAsset("B2GVHaBkxC"));
    EXPECT_EQ(engine::SaveFile::ReadBytes(folder.string(), "L2xXieoJDX.es"), shippedtables::ReadAsset("L2xXieoJDX"));
}

TEST_F(TablesTest, TheShippedTablesAreCopiedOnANewBuildOrAMissingMarker) {
    struct Case {
        const char* name;
        int nextVersion;
        bool dropMarker;
        bool copied;
    };
    // The device starts on build 3. A second start on 3 or 2 keeps the edited tables, and 4
    // replaces them. A missing marker key inside the table file forces the copy even on the same
    // build.
    for (const Case c : {Case{"same build", 3, false, false}, Case{"newer build", 4, false, true},
                         Case{"older build", 2, false, false}, Case{"marker missing", 3, true, true}}) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh device, version marker included: the "newer build" case ends
        // with marker 4, yet the "older build" case after it expects 3.
        Restart();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        MakeCore(3);
        // These two edits act as probes: they are still there after the next start exactly when
        // nothing was copied.
        balance->SetData("Energy_PremiumMax", "99");
        texts->SetData("EnglishLoadingDataCheck_1", "{\"Localization_Data\":\"changed\"}");
        if (c.dropMarker) {
            balance->Store().File().DeleteKey("DataBalance_DataBalance");
            texts->Store().File().DeleteKey("LocalizationData_DataLocalization");
        }
        // The edits and deleted keys must be on disk before the restart, or the next start would
        // find the shipped file unchanged in each case.
        engine::Application::OnPause(true);

        RestartCore(c.nextVersion);
        EXPECT_EQ(balance->GetData("Energy_PremiumMax").value_or(""), c.copied ? "30" : "99");
        EXPECT_EQ(texts->GetData("English", "LoadingDataCheck_1")->Localization_Data == "changed", !c.copied);
        // The marker never goes down: starting build 2 after 3 leaves it at 3, while build 4
        // raises it to 4.
        EXPECT_EQ(settings->Preferences().GetInt("InitDataBalance_v2", 0), std::max(3, c.nextVersion));
    }
}

TEST_F(TablesTest, AFailedCopyIsReportedAndTriedAgainAtTheNextStart) {
    const std::string shipped = engine::Paths::DataRoot();
    // The data root now points to a folder that does not exist, so neither shipped asset can be
    // read.
    engine::Paths::SetDataRoot((folder / "no-content").string());
    MakeCore(5);
    // At least one report is due for each of the two tables.
    EXPECT_GE(EasySave2Reports(), 2);
    EXPECT_FALSE(balance->GetData("Energy_PremiumMax"));
    // The marker must stay unset after a failed copy. Were it 5 already, the next start on build 5
    // would count as the same build and skip the copy.
    EXPECT_EQ(settings->Preferences().GetInt("InitDataBalance_v2", 0), 0);

    Restart();
    // The data root is static and outlives the core, so it has to be put back before the next
    // start.
    engine::Paths::SetDataRoot(shipped);
    MakeCore(5);
    EXPECT_EQ(balance->GetData("Energy_PremiumMax").value_or(""), "30");
    EXPECT_EQ(settings->Preferences().GetInt("InitDataBalance_v2", 0), 5);
}

// A start reopens the table file and the bundles replace it, with the image kept when nothing changed: what
// the disk holds, what another writer put there and what the image lost since must all show as if the file
// were parsed again each time.
TEST_F(TablesTest, AReopenOrABundleTableReadsWhatTheDiskHolds) {
    enum class Step { Reopen, ShippedBundle, OtherBundle };
    struct Case {
        const char* name;
        const char* writtenByOther;  // the value another writer leaves in the file, same length
        const char* setInImage;      // a change in the image only, not committed
        Step step;
        const char* image;  // the value in the image afterwards
        const char* disk;   // and in the file
    };
    const std::string key = "DataBalance_Energy_PremiumMax";
    const std::string shipped = shippedtables::ReadAsset("B2GVHaBkxC").value_or("");
    // The replacement is as long as the "30" it replaces, so the file keeps its size and a changed
    // value cannot be noticed by size alone. The search text has no spaces around the colon and so
    // relies on the compact form of the shipped file.
    const auto withValue = [&](const char* v) {
        std::string bytes = shipped;
        const std::string from = "\"" + key + "\":\"30\"";
        const size_t at = bytes.find(from);
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos) bytes.replace(at, from.size(), "\"" + key + "\":\"" + v + "\"");
        return bytes;
    };
    // Reopening drops an uncommitted 99 and shows the disk's 30. With the same bundle over another
    // writer, the image already matches the bundle but the disk holds 31, so comparing with the
    // image alone would wrongly skip the write.
    for (const Case c : {Case{"nothing changed", nullptr, nullptr, Step::Reopen, "30", "30"},
                         Case{"another writer", "31", nullptr, Step::Reopen, "31", "31"},
                         Case{"an uncommitted change", nullptr, "99", Step::Reopen, "30", "30"},
                         Case{"the same bundle", nullptr, nullptr, Step::ShippedBundle, "30", "30"},
                         Case{"the same bundle over a change", nullptr, "99", Step::ShippedBundle, "30", "30"},
                         Case{"the same bundle over another writer", "31", nullptr, Step::ShippedBundle, "30", "30"},
                         Case{"a new bundle", nullptr, nullptr, Step::OtherBundle, "45", "45"},
                         Case{"a new bundle over a change", nullptr, "99", Step::OtherBundle, "45", "45"}}) {
        SCOPED_TRACE(c.name);
        Restart();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        MakeCore();
        StoreFile& store = balance->Store();
        // The file is changed behind the store's back, so the store can learn of it only by
        // looking at the disk again.
        if (c.writtenByOther) WriteRaw("B2GVHaBkxC.es", withValue(c.writtenByOther));
        // Save changes the image without a commit, leaving the disk at the shipped value.
        if (c.setInImage) store.File().Save(key, c.setInImage);
        switch (c.step) {
            case Step::Reopen: store.Open(); break;
            case Step::ShippedBundle: EXPECT_TRUE(store.ReplaceWith(shipped)); break;
            case Step::OtherBundle: EXPECT_TRUE(store.ReplaceWith(withValue("45"))); break;
        }
        EXPECT_EQ(store.File().Load(key).value_or(""), c.image);
        EXPECT_EQ(OnDisk("B2GVHaBkxC.es")[key], c.disk);
        EXPECT_EQ(EasySave2Reports(), 0);
    }

    // The bundles bring the same table at nearly every start: the file is not written again, so even a disk
    // that refuses writes loses nothing and reports nothing.
    engine::SaveFile::SetFaultHook(
        [](engine::SaveFile::FaultPoint p, const std::string&) { return p == engine::SaveFile::FaultPoint::Write; });
    // This relies on the last case above, which left 45 in both image and file: nothing has to be
    // written, so the call succeeds although writes fail.
    EXPECT_TRUE(balance->Store().ReplaceWith(withValue("45")));
    // The shipped table differs and has to be written, so the call fails. The image must then stay
    // at 45, in step with the file, which the last check confirms.
    EXPECT_FALSE(balance->Store().ReplaceWith(shipped));
    engine::SaveFile::SetFaultHook(nullptr);
    EXPECT_EQ(balance->Store().File().Load(key).value_or(""), "45");
}

TEST_F(TablesTest, BalanceReadersGiveDefaultsAndTypedRecords) {
    MakeCore();
    EXPECT_EQ(balance->GetData("NoSuchKey", std::string("5")), "5");
    EXPECT_EQ(balance->GetData("NoSuchKey", 12), 12);
    EXPECT_EQ(balance->GetData("Daily_AD_Video_CountLimit", 0), 5);
    balance->SetData("NotANumber", "five");
    // Text that is not a number gives the caller's default, as an absent key does, and not 0.
    EXPECT_EQ(balance->GetData("NotANumber", 3), 3);

    EXPECT_FALSE(balance->GetWeaponData("Key_NoSuchGun"));
    EXPECT_FALSE(balance->GetWeaponPartsData("Key_NoSuchGun_Parts"));
    auto starter = balance->GetWeaponData("Key_SniperRifle_T0-1");
    ASSERT_TRUE(starter);
    EXPECT_EQ(starter->prefab_Ingame, "SniperRifle_T0-1");
    EXPECT_EQ(starter->weaponType, "1");
    EXPECT_EQ(balance->GetWeaponTier("Key_SniperRifle_T0-1"), 0);
    EXPECT_TRUE(balance->GetWeaponPremium("Key_SniperRifle_T2-1"));
    EXPECT_FALSE(balance->GetWeaponPremium("Key_SniperRifle_T0-1"));
    // Each read is a new record: changing one leaves the table alone.
    starter->normal_attack = "1";
    EXPECT_EQ(balance->GetWeaponData("Key_SniperRifle_T0-1")->normal_attack, "100");

    auto maxLv = balance->GetDataPartsMaxLV();
    ASSERT_TRUE(maxLv);
    // One maximum level for each of the seven part types, in both lists.
    EXPECT_EQ(maxLv->Normal_PartsMaxLV.size(), 7u);
    EXPECT_EQ(maxLv->PVP_PartsMaxLV.size(), 7u);

    balance->SetArmoryMenuSaleGun("[\"Key_Pistol_T1-1\"]");
    EXPECT_EQ(balance->GetArmoryMenuSaleGun().value_or(""), "[\"Key_Pistol_T1-1\"]");
}

TEST_F(TablesTest, ModeBoundsComeFromTheTables) {
    MakeCore();
    EXPECT_EQ(DataModeProgress_Max::MissionDataIndex_Max(0, MissionType::Wanted), 4);
    EXPECT_EQ(DataModeProgress_Max::MissionDataIndex_Max(0, MissionType::MultiKill), 6);
    EXPECT_EQ(DataModeProgress_Max::MissionInfoIndex_Max(1, MissionType::PrisonEscape), 3);
    EXPECT_EQ(DataModeProgress_Max::TargetNameLocalizationIndex_Max(0, MissionType::Wanted), 5);
    EXPECT_EQ(DataModeProgress_Max::TargetLocationLocalizationIndex_Max(0, MissionType::Wanted), 5);
    // Chapter 7 has no tables and gives -1, as does the spawn bound in the next line. Index 0 is a
    // valid choice, so 0 could not stand for "nothing to choose from".
    EXPECT_EQ(DataModeProgress_Max::MissionDataIndex_Max(7, MissionType::Wanted), -1);
    EXPECT_EQ(DataModeProgress_Max::SpawnDataIndex_Max(0, MissionType::Wanted), -1);
}

// The content the other subsystems rely on: every row parses and the tables agree with each other.
TEST_F(TablesTest, ShippedBalanceContentIsWhole) {
    MakeCore();
    // The asset is parsed directly just to walk its keys; the rows themselves are read through the
    // balance store, so its readers are tested too.
    engine::SaveFile::Table shipped;
    ASSERT_TRUE(engine::SaveFile::Parse(shippedtables::ReadAsset("B2GVHaBkxC").value_or(""), shipped));
    const auto maxLv = balance->GetDataPartsMaxLV();
    ASSERT_TRUE(maxLv);
    int weapons = 0;
    std::set<int> gunTypes;
    for (const auto& [fileKey, value] : shipped) {
        // The file prefix has to come off because the readers take the bare key:
        // "DataBalance_Key_SniperRifle_T0-1" becomes "Key_SniperRifle_T0-1".
        const std::string key = fileKey.substr(std::string("DataBalance_").size());
        // Costume items share the "Key_" prefix; their rows are not weapons.
        if (key.rfind("Key_", 0) != 0 || key.find("_Parts") != std::string::npos || key.rfind("Key_Costume_", 0) == 0)
            continue;
        SCOPED_TRACE(key);
        ++weapons;
        auto weapon = balance->GetWeaponData(key);
        ASSERT_TRUE(weapon);
        // A weapon's key can be rebuilt from its prefab name, so the two must not drift apart.
        EXPECT_EQ("Key_" + weapon->prefab_Ingame, key);
        gunTypes.insert(std::stoi(weapon->weaponType));
        auto parts = balance->GetWeaponPartsData(key + "_Parts");
        ASSERT_TRUE(parts);
        // Part types run from 1 to 7 while the level lists start at index 0, hence the t - 1
        // below.
        for (int t = 1; t <= 7; ++t) {
            const auto* list = parts->List(static_cast<GameDefine::PartsType>(t));
            ASSERT_TRUE(list);
            // Levels start at 0, so a maximum level of 5 needs at least six rows. An equal count
            // would leave the top level without a row.
            EXPECT_GT(list->size(), static_cast<size_t>(std::stoi(maxLv->PVP_PartsMaxLV[t - 1])));
            DataParts_Spec_ sum;
            for (const auto& spec : *list) EXPECT_TRUE(sum.AddSpec(spec));
        }
    }
    // Without a lower bound the loop would also pass if the key filter matched nothing.
    EXPECT_GE(weapons, 10);
    EXPECT_EQ(gunTypes, (std::set<int>{1, 2, 3, 4, 5}));

    // The -1 default makes a missing ChapterMax fail the next line. The value is the last
    // chapter's index, not a count, so the loop below includes it.
    const int chapterMax = balance->GetData("ChapterMax", -1);
    ASSERT_GE(chapterMax, 1);
    const auto normalCounts = nlohmann::json::parse(balance->GetData("Mode0_Count").value_or("[]"));
    for (int chapter = 0; chapter <= chapterMax; ++chapter) {
        for (int type = 0; type <= 5; ++type) {
            SCOPED_TRACE("Chapter" + std::to_string(chapter) + "_Mode" + std::to_string(type));
            std::optional<DataMission> mission;
            ASSERT_TRUE(DataMission::Deserialize(
                balance->GetData("Chapter" + std::to_string(chapter) + "_Mode" + std::to_string(type)).value_or(""),
                mission));
            ASSERT_TRUE(mission->UseEnergy && mission->Circumstances);
            // The columns run in parallel, one entry per stage, and the length of UseEnergy serves
            // as the stage count. A shorter column would leave some stage without its value.
            const size_t stages = mission->UseEnergy->size();
            EXPECT_EQ(mission->Circumstances->size(), stages);
            for (const auto* column : {&mission->FirstGold, &mission->GetGold, &mission->Ability_Attack,
                                       &mission->SpawnKey, &mission->TimeLimit, &mission->TargetKey_2})
                EXPECT_EQ((*column)->size(), stages);
            if (type == 0) {
                EXPECT_EQ(std::to_string(stages), normalCounts[chapter].get<std::string>());
            }
            // "0" marks a stage without a spawn table; any other text must be a key that exists in
            // the balance table.
            for (const auto& spawnKey : *mission->SpawnKey)
                if (spawnKey != "0") {
                    EXPECT_TRUE(balance->GetData(spawnKey)) << spawnKey;
                }
            auto hp = nlohmann::json::parse(balance->GetData("ActorHP_Chapter" + std::to_string(chapter) + "_Mode" +
                                                             std::to_string(type))
                                                .value_or("[]"));
            // Actor health lies in a separate table per chapter and mode, and a missing one reads
            // as an empty list and fails here.
            EXPECT_EQ(hp.size(), stages);
        }
    }
}

TEST_F(TablesTest, TheBulkWritersFillTheTableFilesAndRefuseARepeatedKey) {
    MakeCore();
    std::vector<PData_BalanceItem_v2> items = {{"Energy_PremiumMax", "40", 3}, {"NewKey", "[\"1\"]", 1}};
    // The bulk writer reaches the file by itself, so the next check needs no Commit or pause.
    ASSERT_TRUE(balance->SetDatas_Fast(&items));
    EXPECT_EQ(OnDisk("B2GVHaBkxC.es").at("DataBalance_NewKey"), "[\"1\"]");
    // The store's image was read back, so a later commit keeps the bulk write.
    balance->Commit();
    EXPECT_EQ(OnDisk("B2GVHaBkxC.es").at("DataBalance_Energy_PremiumMax"), "40");
    // The version list names the keys of the bulk write in their order, each with the version it
    // came with.
    auto versions = balance->GetVersionForProtocolLogin();
    ASSERT_TRUE(versions);
    ASSERT_EQ(versions->KeyVersionList.size(), 2u);
    EXPECT_EQ(versions->KeyVersionList[0].KeyData, "Energy_PremiumMax");
    EXPECT_EQ(versions->KeyVersionList[0].Version, 3);

    // A repeated key refuses the whole batch: not even the first "A" may reach the file.
    std::vector<PData_BalanceItem_v2> repeated = {{"A", "1", 1}, {"A", "2", 1}};
    EXPECT_FALSE(balance->SetDatas_Fast(&repeated));
    EXPECT_FALSE(OnDisk("B2GVHaBkxC.es").contains("DataBalance_A"));
    EXPECT_FALSE(balance->SetDatas_Fast(nullptr));

    PData_LocalizationItem_v2 hello;
    hello.Version = 2;
    hello.Language = "English";
    hello.Localization_Key = "Hello";
    hello.Localization_Data = "Hello";
    hello.Localization_Size = 30;
    std::vector<PData_LocalizationItem_v2> entries = {hello};
    ASSERT_TRUE(texts->SetDatas_Fast(&entries));
    // The language and the key are joined without a separator, so this entry lies in the file as
    // "EnglishHello" after the store's prefix.
    EXPECT_EQ(texts->GetData("English", "Hello")->Localization_Data, "Hello");
    EXPECT_TRUE(OnDisk("L2xXieoJDX.es").contains("LocalizationData_EnglishHello"));
    entries[0].Version = 5;
    // Writing the same entry again replaces its version, 2 by 5, at the front of the list.
    texts->SetDatas_Low(&entries);
    EXPECT_EQ(texts->GetVersionForProtocolLogin()->KeyVersionList.at(0).Version, 5);
}
