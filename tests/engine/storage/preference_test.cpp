/*
 * Checks that a preference store writes each change to disk as it is made, holds on to a value in
 * memory when its write fails, and keeps the bytes of a damaged file. The tests work in the
 * fixture's folder `dir` and prove what reached the disk by building a fresh store there. The
 * fault hook is static, so it acts on every store until it is cleared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SaveFile.h"
#include "StorageFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;

using PreferenceStoreTest = StorageFixture;

TEST_F(PreferenceStoreTest, ValuesPersistWithoutACommit) {
    {
        PreferenceStore p(dir);
        EXPECT_EQ(p.OpenError(), "");
        EXPECT_FALSE(p.HasKey("IsMusic"));
        EXPECT_EQ(p.GetInt("IsMusic", 1), 1);
        EXPECT_TRUE(p.SetInt("IsMusic", 0));
        EXPECT_TRUE(p.SetInt("InitDataBalance_v2", -7));
        EXPECT_TRUE(p.SetString("km_assetbundleversioncache_b2gvhabkxc", "12345"));
    }
    PreferenceStore p(dir);
    EXPECT_TRUE(p.HasKey("IsMusic"));
    EXPECT_EQ(p.GetInt("IsMusic", 1), 0);
    EXPECT_EQ(p.GetInt("InitDataBalance_v2"), -7);
    EXPECT_EQ(p.GetString("km_assetbundleversioncache_b2gvhabkxc"), "12345");
    // a value of the other kind reads as the fallback
    EXPECT_EQ(p.GetInt("km_assetbundleversioncache_b2gvhabkxc", 3), 3);
    EXPECT_EQ(p.GetString("IsMusic", "none"), "none");

    EXPECT_TRUE(p.DeleteKey("IsMusic"));
    // `p` is still alive here, so the fresh store sees the key gone only because DeleteKey itself
    // wrote the file.
    EXPECT_FALSE(PreferenceStore(dir).HasKey("IsMusic"));
    EXPECT_TRUE(p.DeleteAll());
    PreferenceStore wiped(dir);
    EXPECT_FALSE(wiped.HasKey("InitDataBalance_v2"));
    EXPECT_FALSE(wiped.HasKey("km_assetbundleversioncache_b2gvhabkxc"));
}

TEST_F(PreferenceStoreTest, AFailedWriteIsReportedAndKeepsTheValueInMemory) {
    PreferenceStore p(dir);
    ASSERT_TRUE(p.SetInt("IsSoundEffect", 1));
    // Failing the rename means the new content never takes the place of the old file: memory says
    // 0 while the disk still says 1.
    engine::SaveFile::SetFaultHook([](engine::SaveFile::FaultPoint pt, const std::string&) {
        return pt == engine::SaveFile::FaultPoint::Rename;
    });
    EXPECT_FALSE(p.SetInt("IsSoundEffect", 0));
    EXPECT_FALSE(p.LastWriteError().empty());
    EXPECT_EQ(p.GetInt("IsSoundEffect"), 0);
    engine::SaveFile::SetFaultHook(nullptr);
    EXPECT_EQ(PreferenceStore(dir).GetInt("IsSoundEffect"), 1);
}

TEST_F(PreferenceStoreTest, ADamagedFileIsReportedAndKeptAside) {
    const std::string path = dir + "/" + PreferenceStore::kDefaultFileName;
    std::ofstream(path) << "{\"IsMusic\":";
    PreferenceStore p(dir);
    EXPECT_NE(p.OpenError().find("damaged"), std::string::npos) << p.OpenError();
    EXPECT_FALSE(p.HasKey("IsMusic"));
    EXPECT_TRUE(fs::exists(path + ".damaged"));
    // The first write after the damage must work and must not touch the copy set aside, so the
    // copy is read last.
    EXPECT_TRUE(p.SetInt("IsMusic", 1));
    EXPECT_EQ(PreferenceStore(dir).GetInt("IsMusic"), 1);
    std::ifstream kept(path + ".damaged");
    std::string bytes((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(bytes, "{\"IsMusic\":");
}

}  // namespace
