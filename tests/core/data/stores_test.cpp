// The progress store and the device-settings store: defaults, key scheme, the change list and the
// moments at which writes reach the disk.
#include <nlohmann/json.hpp>

#include "tests/core/data/StoresFixture.h"

using GameDefine::MissionType;

// The tests start the core themselves with MakeCore, so a test can lay files in the folder first.
// The settings, progress and balance members are used only after that call.
class ProgressStoreTest : public StoresFixture {};

TEST_F(ProgressStoreTest, FreshDeviceReadsTheDefaults) {
    MakeCore();
    EXPECT_EQ(settings->GetLastSelectChapter(), 0);
    for (int chapter : {0, 1, 2}) {
        EXPECT_EQ(settings->GetLastSelectMissionType(chapter), MissionType::Normal);
        for (auto type : {MissionType::Normal, MissionType::Special, MissionType::Wanted})
            EXPECT_EQ(settings->GetLastSelectLevel(chapter, type), 0);
    }
    EXPECT_EQ(settings->GetGraphicLevel(), 0);
    EXPECT_EQ(settings->GetGameControlType(), 0);
    EXPECT_EQ(settings->GetAimMoveType(), 0);
    EXPECT_TRUE(settings->GetIsMusic());
    EXPECT_TRUE(settings->GetIsSoundEffect());
    EXPECT_FALSE(settings->GetIsYAxisInvert());
    // Without a default argument an absent key gives an empty optional, which keeps "never
    // written" apart from a stored zero.
    EXPECT_FALSE(progress->GetData("UserCoin"));
    // An absent key is looked up in the file every time and gives the default each time.
    EXPECT_EQ(progress->GetData("ShowRatePopUp", int64_t{7}), 7);
    // The default differs from the one in the read before. Had that read stored its default, this
    // one would give 7.
    EXPECT_EQ(progress->GetData("ShowRatePopUp", int64_t{0}), 0);
    // Stages count from 0, so -1 is needed to say that no stage is recorded.
    EXPECT_EQ(progress->GetUserMaxStage(MissionType::Normal, 0), -1);
    EXPECT_EQ(progress->GetMaxClearChapter(MissionType::Special), -1);
    // Absent keys and files are normal on a fresh device and must not be reported as save
    // failures.
    EXPECT_EQ(EasySave2Reports(), 0);
}

TEST_F(ProgressStoreTest, KeysLieInTheFilesAsTheFormatsSay) {
    MakeCore();
    progress->SetData("UserCoin", std::string("[567,234,1,0,0,0,0]"));
    progress->SetData("UserMaxStage_Normal_0", int64_t{2});
    settings->SetLastSelectMissionType(1, MissionType::Wanted);
    settings->SetLastSelectLevel(2, MissionType::Special, 4);
    settings->SetIsYAxisInvert(true);
    // The pause commits both stores; until then the writes are only in memory and OnDisk would not
    // find them.
    engine::Application::OnPause(true);

    const auto userFile = OnDisk("arbszPsOCg.es");
    // Callers pass the bare key and the progress store puts "USD_" before it in the file. The
    // device-settings keys below carry no prefix. Numbers are stored as text.
    EXPECT_EQ(userFile.at("USD_UserCoin"), "[567,234,1,0,0,0,0]");
    EXPECT_EQ(userFile.at("USD_UserMaxStage_Normal_0"), "2");
    EXPECT_EQ(progress->GetUserMaxStage(MissionType::Normal, 0), 2);
    const auto deviceFile = OnDisk("cpuofzjACp.es");
    // A mission type is stored as its number when it is the value, but spelled by name when it is
    // part of a key, as in the next line. Changing either would cut players off from their saved
    // choices.
    EXPECT_EQ(deviceFile.at("LastSelectMissionType_1"), "3");
    EXPECT_EQ(deviceFile.at("LastSelectLevel_2_Special"), "4");

    RestartCore();
    EXPECT_EQ(settings->GetLastSelectMissionType(1), MissionType::Wanted);
    EXPECT_TRUE(settings->GetIsYAxisInvert());
    EXPECT_EQ(settings->Preferences().GetInt("IsYAxisInvert", 0), 1);
}

TEST_F(ProgressStoreTest, ChangeListKeepsTheOrderOfFirstWrites) {
    MakeCore();
    progress->SetData("UserLevel", int64_t{2});
    progress->SetData("UserCoin", std::string("[1,0,0,0,0,0,0]"));
    // The second write to UserLevel neither adds an entry nor moves the first one to the end.
    progress->SetData("UserLevel", int64_t{3});
    progress->SetData("BuyWeaponList", std::string("[\"Key_SniperRifle_T0-1\"]"));
    // Device settings are never marked, the change list itself included.
    settings->SetData("GraphicLevel", std::string("2"));

    const std::vector<std::string> expected = {"UserLevel", "UserCoin", "BuyWeaponList"};
    ASSERT_TRUE(progress->updateKeyList);
    EXPECT_EQ(*progress->updateKeyList, expected);
    // The list itself is kept as JSON text in the device-settings store, so it is saved when that
    // store commits and not with the progress it describes.
    EXPECT_EQ(settings->GetData("updateKeyList").value_or(""), nlohmann::json(expected).dump());

    // The list survives a restart once the device-settings store reached the disk.
    engine::Application::OnPause(true);
    RestartCore();
    ASSERT_TRUE(progress->updateKeyList);
    EXPECT_EQ(*progress->updateKeyList, expected);
    EXPECT_EQ(progress->GetData("UserLevel", int64_t{1}), 3);

    progress->ClearUpdateKeyList();
    // Clearing leaves an empty list rather than an absent one, and the stored copy follows at once
    // as "[]".
    EXPECT_TRUE(progress->updateKeyList->empty());
    EXPECT_EQ(settings->GetData("updateKeyList").value_or(""), "[]");
}

TEST_F(ProgressStoreTest, WritesReachTheDiskOnlyAtTheCommitPoints) {
    MakeCore();
    progress->SetData("UserXp", int64_t{40});
    settings->SetGraphicLevel(1);
    balance->SetData("ArmoryMenuSaleGun", "[\"Key_ShotGun_T0-1\"]");
    EXPECT_FALSE(OnDisk("arbszPsOCg.es").contains("USD_UserXp"));
    // A later read in the same run sees the write before any commit.
    EXPECT_EQ(progress->GetData("UserXp", int64_t{0}), 40);

    engine::Application::OnPause(false);  // resuming commits nothing
    EXPECT_FALSE(OnDisk("arbszPsOCg.es").contains("USD_UserXp"));

    // The currency sync point: one commit takes every pending write of the store, not only its own key.
    progress->SetData("UserCoin", std::string("[500,0,0,0,0,0,0]"));
    progress->Commit();
    EXPECT_EQ(OnDisk("arbszPsOCg.es").at("USD_UserXp"), "40");
    EXPECT_EQ(OnDisk("arbszPsOCg.es").at("USD_UserCoin"), "[500,0,0,0,0,0,0]");
    // Commit covers one store only: the progress file is written while the graphic level still
    // waits in the device-settings store.
    EXPECT_FALSE(OnDisk("cpuofzjACp.es").contains("GraphicLevel"));

    // A pause takes in all the stores, so the settings and balance writes made at the start of the
    // test reach their files here.
    engine::Application::OnPause(true);
    EXPECT_EQ(OnDisk("cpuofzjACp.es").at("GraphicLevel"), "1");
    EXPECT_EQ(OnDisk("B2GVHaBkxC.es").at("DataBalance_ArmoryMenuSaleGun"), "[\"Key_ShotGun_T0-1\"]");

    progress->SetData("UserLevel", int64_t{5});
    // Quitting is a commit point too, with no pause or explicit Commit before it.
    engine::Application::Quit();
    EXPECT_EQ(OnDisk("arbszPsOCg.es").at("USD_UserLevel"), "5");
}

TEST_F(ProgressStoreTest, AKillWithoutAPauseLosesWhatWasNotCommitted) {
    MakeCore();
    progress->SetData("UserLevel", int64_t{4});
    settings->SetLastSelectChapter(1);
    // Unlike RestartCore after a pause, this drops the run with its writes still pending, so both
    // reads fall back to the defaults passed or built in.
    KillAndStartCore();
    EXPECT_EQ(progress->GetData("UserLevel", int64_t{1}), 1);
    EXPECT_EQ(settings->GetLastSelectChapter(), 0);
}

TEST_F(ProgressStoreTest, ResetAllDataWipesProgressButKeepsTheChangeList) {
    MakeCore();
    progress->SetData("UserCoin", std::string("[9,0,0,0,0,0,0]"));
    // The commit puts the file on disk first; otherwise the check that the reset deletes it would
    // prove nothing.
    progress->Commit();
    progress->ResetAllData();
    EXPECT_FALSE(progress->GetData("UserCoin"));
    EXPECT_FALSE(engine::SaveFile::FileExists(folder.string(), "arbszPsOCg.es"));
    ASSERT_TRUE(progress->updateKeyList);
    // The list outlives the reset because it lies in the device-settings store, which ResetAllData
    // leaves alone.
    EXPECT_EQ(*progress->updateKeyList, std::vector<std::string>{"UserCoin"});
}

class StoreFailureTest : public StoresFixture {};

TEST_F(StoreFailureTest, ADamagedFileIsReportedReadAsAbsentAndKeptAside) {
    // The JSON breaks off inside a string, like a file whose writing was cut short.
    const std::string damaged = "{\"USD_UserCoin\": \"[12,0,0,0";
    WriteRaw("arbszPsOCg.es", damaged);
    WriteRaw("cpuofzjACp.es", "not json at all");
    MakeCore();
    engine::Engine::Step(1.0f / 30.0f);  // reports made while the core woke go out on the next frame

    // One report for each damaged file; a third would mean that an intact or absent file was
    // reported as well.
    EXPECT_EQ(EasySave2Reports(), 2);
    EXPECT_FALSE(progress->GetData("UserCoin"));
    EXPECT_EQ(progress->GetData("UserLevel", int64_t{1}), 1);
    EXPECT_EQ(settings->GetLastSelectChapter(), 0);

    // New progress is written, and the damaged bytes are still there beside it.
    progress->SetData("UserLevel", int64_t{2});
    progress->Commit();
    EXPECT_EQ(OnDisk("arbszPsOCg.es").at("USD_UserLevel"), "2");
    EXPECT_EQ(engine::SaveFile::ReadBytes(folder.string(), "arbszPsOCg.es.damaged").value_or(""), damaged);
}

TEST_F(StoreFailureTest, AFailedSyncIsReportedAndLeavesTheOldFile) {
    MakeCore();
    progress->SetData("UserLevel", int64_t{2});
    progress->Commit();
    // While the hook is set, each write to disk fails. It is set through a static call and is not
    // tied to one store, so it must be taken out before the commit that has to succeed.
    engine::SaveFile::SetFaultHook(
        [](engine::SaveFile::FaultPoint p, const std::string&) { return p == engine::SaveFile::FaultPoint::Write; });
    progress->SetData("UserLevel", int64_t{3});
    progress->Commit();
    engine::SaveFile::SetFaultHook(nullptr);

    EXPECT_EQ(EasySave2Reports(), 1);
    // A failed commit must not touch the previous file: level 2 is still there whole, not a
    // half-written 3.
    EXPECT_EQ(OnDisk("arbszPsOCg.es").at("USD_UserLevel"), "2");
    // The write stays in the image and reaches the disk at the next commit.
    EXPECT_EQ(progress->GetData("UserLevel", int64_t{0}), 3);
    progress->Commit();
    EXPECT_EQ(OnDisk("arbszPsOCg.es").at("USD_UserLevel"), "3");
}

TEST_F(ProgressStoreTest, TheDeviceWipeDeletesEveryStoreFileButTheSession) {
    MakeCore();
    progress->SetData("UserLevel", int64_t{2});
    // The pause writes the store files, so that the wipe has something to delete.
    engine::Application::OnPause(true);
    WriteRaw("VqQdAMziqy.es", "{}");
    ASSERT_TRUE(settings->Preferences().HasKey("InitDataBalance_v2"));

    settings->ResetDatas();
    for (const char* name : {"cpuofzjACp.es", "B2GVHaBkxC.es", "L2xXieoJDX.es", "arbszPsOCg.es"})
        EXPECT_FALSE(engine::SaveFile::FileExists(folder.string(), name)) << name;
    EXPECT_TRUE(engine::SaveFile::FileExists(folder.string(), "VqQdAMziqy.es"));
    // Without the marker the device looks fresh again, and start-up then copies the shipped
    // tables.
    EXPECT_FALSE(settings->Preferences().HasKey("InitDataBalance_v2"));
}
