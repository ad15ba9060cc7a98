/*
 * Finds and caches the single core object, fills its service pointers from components on or below
 * that object, and runs the start-up sequence. Awake binds the services and then tries to cache
 * the core; Start binds them again and calls Init, which works through its steps once in a fixed
 * order. Binding has to come before Init, because the steps use the bound members and
 * StaticSet::SetDatas reaches other services through MainCore::Instance(). A service that was not
 * found stays null and its step is passed over.
 */
#include "core/MainCore.h"

#include <filesystem>

#include "engine/object/ComponentRegistry.h"

#include "content/AssetBundleDownloadingUI.h"
#include "content/GameAssetBundleManager.h"
#include "core/GameSceneManager.h"
#include "core/GameUtils.h"
#include "core/StaticSet.h"
#include "core/TutorialManager.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/GameDataManager.h"
#include "core/data/LocalizationDataManager.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "core/sound/GameSoundManager.h"
#include "core/ui/BackKeyManager.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/core/Application.h"
#include "engine/platform/Screen.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Paths.h"
#include "mission/AdmobManager.h"
#include "mission/AdsMediation.h"
#include "mission/EnergyManager.h"
#include "mission/SaleCheckManager.h"
#include "net/AppEventManager.h"
#include "net/AppSwitch.h"
#include "net/IRVManager.h"
#include "net/InstantDeviceID.h"
#include "net/NetworkDataQueue.h"
#include "net/NetworkError.h"
#include "net/NetworkLoadingUI.h"
#include "net/NetworkManager.h"
// AchievementManager, GoogleAchievement, FacebookManager, GooglePlayManager, GameCenterManager,
// LocalNotificationManager, ApplicationLifecycletManager
#include "net/PlatformServices.h"
#include "net/SessionManager.h"
#include "net/TarnwickIOSManager.h"

ENGINE_REGISTER_COMPONENT(MainCore)
ENGINE_REGISTER_COMPONENT(DontDestroySet)

namespace {
// The one cached core; a weak reference so it reads null once the core object is gone.
engine::Ref<MainCore> g_instance;
// Core components alive. With none, the name search cannot find one: it is skipped unless its log
// line would show, since Instance() is asked every frame.
int g_cores = 0;

// A service sits on the core object itself, or, for the overlays that switch their own object on and
// off, on an object below it.
template <class T>
T* Service(const MainCore* core) {
    // A component on the core object wins; the objects below it are searched only when the first
    // lookup gives null.
    if (T* onObject = core->GetComponent<T>()) return onObject;
    return core->GetComponentInChildren<T>(true);
}
}  // namespace

// Every call goes through SetInstance first, so a core created or destroyed since the last call is
// noticed. The result may still be null, and callers have to test it.
MainCore* MainCore::Instance() {
    SetInstance();
    return g_instance.Get();
}

void MainCore::SetInstance() {
    // While the cached core lives, the search ends here, so a second object with the same name
    // cannot replace it.
    if (g_instance) return;
    if (g_cores == 0 && !StaticSet::IsLog) return;
    engine::GameObject* go = engine::GameObject::Find("MainCore");
    if (!go) return;
    MainCore* core = go->GetComponent<MainCore>();
    // An object of the right name without the component leaves the cache empty, and the search is
    // tried again on the next call.
    if (!core) {
        GameUtils::Log("MainCore Instance Null");
        return;
    }
    g_instance = core;
}

// Counted from construction rather than from Awake, so Instance() can already find a core that has
// not woken yet.
MainCore::MainCore() { ++g_cores; }

MainCore::~MainCore() { --g_cores; }

void MainCore::Awake() {
    // Bound before caching, so that when this call caches this core, its service members are
    // already filled.
    BindServices();
    SetInstance();
}

void MainCore::Start() {
    // Components added after the object woke are picked up here too.
    BindServices();
    // Must follow the second binding, since a step tests its member when it runs. Nothing binds
    // again after this, so a service added later stays null here.
    Init();
}

void MainCore::OnDestroy() {
    // The comparison matters when there are two cores: destroying the one that is not cached must
    // leave the cached one in place.
    if (g_instance.Get() == this) g_instance.Reset();
}

// Overwrites each service member, with null where no component is found, so it can be run
// repeatedly. The pointers are not owned: nothing here deletes the services.
void MainCore::BindServices() {
    achievementManager = Service<AchievementManager>(this);
    googleAchievement = Service<GoogleAchievement>(this);
    adsMediation = Service<AdsMediation>(this);
    admobManager = Service<AdmobManager>(this);
    networkManager = Service<NetworkManager>(this);
    gameDataManager = Service<GameDataManager>(this);
    userSecureDataManager = Service<UserSecureDataManager>(this);
    instantDeviceID = Service<InstantDeviceID>(this);
    gameSceneManager = Service<GameSceneManager>(this);
    networkDataQueue = Service<NetworkDataQueue>(this);
    appSwitch = Service<AppSwitch>(this);
    staticSet = Service<StaticSet>(this);
    localizationDataManager = Service<LocalizationDataManager>(this);
    iRVManager = Service<IRVManager>(this);
    gameAssetBundleManager = Service<GameAssetBundleManager>(this);
    tarnwickIOSManager = Service<TarnwickIOSManager>(this);
    sessionManager = Service<SessionManager>(this);
    balanceDataManager_v2 = Service<BalanceDataManager_v2>(this);
    localizationDataManager_v2 = Service<LocalizationDataManager_v2>(this);
    networkError = Service<NetworkError>(this);
    networkLoadingUI = Service<NetworkLoadingUI>(this);
    facebookManager = Service<FacebookManager>(this);
    googlePlayManager = Service<GooglePlayManager>(this);
    gameCenterManager = Service<GameCenterManager>(this);
    assetBundleDownloadingUI = Service<AssetBundleDownloadingUI>(this);
    tutorialManager = Service<TutorialManager>(this);
    gameSoundManager = Service<GameSoundManager>(this);
    saleCheckManager = Service<SaleCheckManager>(this);
    energyManager = Service<EnergyManager>(this);
    appEventManager = Service<AppEventManager>(this);
    localNotificationManager = Service<LocalNotificationManager>(this);
    applicationLifecycletManager = Service<ApplicationLifecycletManager>(this);
    backKeyManager = Service<BackKeyManager>(this);
    uiPopUpManager = Service<UIPopUpManager>(this);
}

void MainCore::Init() {
    // The flag is set before the first step, so a nested or later call returns at once, and
    // IsInitialized() already reads true while the steps are still running.
    if (initialized_) return;
    initialized_ = true;
    // Each step is recorded, so the fixed order can be checked from outside.
    auto step = [this](const char* name) {
        // Recorded before the step's work and even when its service is null, so initSteps proves
        // the order but not that a service was present.
        initSteps.emplace_back(name);
        GameUtils::Log(std::string("MainCore / Init () / ") + name);
    };

    step("SleepTimeout");
    engine::Screen::SetSleepTimeout(engine::Screen::kSleepNever);
    step("TargetFrameRate");
    // At 30 frames per second each frame has about 33 ms.
    engine::Application::SetTargetFrameRate(30);
    step("VSyncCount");
    engine::Screen::SetVSyncCount(0);

    step("SaveFiles");
    // The save files live in the persistent data folder; make sure it exists before any store syncs.
    std::error_code ec;
    // The error_code overload does not throw on a file system error, and a folder that already
    // exists is no error. A failure is logged and start-up goes on.
    std::filesystem::create_directories(engine::Paths::PersistentDataPath(), ec);
    if (ec) engine::Log::Error("MainCore: cannot create the data folder: " + ec.message());

    step("StaticSet.SetDatas");
    // Reads AppSwitch and GameDataManager through the core, so both must be bound by now for the
    // build values and the player's options to be picked up.
    if (staticSet) staticSet->SetDatas();
    step("BalanceDataManager_v2.LoadData");
    // Clears the parsed weapon and part rows before loading, so row pointers fetched earlier must
    // not be used after this step.
    if (balanceDataManager_v2) balanceDataManager_v2->LoadData();
    step("LocalizationDataManager_v2.LoadData");
    if (localizationDataManager_v2) localizationDataManager_v2->LoadData();
    step("InstantDeviceID.Init");
    if (instantDeviceID) instantDeviceID->Init();
    step("GameAssetBundleManager.SetAssetBundleList");
    if (gameAssetBundleManager) gameAssetBundleManager->SetAssetBundleList();
    step("AdmobManager.Init");
    if (admobManager) admobManager->Init();
    step("AdsMediation.Init");
    if (adsMediation) adsMediation->Init();
    step("AchievementManager.Init");
    if (achievementManager) achievementManager->Init();
    step("GoogleAchievement.Init");
    if (googleAchievement) googleAchievement->Init();
    step("UserSecureDataManager.Init");
    if (userSecureDataManager) userSecureDataManager->Init();
    step("GameSoundManager.Play_BGM_Lobby");
    if (gameSoundManager) gameSoundManager->Play_BGM_Lobby();
    step("AppEventManager.LogEvent_FIRST_TIME_FLOW");
    // MainMenu::ManagedStart logs the same event with its own value, which tells the two points of
    // the flow apart.
    if (appEventManager) appEventManager->LogEvent_FIRST_TIME_FLOW(AppEventManager::FirstTimeFlowType::MainCore);
    step("AppEventManager.LogEvent_GAME_START");
    if (appEventManager) appEventManager->LogEvent_GAME_START();
}

// Acts on the whole object, so the other components on it survive along with this one.
void DontDestroySet::Awake() { GetGameObject()->DontDestroyOnLoad(); }
