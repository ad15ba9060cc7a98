#include "core/MainCore.h"

#include <filesystem>

#include "engine/object/ComponentRegistry.h"

#if __has_include("content/AssetBundleDownloadingUI.h")
#include "content/AssetBundleDownloadingUI.h"
#define HAVE_AssetBundleDownloadingUI 1
#endif
#if __has_include("content/GameAssetBundleManager.h")
#include "content/GameAssetBundleManager.h"
#define HAVE_GameAssetBundleManager 1
#endif
#include "core/GameSceneManager.h"
#include "core/GameUtils.h"
#include "core/StaticSet.h"
#if __has_include("core/data/BalanceDataManager_v2.h")
#include "core/data/BalanceDataManager_v2.h"
#define HAVE_BalanceDataManager_v2 1
#endif
#if __has_include("core/data/GameDataManager.h")
#include "core/data/GameDataManager.h"
#define HAVE_GameDataManager 1
#endif
#if __has_include("core/data/LocalizationDataManager.h")
#include "core/data/LocalizationDataManager.h"
#define HAVE_LocalizationDataManager 1
#endif
#if __has_include("core/data/LocalizationDataManager_v2.h")
#include "core/data/LocalizationDataManager_v2.h"
#define HAVE_LocalizationDataManager_v2 1
#endif
#if __has_include("core/data/UserSecureDataManager.h")
#include "core/data/UserSecureDataManager.h"
#define HAVE_UserSecureDataManager 1
#endif
#include "core/sound/GameSoundManager.h"
#if __has_include("core/ui/BackKeyManager.h")
#include "core/ui/BackKeyManager.h"
#define HAVE_BackKeyManager 1
#endif
#if __has_include("core/ui/UIPopUpManager.h")
#include "core/ui/UIPopUpManager.h"
#define HAVE_UIPopUpManager 1
#endif
#include "engine/core/Application.h"
#include "engine/platform/Screen.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Paths.h"
#if __has_include("mission/AdmobManager.h")
#include "mission/AdmobManager.h"
#define HAVE_AdmobManager 1
#endif
#if __has_include("mission/AdsMediation.h")
#include "mission/AdsMediation.h"
#define HAVE_AdsMediation 1
#endif
#if __has_include("mission/EnergyManager.h")
#include "mission/EnergyManager.h"
#define HAVE_EnergyManager 1
#endif
#if __has_include("net/AchievementManager.h")
#include "net/AchievementManager.h"
#define HAVE_AchievementManager 1
#endif
#if __has_include("net/AppEventManager.h")
#include "net/AppEventManager.h"
#define HAVE_AppEventManager 1
#endif
#if __has_include("net/AppSwitch.h")
#include "net/AppSwitch.h"
#define HAVE_AppSwitch 1
#endif
#if __has_include("net/ApplicationLifecycletManager.h")
#include "net/ApplicationLifecycletManager.h"
#define HAVE_ApplicationLifecycletManager 1
#endif
#if __has_include("net/FacebookManager.h")
#include "net/FacebookManager.h"
#define HAVE_FacebookManager 1
#endif
#if __has_include("net/GameCenterManager.h")
#include "net/GameCenterManager.h"
#define HAVE_GameCenterManager 1
#endif
#if __has_include("net/GoogleAchievement.h")
#include "net/GoogleAchievement.h"
#define HAVE_GoogleAchievement 1
#endif
#if __has_include("net/GooglePlayManager.h")
#include "net/GooglePlayManager.h"
#define HAVE_GooglePlayManager 1
#endif
#if __has_include("net/IRVManager.h")
#include "net/IRVManager.h"
#define HAVE_IRVManager 1
#endif
#if __has_include("net/InstantDeviceID.h")
#include "net/InstantDeviceID.h"
#define HAVE_InstantDeviceID 1
#endif
#if __has_include("net/LocalNotificationManager.h")
#include "net/LocalNotificationManager.h"
#define HAVE_LocalNotificationManager 1
#endif
#if __has_include("net/NetworkDataQueue.h")
#include "net/NetworkDataQueue.h"
#define HAVE_NetworkDataQueue 1
#endif
#if __has_include("net/NetworkError.h")
#include "net/NetworkError.h"
#define HAVE_NetworkError 1
#endif
#if __has_include("net/NetworkLoadingUI.h")
#include "net/NetworkLoadingUI.h"
#define HAVE_NetworkLoadingUI 1
#endif
#if __has_include("net/NetworkManager.h")
#include "net/NetworkManager.h"
#define HAVE_NetworkManager 1
#endif
#if __has_include("net/SessionManager.h")
#include "net/SessionManager.h"
#define HAVE_SessionManager 1
#endif
#if __has_include("net/TarnwickIOSManager.h")
#include "net/TarnwickIOSManager.h"
#define HAVE_TarnwickIOSManager 1
#endif

ENGINE_REGISTER_COMPONENT(MainCore)
ENGINE_REGISTER_COMPONENT(DontDestroySet)

namespace {
// The one cached core; a weak reference so it reads null once the core object is gone.
engine::Ref<MainCore> g_instance;
}  // namespace

MainCore* MainCore::Instance() {
    SetInstance();
    return g_instance.Get();
}

void MainCore::SetInstance() {
    if (g_instance) return;
    engine::GameObject* go = engine::GameObject::Find("MainCore");
    if (!go) return;
    MainCore* core = go->GetComponent<MainCore>();
    if (!core) {
        GameUtils::Log("MainCore Instance Null");
        return;
    }
    g_instance = core;
}

void MainCore::Awake() {
    BindServices();
    SetInstance();
}

void MainCore::Start() {
    // Components added after the object woke are picked up here too.
    BindServices();
    Init();
}

void MainCore::OnDestroy() {
    if (g_instance.Get() == this) g_instance.Reset();
}

void MainCore::BindServices() {
#ifdef HAVE_AchievementManager
    achievementManager = GetComponent<AchievementManager>();
#endif
#ifdef HAVE_GoogleAchievement
    googleAchievement = GetComponent<GoogleAchievement>();
#endif
#ifdef HAVE_AdsMediation
    adsMediation = GetComponent<AdsMediation>();
#endif
#ifdef HAVE_AdmobManager
    admobManager = GetComponent<AdmobManager>();
#endif
#ifdef HAVE_NetworkManager
    networkManager = GetComponent<NetworkManager>();
#endif
#ifdef HAVE_GameDataManager
    gameDataManager = GetComponent<GameDataManager>();
#endif
#ifdef HAVE_UserSecureDataManager
    userSecureDataManager = GetComponent<UserSecureDataManager>();
#endif
#ifdef HAVE_InstantDeviceID
    instantDeviceID = GetComponent<InstantDeviceID>();
#endif
    gameSceneManager = GetComponent<GameSceneManager>();
#ifdef HAVE_NetworkDataQueue
    networkDataQueue = GetComponent<NetworkDataQueue>();
#endif
#ifdef HAVE_AppSwitch
    appSwitch = GetComponent<AppSwitch>();
#endif
    staticSet = GetComponent<StaticSet>();
#ifdef HAVE_LocalizationDataManager
    localizationDataManager = GetComponent<LocalizationDataManager>();
#endif
#ifdef HAVE_IRVManager
    iRVManager = GetComponent<IRVManager>();
#endif
#ifdef HAVE_GameAssetBundleManager
    gameAssetBundleManager = GetComponent<GameAssetBundleManager>();
#endif
#ifdef HAVE_TarnwickIOSManager
    tarnwickIOSManager = GetComponent<TarnwickIOSManager>();
#endif
#ifdef HAVE_SessionManager
    sessionManager = GetComponent<SessionManager>();
#endif
#ifdef HAVE_BalanceDataManager_v2
    balanceDataManager_v2 = GetComponent<BalanceDataManager_v2>();
#endif
#ifdef HAVE_LocalizationDataManager_v2
    localizationDataManager_v2 = GetComponent<LocalizationDataManager_v2>();
#endif
#ifdef HAVE_NetworkError
    networkError = GetComponent<NetworkError>();
#endif
#ifdef HAVE_NetworkLoadingUI
    networkLoadingUI = GetComponent<NetworkLoadingUI>();
#endif
#ifdef HAVE_FacebookManager
    facebookManager = GetComponent<FacebookManager>();
#endif
#ifdef HAVE_GooglePlayManager
    googlePlayManager = GetComponent<GooglePlayManager>();
#endif
#ifdef HAVE_GameCenterManager
    gameCenterManager = GetComponent<GameCenterManager>();
#endif
#ifdef HAVE_AssetBundleDownloadingUI
    assetBundleDownloadingUI = GetComponent<AssetBundleDownloadingUI>();
#endif
    gameSoundManager = GetComponent<GameSoundManager>();
#ifdef HAVE_EnergyManager
    energyManager = GetComponent<EnergyManager>();
#endif
#ifdef HAVE_AppEventManager
    appEventManager = GetComponent<AppEventManager>();
#endif
#ifdef HAVE_LocalNotificationManager
    localNotificationManager = GetComponent<LocalNotificationManager>();
#endif
#ifdef HAVE_ApplicationLifecycletManager
    applicationLifecycletManager = GetComponent<ApplicationLifecycletManager>();
#endif
#ifdef HAVE_BackKeyManager
    backKeyManager = GetComponent<BackKeyManager>();
#endif
#ifdef HAVE_UIPopUpManager
    uiPopUpManager = GetComponent<UIPopUpManager>();
#endif
}

void MainCore::Init() {
    if (initialized_) return;
    initialized_ = true;

    engine::Screen::SetSleepTimeout(engine::Screen::kSleepNever);
    engine::Application::SetTargetFrameRate(30);
    engine::Screen::SetVSyncCount(0);

    // The save files live in the persistent data folder; make sure it exists before any store syncs.
    std::error_code ec;
    std::filesystem::create_directories(engine::Paths::PersistentDataPath(), ec);
    if (ec) engine::Log::Error("MainCore: cannot create the data folder: " + ec.message());

    if (staticSet) staticSet->SetDatas();
#ifdef HAVE_BalanceDataManager_v2
    if (balanceDataManager_v2) balanceDataManager_v2->LoadData();
#endif
#ifdef HAVE_LocalizationDataManager_v2
    if (localizationDataManager_v2) localizationDataManager_v2->LoadData();
#endif
#ifdef HAVE_InstantDeviceID
    if (instantDeviceID) instantDeviceID->Init();
#endif
#ifdef HAVE_GameAssetBundleManager
    if (gameAssetBundleManager) gameAssetBundleManager->SetAssetBundleList();
#endif
#ifdef HAVE_AdmobManager
    if (admobManager) admobManager->Init();
#endif
#ifdef HAVE_AdsMediation
    if (adsMediation) adsMediation->Init();
#endif
#ifdef HAVE_AchievementManager
    if (achievementManager) achievementManager->Init();
#endif
#ifdef HAVE_GoogleAchievement
    if (googleAchievement) googleAchievement->Init();
#endif
#ifdef HAVE_UserSecureDataManager
    if (userSecureDataManager) userSecureDataManager->Init();
#endif
    if (gameSoundManager) gameSoundManager->Play_BGM_Lobby();
#ifdef HAVE_AppEventManager
    if (appEventManager) {
        appEventManager->LogEvent_FIRST_TIME_FLOW(AppEventManager::FirstTimeFlowType::MainCore);
        appEventManager->LogEvent_GAME_START();
    }
#endif
}

void DontDestroySet::Awake() { GetGameObject()->DontDestroyOnLoad(); }
