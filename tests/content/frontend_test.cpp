/*
 * Drives the download entry points of GameAssetBundleManager directly, without booting through the
 * scenes, against the loopback server of ContentFixture. Each request follows one path: a repeat
 * guard named lastLoad_... may drop it, the overlay goes up and isDownloading is set, the bundle
 * is loaded, and an OnDownloading_... callback reports the end. The tests count callbacks and
 * server requests to show which calls were dropped, queued, answered at once or left waiting after
 * a failure. A callback has to be set before the request it belongs to, because a bundle that is
 * already loaded completes inside the call.
 */
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include "content/AssetBundleDownloadingUI.h"
#include "content/GameAssetBundleManager.h"
#include "engine/object/GameObject.h"
#include "tests/content/ContentFixture.h"

namespace {

// Holds one overlay and one manager with a filled catalogue. Both belong to the engine's world, so
// the fixture keeps plain pointers and deletes nothing.
class FrontEndTest : public ContentFixture {
  protected:
    void SetUp() override {
        // Must come first: it resets the engine and sets content.serverUrl, from which the
        // manager's base address follows.
        ContentFixture::SetUp();
        engine::GameObject* overlayObject = engine::GameObject::Create("AssetBundleDownloading");
        overlay = overlayObject->AddComponent<AssetBundleDownloadingUI>();
        manager = engine::GameObject::Create("Content")->AddComponent<GameAssetBundleManager>();
        manager->SetAssetBundleList();
        engine::Engine::Step(1.0f / 30.0f);
    }

    bool OverlayShown() const { return overlay->GetGameObject()->ActiveSelf(); }

    AssetBundleDownloadingUI* overlay = nullptr;
    GameAssetBundleManager* manager = nullptr;
};

TEST_F(FrontEndTest, CatalogueAndStartList) {
    // The sizes pin the shipped catalogue, so adding or removing an entry means changing these
    // numbers too.
    EXPECT_EQ(manager->CostumeBundleList.size(), 30u);
    EXPECT_EQ(manager->WeaponBundleList.size(), 28u);
    EXPECT_EQ(manager->WeaponPartsBundleList.size(), 172u);
    EXPECT_EQ(manager->baseURL, AndroidBase());
    std::vector<std::string> start;
    for (const auto& e : manager->startAssetBundles) start.push_back(e->AssetBundleName);
    EXPECT_EQ(start,
              (std::vector<std::string>{"sniperrifle_1", "muzzle_0", "scope_0", "magazine_0", "chapter_0"}));
    // The start list holds the very catalogue entries.
    EXPECT_EQ(manager->startAssetBundles[1], manager->WeaponPartsBundleList["Muzzle_000"]);
    // Part keys and bundles are not one to one: a bundle holds several parts, and a UI_ key is an
    // entry of its own beside the plain one.
    EXPECT_EQ(manager->WeaponPartsBundleList["UI_Scope_021"]->AssetBundleName, "scope_2");
    EXPECT_EQ(manager->WeaponPartsBundleList["Scope_011"]->AssetBundleName, "scope_1");
    EXPECT_EQ(manager->ChapterBundleList["chapter_1"]->Android_Version, 8);
    // chapter_0 is packaged with the app, so the address passed in is replaced by the path inside
    // the app. chapter_1 is not packaged and gets its address back unchanged.
    EXPECT_EQ(manager->CheckStreamingAssets("http://x/", "chapter_0"),
              "jar:file://" KESTRANE_BUILD_DIR "/data!/assets/AssetBundles/Android/");
    EXPECT_EQ(manager->CheckStreamingAssets("http://x/", "chapter_1"), "http://x/");
}

TEST_F(FrontEndTest, ChapterGuardDropsARepeatUntilTheNextMission) {
    int completions = 0;
    manager->OnDownloading_Chapter_Complete = [&] { ++completions; };
    manager->DownloadStart_Chapter(1);
    EXPECT_TRUE(OverlayShown());
    EXPECT_TRUE(manager->isDownloading);
    // Asked again while the first request is still running: the guard already names chapter_1, so
    // this call adds neither a request nor a completion.
    manager->DownloadStart_Chapter(1);
    ASSERT_TRUE(StepUntil([&] { return completions == 1; }));
    // The extra frames give a second completion time to show up. Without them the count of 1 would
    // hold merely because the test looked too early.
    StepFrames(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(content->RequestCount("chapter_1"), 1);
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(manager->isDownloading);

    manager->DownloadStart_Chapter(1);  // still guarded
    EXPECT_EQ(completions, 1);
    // Empties the guards. Having the bundle loaded is not enough to get a completion, as the call
    // before this one shows.
    manager->InitLastLoad();
    manager->DownloadStart_Chapter(1);  // loaded: completes at once
    EXPECT_EQ(completions, 2);
}

TEST_F(FrontEndTest, MissionWeaponArrivesThroughItsCompletion) {
    engine::GameObject* gun = nullptr;
    // The prefab is fetched inside the callback, so a non-null gun proves that the bundle was
    // usable by the time the completion ran.
    manager->OnDownloading_Weapon_ForInGame_Complete = [&] {
        gun = manager->GetWeaponPrefab_ForGame("Key_SniperRifle_T0-0");
    };
    manager->DownloadStart_Weapon_ForInGame("Key_SniperRifle_T0-0");
    ASSERT_TRUE(StepUntil([&] { return gun != nullptr; }));
    EXPECT_EQ(gun->Name(), "SniperRifle_T0-0");
    // The same bundle also holds the menu version, which is found under the same key with UI_ put
    // before the asset name.
    EXPECT_EQ(manager->GetWeaponPrefab_ForUI("Key_SniperRifle_T0-0")->Name(), "UI_SniperRifle_T0-0");
    EXPECT_TRUE(manager->GetWeaponPrefab_NoInstantiate_ForImage("Key_SniperRifle_T0-0"));
    EXPECT_FALSE(manager->GetWeaponPrefab_NoInstantiate_ForImage("Key_SniperRifle_T0-2"));  // not loaded
    EXPECT_EQ(manager->GetWeaponPrefab_ForGame("Key_Nothing"), nullptr);  // not in the catalogue
}

TEST_F(FrontEndTest, PartListCompletesOnceAfterItsLastBundle) {
    int completions = 0;
    manager->OnDownloading_Weapon_Parts_ForInGame_Complete = [&] { ++completions; };
    // muzzle_0 twice (and packaged with the app), then three bundles from the server.
    manager->DownloadStart_Weapon_Parts_ForInGame(
        {"Muzzle_000", "UI_Muzzle_003", "Silencer_001", "Scope_015", "Scope_030"});
    ASSERT_TRUE(StepUntil([&] { return completions == 1; }));
    // The list of waiting keys is used up by the time the completion runs.
    EXPECT_TRUE(manager->DownloadStart_Weapon_Parts_ForInGame_AssetBundleKeys.empty());
    StepFrames(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(content->RequestCount("muzzle_0"), 0);  // read from the app
    // Silencer_001 lies in silencer_0, Scope_015 in scope_1 and Scope_030 in scope_2, so five keys
    // cause three fetches.
    EXPECT_EQ(content->RequestCount("silencer_0"), 1);
    EXPECT_EQ(content->RequestCount("scope_1"), 1);
    EXPECT_EQ(content->RequestCount("scope_2"), 1);
    EXPECT_EQ(manager->GetWeaponPartsPrefab_ForGame("Muzzle_000")->Name(), "Muzzle_000");
    EXPECT_FALSE(OverlayShown());

    // All loaded now: the same list completes at once.
    manager->DownloadStart_Weapon_Parts_ForInGame({"Muzzle_000", "Scope_030"});
    EXPECT_EQ(completions, 2);
}

TEST_F(FrontEndTest, MenuWeaponRequestWhileTheOverlayIsUpIsReplayedAfterwards) {
    int completions = 0;
    bool clearGuard = false;
    manager->OnDownloading_Weapon_ForUI_Complete = [&] {
        ++completions;
        // Empties the guard from within the completion, which runs before the queued request is
        // replayed.
        if (clearGuard) manager->lastLoad_DownloadStart_Weapon_ForUI.clear();
    };
    // The guard still holds the queued bundle's name when the replay comes: the replay is dropped.
    manager->DownloadStart_Weapon_ForUI("Key_Pistol_T0-0");
    manager->DownloadStart_Weapon_ForUI("Key_Pistol_T1-0");
    // The second weapon is not started while the overlay is up; it waits in this list.
    EXPECT_EQ(manager->OnDownloading_Weapon_ForUI_Complete_Multi.size(), 1u);
    ASSERT_TRUE(StepUntil([&] { return completions == 1; }));
    StepFrames(10);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(manager->OnDownloading_Weapon_ForUI_Complete_Multi.empty());
    EXPECT_EQ(content->RequestCount("pistol_1"), 0);

    // A completion that empties the guard lets the replay through.
    clearGuard = true;
    manager->lastLoad_DownloadStart_Weapon_ForUI.clear();
    manager->DownloadStart_Weapon_ForUI("Key_Pistol_T2-0");
    manager->DownloadStart_Weapon_ForUI("Key_Pistol_T1-0");
    // One completion from the first half, one for Key_Pistol_T2-0 and one for the replayed
    // Key_Pistol_T1-0 make 3.
    ASSERT_TRUE(StepUntil([&] { return completions == 3; }));
    EXPECT_EQ(content->RequestCount("pistol_1"), 1);
    EXPECT_TRUE(AssetBundleManager::IsLoadAssetBundle("pistol_1"));
}

TEST_F(FrontEndTest, LoadedMenuWeaponCompletesAtOnceAndHidesTheOverlay) {
    int completions = 0;
    manager->OnDownloading_Weapon_ForUI_Complete = [&] { ++completions; };
    int listActions = 0;
    manager->DownloadStart_Weapon_ForUI(std::vector<std::string>{"Key_ShotGun_T0-0", "Key_ShotGun_T1-0"},
                                        [&] { ++listActions; });
    ASSERT_TRUE(StepUntil([&] { return listActions == 3; }));  // after each bundle and once more
    // The per-weapon callback runs once for each of the two weapons; the extra run after the last
    // bundle belongs to the list action alone.
    EXPECT_EQ(completions, 2);

    manager->DownloadStart_Chapter(2);  // shows the overlay
    ASSERT_TRUE(OverlayShown());
    manager->lastLoad_DownloadStart_Weapon_ForUI.clear();
    // No frame is stepped between the chapter request and the checks, so they describe what this
    // call does by itself: it completes, hides the overlay and clears isDownloading.
    manager->DownloadStart_Weapon_ForUI("Key_ShotGun_T0-0");
    EXPECT_EQ(completions, 3);
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(manager->isDownloading);
}

TEST_F(FrontEndTest, FailedFetchLeavesTheOverlayUpAndRunsNoCompletion) {
    int completions = 0;
    manager->OnDownloading_Scene_Complete = [&] { ++completions; };
    content->FailFile("pvp_0", 500);
    manager->DownloadStart_Scene("pvp_0");
    ASSERT_TRUE(StepUntil([&] { return !EventNames("bundle_failed").empty(); }));
    StepFrames(10);
    EXPECT_EQ(completions, 0);
    // A failure does not reset the state. The overlay and the flag stay until the failed download
    // is retried or dropped, as the next test shows.
    EXPECT_TRUE(OverlayShown());
    EXPECT_TRUE(manager->isDownloading);
}

// What the network error dialog's buttons do with a front end's failed download: Retry asks again past
// the repeat guard and completes; Close takes the overlay down and leaves everything else as it was.
TEST_F(FrontEndTest, AFailedDownloadWaitsForTheDialogsRetryOrClose) {
    struct Row {
        const char* name;
        bool retry;
        int completions, fetches;
    } rows[] = {{"Close", false, 0, 1}, {"Retry", true, 1, 2}};  // Close first: it leaves the bundle out
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both rows ask for chapter_1, so the guard and the server's records are cleared to keep
        // one row from affecting the other.
        manager->InitLastLoad();
        content->ClearRecords();
        int completions = 0;
        manager->OnDownloading_Chapter_Complete = [&] { ++completions; };
        // The last argument limits the fault to one request, so the retry gets the real bundle
        // without the fault being cleared. That makes 2 fetches for Retry and 1 for Close.
        content->FailFile("chapter_1", 500, 1);
        EXPECT_FALSE(manager->RetryFailedDownload()) << "nothing failed yet";
        manager->DownloadStart_Chapter(1);
        ASSERT_TRUE(StepUntil([&] { return manager->HasFailedDownload(); }));
        EXPECT_TRUE(OverlayShown());
        if (row.retry) {
            ASSERT_TRUE(manager->RetryFailedDownload());
            EXPECT_TRUE(OverlayShown()) << "shown again for the new attempt";
            ASSERT_TRUE(StepUntil([&] { return completions == 1; }));
        } else {
            ASSERT_TRUE(manager->DropFailedDownload());
        }
        StepFrames(10);
        EXPECT_EQ(completions, row.completions);
        EXPECT_EQ(content->RequestCount("chapter_1"), row.fetches);
        EXPECT_FALSE(OverlayShown());
        EXPECT_FALSE(manager->isDownloading);
        EXPECT_FALSE(manager->HasFailedDownload());
        // The failed download is consumed by either button, so there is nothing left to drop.
        EXPECT_FALSE(manager->DropFailedDownload());
        EXPECT_EQ(manager->lastLoad_DownloadStart_Chapter, row.retry ? "chapter_1" : "") << "a closed one may be asked again";
    }
}

}  // namespace

namespace {

TEST_F(FrontEndTest, StartDownloadOfLoadedBundlesEndsAtOnce) {
    manager->DownloadStart();
    ASSERT_TRUE(StepUntil([&] { return !manager->isDownloading; }));
    EXPECT_TRUE(manager->CheckAllDownload());
    EXPECT_EQ(manager->downloadCompleteList.size(), 5u);
    EXPECT_TRUE(content->Requests().empty());  // every catalogue start bundle is packaged with the app

    // With everything loaded the call queues nothing and is over before it returns, so no frame is
    // stepped here.
    manager->DownloadStart();
    EXPECT_FALSE(manager->isDownloading);
    EXPECT_TRUE(manager->downloadList.empty());
    EXPECT_TRUE(manager->CheckAllDownload());
}

}  // namespace
