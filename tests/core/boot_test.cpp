/*
 * Boots the core through its first scenes against the fixture's dev server and checks what stands
 * afterwards: the scene order, the start-up steps and their effects, the bound services and the
 * language choice. BootToDataLoader steps frames until the data loader scene is loaded and the
 * scene manager is idle, so the core is read only once that has returned true. The scene list
 * comes from the event log, which the fixture clears at set-up, so it holds just the loads of the
 * running test.
 */
#include <gtest/gtest.h>

#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "core/sound/GameSoundManager.h"
#include "content/GameAssetBundleManager.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "engine/core/Application.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "tests/core/BootFixture.h"

namespace {

// Leaves withServer at its default of true, so these tests boot with the loopback server running.
class BootTest : public BootFixture {};

TEST_F(BootTest, BootScenesLoadInOrderAndTheCoreSurvivesTheReplace) {
    EXPECT_EQ(MainCore::Instance(), nullptr);  // nothing to find before the core scene
    ASSERT_TRUE(BootToDataLoader());
    const std::vector<std::string> expected = {"00_BlankLoader", "01_MainCore", "02_DataLoader"};
    // Compares the whole log, so an extra or repeated scene load fails as well as a wrong order.
    EXPECT_EQ(ScenesLoaded(), expected);

    MainCore* core = MainCore::Instance();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->GetGameObject()->Name(), "MainCore");
    // The blank loader's object must go with its scene, while the core, which came from a scene
    // loaded before the data loader, has to outlive the replace.
    EXPECT_EQ(engine::GameObject::Find("BlankLoader"), nullptr);
    EXPECT_NE(engine::GameObject::Find("DataLoader"), nullptr);
    EXPECT_FALSE(engine::SceneManager::IsLoaded("00_BlankLoader"));

    // A later load keeps the same core and does not start it again.
    const size_t steps = core->initSteps.size();
    // The same pointer shows the core was not replaced, and the unchanged step count that its
    // start-up did not append to the list a second time.
    engine::SceneManager::LoadScene("04_MainMenu");
    engine::Engine::StepFrames(10);
    EXPECT_EQ(MainCore::Instance(), core);
    EXPECT_EQ(core->initSteps.size(), steps);
}

TEST_F(BootTest, InitRunsOnceInItsFixedOrder) {
    ASSERT_TRUE(BootToDataLoader());
    MainCore* core = MainCore::Instance();
    ASSERT_NE(core, nullptr);
    const std::vector<std::string> expected = {
        "SleepTimeout", "TargetFrameRate", "VSyncCount", "SaveFiles", "StaticSet.SetDatas",
        "BalanceDataManager_v2.LoadData", "LocalizationDataManager_v2.LoadData", "InstantDeviceID.Init",
        "GameAssetBundleManager.SetAssetBundleList", "AdmobManager.Init", "AdsMediation.Init",
        "AchievementManager.Init", "GoogleAchievement.Init", "UserSecureDataManager.Init",
        "GameSoundManager.Play_BGM_Lobby", "AppEventManager.LogEvent_FIRST_TIME_FLOW",
        "AppEventManager.LogEvent_GAME_START"};
    // Vector equality pins order and count together: a step added, dropped, moved or run twice
    // fails here, so a change to the start-up order has to be made in this list too.
    EXPECT_EQ(core->initSteps, expected);
    // A step is recorded before its service is looked at: each service must be there for its step to run.
    const std::pair<const char*, const void*> services[] = {
        {"StaticSet", core->staticSet},
        {"BalanceDataManager_v2", core->balanceDataManager_v2},
        {"LocalizationDataManager_v2", core->localizationDataManager_v2},
        {"InstantDeviceID", core->instantDeviceID},
        {"GameAssetBundleManager", core->gameAssetBundleManager},
        {"AdmobManager", core->admobManager},
        {"AdsMediation", core->adsMediation},
        {"AchievementManager", core->achievementManager},
        {"GoogleAchievement", core->googleAchievement},
        {"UserSecureDataManager", core->userSecureDataManager},
        {"GameSoundManager", core->gameSoundManager},
        {"AppEventManager", core->appEventManager}};
    // Of the 17 steps, 13 name a service, and AppEventManager appears twice, which gives the 12
    // rows above. EXPECT rather than ASSERT lets one run report several missing services by name.
    for (const auto& [name, service] : services) EXPECT_NE(service, nullptr) << name;

    // What those steps left behind.
    EXPECT_EQ(engine::Screen::SleepTimeout(), engine::Screen::kSleepNever);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 30);
    EXPECT_EQ(engine::Screen::VSyncCount(), 0);
    ASSERT_NE(core->staticSet, nullptr);
    // These three are pinned to the shipped values, so changing the app's version data means
    // changing them here as well.
    EXPECT_EQ(core->staticSet->AppVersion, "0.5.3");
    EXPECT_EQ(core->staticSet->AppVersionCode, 530);
    EXPECT_EQ(core->staticSet->AppID, 53);
    ASSERT_NE(core->gameSoundManager, nullptr);
    // Shows that the Play_BGM_Lobby step took effect, since its name in the step list alone would
    // not prove that.
    EXPECT_TRUE(core->gameSoundManager->Audio().IsPlaying("BGM_Lobby"));
}

TEST_F(BootTest, EveryServiceOfTheCoreIsBound) {
    ASSERT_TRUE(BootToDataLoader());
    MainCore* c = MainCore::Instance();
    ASSERT_NE(c, nullptr);
    // Pointers of unrelated types share one table as const void*, with the name kept for the
    // failure message. The table is kept by hand: a service pointer added to the core goes
    // unchecked until it gets a row here.
    const std::vector<std::pair<const char*, const void*>> members = {
        {"achievementManager", c->achievementManager}, {"googleAchievement", c->googleAchievement},
        {"adsMediation", c->adsMediation}, {"admobManager", c->admobManager},
        {"networkManager", c->networkManager}, {"gameDataManager", c->gameDataManager},
        {"userSecureDataManager", c->userSecureDataManager}, {"instantDeviceID", c->instantDeviceID},
        {"gameSceneManager", c->gameSceneManager}, {"networkDataQueue", c->networkDataQueue},
        {"appSwitch", c->appSwitch}, {"staticSet", c->staticSet},
        {"localizationDataManager", c->localizationDataManager}, {"iRVManager", c->iRVManager},
        {"gameAssetBundleManager", c->gameAssetBundleManager}, {"tarnwickIOSManager", c->tarnwickIOSManager},
        {"sessionManager", c->sessionManager}, {"balanceDataManager_v2", c->balanceDataManager_v2},
        {"localizationDataManager_v2", c->localizationDataManager_v2}, {"networkError", c->networkError},
        {"networkLoadingUI", c->networkLoadingUI}, {"facebookManager", c->facebookManager},
        {"googlePlayManager", c->googlePlayManager}, {"gameCenterManager", c->gameCenterManager},
        {"assetBundleDownloadingUI", c->assetBundleDownloadingUI}, {"gameSoundManager", c->gameSoundManager},
        {"energyManager", c->energyManager}, {"appEventManager", c->appEventManager},
        {"localNotificationManager", c->localNotificationManager},
        {"applicationLifecycletManager", c->applicationLifecycletManager},
        {"backKeyManager", c->backKeyManager}, {"uiPopUpManager", c->uiPopUpManager}};
    for (const auto& [name, ptr] : members) EXPECT_NE(ptr, nullptr) << name;
}

TEST_F(BootTest, DeviceLanguageIsKoreanOrEnglish) {
    struct Case { const char* device; const char* game; };
    // French stands for a language the game does not offer, which has to fall back to English.
    for (const Case c : {Case{"Korean", "Korean"}, Case{"English", "English"}, Case{"French", "English"}}) {
        // Gives each round a new world on the same save folder and with the server still up, so
        // the language must follow the device even after a round that ran in another one.
        Restart();
        // Has to come before the boot, because the language is picked while the start-up steps
        // run.
        engine::Application::SetSystemLanguage(c.device);
        ASSERT_TRUE(BootToDataLoader()) << c.device;
        MainCore* core = MainCore::Instance();
        ASSERT_NE(core, nullptr);
        ASSERT_NE(core->localizationDataManager_v2, nullptr);
        EXPECT_EQ(core->localizationDataManager_v2->language, c.game) << c.device;
        // Only a Korean device fetches the Korean font.
        ASSERT_NE(core->gameAssetBundleManager, nullptr);
        // An entry of the list may be null, so it is tested before its name is read.
        bool font = false;
        for (const auto& entry : core->gameAssetBundleManager->startAssetBundles)
            font = font || (entry && entry->AssetBundleName == "font_kr");
        // Compares two booleans, so it fails both when a Korean device lacks font_kr and when
        // another device lists it.
        EXPECT_EQ(font, std::string(c.game) == "Korean") << c.device;
    }
}

}  // namespace
