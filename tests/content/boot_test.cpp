#include "content/DownloadProgressBar.h"
#include "content/GameAssetBundleManager.h"
#include "core/DataLoader.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "engine/config/Settings.h"
#include "engine/core/Application.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/ui/Text.h"
#include "net/NetworkError.h"
#include "tests/content/ContentFixture.h"

namespace {

class ContentBootTest : public ContentFixture {
  protected:
    // Boots from the first scene until the start bundles are in (or the download stopped).
    bool BootUntilStartBundles(size_t loaded) {
        engine::SceneManager::LoadScene("00_BlankLoader");
        return StepUntil([&] { return EventNames("bundle_loaded").size() >= loaded; }, 20);
    }

    GameAssetBundleManager* Manager() {
        MainCore* core = MainCore::Instance();
        return core ? core->gameAssetBundleManager : nullptr;
    }

    std::string BarText() {
        engine::GameObject* go = engine::GameObject::Find("DataLoader");
        DataLoader* loader = go ? go->GetComponent<DataLoader>() : nullptr;
        DownloadProgressBar* bar = loader ? loader->downloadProgressBar.Get() : nullptr;
        return bar && bar->perText.Get() ? bar->perText.Get()->GetText() : "<no bar>";
    }

    // The table bundles join the start list only when the setting asks for them.
    static void WithTableBundles() {
        engine::Settings::Set(GameAssetBundleManager::kStartTableBundlesSetting, "true");
    }

    const std::vector<std::string> kStart = {"sniperrifle_1", "muzzle_0", "scope_0", "magazine_0", "chapter_0"};
    const std::vector<std::string> kStartWithTables = {"sniperrifle_1", "muzzle_0",   "scope_0",   "magazine_0",
                                                       "chapter_0",     "b2gvhabkxc", "l2xxieojdx"};
};

// The start-up download fetches the five start bundles, and the Korean font on a Korean device; the bar
// counts them. (The table bundles were in the list by default, so the bar counted to 8/8.)
TEST_F(ContentBootTest, StartUpFetchesTheStartBundlesAndTheBarCountsThem) {
    struct Row {
        const char* device;
        std::vector<std::string> fromServer;
        const char* bar;
    };
    const Row rows[] = {
        {"English", {}, "6/6 (100.00%)"},
        {"Korean", {"font_kr"}, "7/7 (100.00%)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.device);
        Restart();
        engine::Application::SetSystemLanguage(row.device);
        std::vector<std::string> start = kStart;
        start.insert(start.end(), row.fromServer.begin(), row.fromServer.end());
        ASSERT_TRUE(BootUntilStartBundles(start.size()));
        StepFrames(5);
        EXPECT_EQ(EventNames("bundle_loaded"), start);
        // The packaged bundles come from the app.
        EXPECT_EQ(EventNames("bundle_downloaded"), row.fromServer);
        GameAssetBundleManager* manager = Manager();
        ASSERT_NE(manager, nullptr);
        EXPECT_FALSE(manager->isDownloading);
        EXPECT_TRUE(manager->CheckAllDownload());
        EXPECT_EQ(BarText(), row.bar);
        EXPECT_EQ(content->RequestCount("b2gvhabkxc.manifest"), 0);
        EXPECT_EQ(MainCore::Instance()->balanceDataManager_v2->GetData("UserComment_Reward", std::string()),
                  "50");  // the shipped table
    }
}

TEST_F(ContentBootTest, FirstBootWithTheTableBundlesReplacesTheTablesSecondBootFetchesNothing) {
    WithTableBundles();
    ASSERT_TRUE(BootUntilStartBundles(kStartWithTables.size()));
    StepFrames(5);
    EXPECT_EQ(EventNames("bundle_loaded"), kStartWithTables);
    // The packaged bundles come from the app; the table bundles from the server.
    EXPECT_EQ(EventNames("bundle_downloaded"), (std::vector<std::string>{"b2gvhabkxc", "l2xxieojdx"}));
    GameAssetBundleManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->isDownloading);
    EXPECT_TRUE(manager->CheckAllDownload());
    EXPECT_EQ(BarText(), "8/8 (100.00%)");
    MainCore* core = MainCore::Instance();
    EXPECT_EQ(core->balanceDataManager_v2->GetData("UserComment_Reward", std::string()), "75");
    auto text = core->localizationDataManager_v2->GetData("English", "LoadingDataCheck_1");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Localization_Data, "Checking the latest game data...");

    Restart();
    ASSERT_TRUE(BootUntilStartBundles(kStartWithTables.size()));
    EXPECT_TRUE(EventNames("bundle_downloaded").empty());
    EXPECT_EQ(content->RequestCount("b2gvhabkxc"), 0);
    EXPECT_EQ(content->RequestCount("b2gvhabkxc.manifest"), 1);
    EXPECT_EQ(MainCore::Instance()->balanceDataManager_v2->GetData("UserComment_Reward", std::string()),
              "75");
}

TEST_F(ContentBootTest, OnAnIPhoneEveryStartBundleComesFromTheServer) {
    engine::Application::SetPlatform("IPhonePlayer");
    ASSERT_TRUE(BootUntilStartBundles(kStart.size()));
    EXPECT_EQ(EventNames("bundle_downloaded"), kStart);
    EXPECT_EQ(content->Requests().front().rfind("/AssetBundles/iOS/1/", 0), 0u);
}

TEST_F(ContentBootTest, FailedBundleStopsTheStartUpDownload) {
    WithTableBundles();
    content->FailFile("b2gvhabkxc", 500);
    engine::SceneManager::LoadScene("00_BlankLoader");
    ASSERT_TRUE(StepUntil([&] { return !EventNames("bundle_failed").empty(); }, 20));
    StepFrames(20);
    EXPECT_EQ(EventNames("bundle_failed"), (std::vector<std::string>{"b2gvhabkxc"}));
    EXPECT_EQ(content->RequestCount("l2xxieojdx.manifest"), 0);  // the bundle after it is never asked for
    GameAssetBundleManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->isDownloading);
    EXPECT_FALSE(manager->CheckAllDownload());
    EXPECT_EQ(MainCore::Instance()->balanceDataManager_v2->GetData("UserComment_Reward", std::string()),
              "50");
}

// Each way a start-up bundle can fail shows the network error dialog; once the fault is gone, its Retry
// starts the data loader over and the start-up download completes.
TEST_F(ContentBootTest, FailedStartBundleShowsTheErrorDialogAndRetryLoadsTheDataLoaderAgain) {
    WithTableBundles();
    struct Row {
        const char* name;
        std::function<void()> fault, mend;
    };
    const Row rows[] = {
        {"download", [&] { content->FailFile("b2gvhabkxc", 500); }, [&] { content->ClearFaults(); }},
        // A new manifest clears the cached copy; the new bundle arrives damaged. Mended, the intact bundle
        // loads though its manifest's checksum is not its own: the checksum only drives the cache.
        {"damaged on the way",
         [&] {
             std::ofstream(serverRoot / "AssetBundles/Android/1/b2gvhabkxc.manifest") << "CRC: 12345\n";
             content->DamageFile("b2gvhabkxc", -1);
         },
         [&] { content->ClearFaults(); }},
        {"decipherment", [] { engine::Settings::Set("content.cipherPassword", "not the shipped one"); },
         [] { engine::Settings::Erase("content.cipherPassword"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        row.fault();
        engine::SceneManager::LoadScene("00_BlankLoader");
        ASSERT_TRUE(StepUntil([] {
            MainCore* core = MainCore::Instance();
            return core && core->networkError && core->networkError->IsShown();
        }, 20));
        EXPECT_EQ(EventNames("bundle_failed").size(), 1u);
        EXPECT_EQ(EventNames("scene_loaded"),
                  (std::vector<std::string>{"00_BlankLoader", "01_MainCore", "02_DataLoader"}));

        row.mend();
        MainCore::Instance()->networkError->Click_Retry();
        ASSERT_TRUE(StepUntil([&] { return Manager() && !Manager()->isDownloading; }, 20));
        EXPECT_FALSE(MainCore::Instance()->networkError->IsShown());
        EXPECT_EQ(EventNames("scene_loaded").back(), "02_DataLoader");
        EXPECT_EQ(EventNames("scene_loaded").size(), 4u);
        EXPECT_TRUE(Manager()->CheckAllDownload());
        EXPECT_EQ(MainCore::Instance()->balanceDataManager_v2->GetData("UserComment_Reward", std::string()),
                  "75");
    }
}

}  // namespace
