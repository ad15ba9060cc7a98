// The older localization store's operations, straight through its save file "NzmmCsQIFz.es".
#include <gtest/gtest.h>

#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "core/data/LocalizationDataManager.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/storage/SaveFile.h"
#include "tests/core/BootFixture.h"

namespace {

// Each test starts from a core object holding only the settings, the older store and MainCore. The
// base class supplies the save folder and Restart().
class OlderLocalizationTest : public BootFixture {
  protected:
    OlderLocalizationTest() { withServer = false; }
    void SetUp() override {
        BootFixture::SetUp();
        engine::GameObject* go = engine::GameObject::Create("MainCore");
        set = go->AddComponent<StaticSet>();
        store = go->AddComponent<LocalizationDataManager>();
        go->AddComponent<MainCore>();
        // One frame is run so that the new components are started before a test uses them.
        engine::Engine::Step(1.0f / 30);
    }
    // The checks read through this as well as through GetData, so they see what the store wrote
    // and not just what it answers.
    engine::SaveFile File() const { return engine::SaveFile::Open(folder.string(), "NzmmCsQIFz.es"); }

    StaticSet* set = nullptr;
    LocalizationDataManager* store = nullptr;
};

// The order of the first two reads matters: the first gives nullopt, and the same call then gives
// an empty string. A caller can't tell from a later read whether the key was ever set.
TEST_F(OlderLocalizationTest, AnAbsentKeyReadsNoneOnceThenEmpty) {
    EXPECT_EQ(store->GetData("EnglishKey_Title"), std::nullopt);
    EXPECT_EQ(store->GetData("EnglishKey_Title"), std::optional<std::string>(""));
    store->SetData("EnglishKey_Title", "Title");
    EXPECT_EQ(store->GetData("EnglishKey_Title"), std::optional<std::string>("Title"));
    // Written through at once, under the file's key prefix.
    EXPECT_EQ(File().Load("LocalizationData_EnglishKey_Title"), std::optional<std::string>("Title"));
}

TEST_F(OlderLocalizationTest, AWholeTableWritesItsVersionAndEntriesForALaterStart) {
    // Both entries use Key_A and differ only in language, so the table is keyed by language and
    // key together. The leading 12 is the version read back further down.
    PData_Localization table{12, {{"English", "Key_A", "Alpha", 30, 0}, {"Korean", "Key_A", "알파", 28, 1}}};
    ASSERT_TRUE(store->SetDatas(table));
    // The file key is the prefix, the language and the key with nothing between the last two:
    // "LocalizationData_" + "English" + "Key_A". The value is compared as text, so the order of
    // the JSON fields counts too.
    EXPECT_EQ(
        File().Load("LocalizationData_English"
                    "Key_A"),
        std::optional<std::string>(
            R"({"Language":"English","Localization_Key":"Key_A","Localization_Data":"Alpha","Localization_Size":30,"Localization_FontIndex":0})"));

    // Another start reads the file, not the cache.
    Restart();
    // The core object is built again as in SetUp, and set and store are pointed at the new
    // components before anything uses them.
    engine::GameObject* go = engine::GameObject::Create("MainCore");
    set = go->AddComponent<StaticSet>();
    store = go->AddComponent<LocalizationDataManager>();
    go->AddComponent<MainCore>();
    engine::Engine::Step(1.0f / 30);
    auto korean = store->GetData("Korean", "Key_A");
    ASSERT_TRUE(korean);
    EXPECT_EQ(korean->Localization_Data, std::optional<std::string>("알파"));
    EXPECT_EQ(korean->Localization_FontIndex, 1);
    EXPECT_FALSE(store->GetData("Korean", "Key_B"));
    // Starting up leaves the version at 0. Only the explicit load below copies the saved 12 into
    // StaticSet.
    EXPECT_EQ(set->LocalizationDataVersion, 0);
    store->LoadLocalizationDataVersion();
    EXPECT_EQ(set->LocalizationDataVersion, 12);

    // An entry saved alone is read back the same.
    store->SetData(PData_LocalizationItem{"English", "Key_C", "Gamma", 20, 2});
    EXPECT_EQ(store->GetData("English", "Key_C")->Localization_Size, 20);
}

}  // namespace
