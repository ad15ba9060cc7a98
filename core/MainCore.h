#pragma once
// The persistent core object: one member per global service, every service a component of the object
// named "MainCore". All code reaches the services through MainCore::Instance().
#include <string>
#include <vector>

#include "engine/object/Component.h"

class AchievementManager;
class GoogleAchievement;
class AdsMediation;
class AdmobManager;
class NetworkManager;
class GameDataManager;
class UserSecureDataManager;
class InstantDeviceID;
class GameSceneManager;
class NetworkDataQueue;
class AppSwitch;
class StaticSet;
class LocalizationDataManager;
class IRVManager;
class GameAssetBundleManager;
class TarnwickIOSManager;
class SessionManager;
class BalanceDataManager_v2;
class LocalizationDataManager_v2;
class NetworkError;
class NetworkLoadingUI;
class FacebookManager;
class GooglePlayManager;
class GameCenterManager;
class AssetBundleDownloadingUI;
class TutorialManager;
class GameSoundManager;
class SaleCheckManager;
class EnergyManager;
class AppEventManager;
class LocalNotificationManager;
class ApplicationLifecycletManager;
class BackKeyManager;
class UIPopUpManager;

class MainCore : public engine::Component {
public:
    // The cached core; found by the object name "MainCore" when nothing is cached. Null before the
    // core scene has loaded.
    static MainCore* Instance();
    static void SetInstance();

    MainCore();
    ~MainCore() override;

    // The start-up sequence; runs once, when the core object starts.
    void Init();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Service members, filled from the components of the same object when it wakes.
    AchievementManager* achievementManager = nullptr;
    GoogleAchievement* googleAchievement = nullptr;
    AdsMediation* adsMediation = nullptr;
    AdmobManager* admobManager = nullptr;
    NetworkManager* networkManager = nullptr;
    GameDataManager* gameDataManager = nullptr;
    UserSecureDataManager* userSecureDataManager = nullptr;
    InstantDeviceID* instantDeviceID = nullptr;
    GameSceneManager* gameSceneManager = nullptr;
    NetworkDataQueue* networkDataQueue = nullptr;
    AppSwitch* appSwitch = nullptr;
    StaticSet* staticSet = nullptr;
    LocalizationDataManager* localizationDataManager = nullptr;
    IRVManager* iRVManager = nullptr;
    GameAssetBundleManager* gameAssetBundleManager = nullptr;
    TarnwickIOSManager* tarnwickIOSManager = nullptr;
    SessionManager* sessionManager = nullptr;
    BalanceDataManager_v2* balanceDataManager_v2 = nullptr;
    LocalizationDataManager_v2* localizationDataManager_v2 = nullptr;
    NetworkError* networkError = nullptr;
    NetworkLoadingUI* networkLoadingUI = nullptr;
    FacebookManager* facebookManager = nullptr;
    GooglePlayManager* googlePlayManager = nullptr;
    GameCenterManager* gameCenterManager = nullptr;
    AssetBundleDownloadingUI* assetBundleDownloadingUI = nullptr;
    TutorialManager* tutorialManager = nullptr;
    GameSoundManager* gameSoundManager = nullptr;
    SaleCheckManager* saleCheckManager = nullptr;
    EnergyManager* energyManager = nullptr;
    AppEventManager* appEventManager = nullptr;
    LocalNotificationManager* localNotificationManager = nullptr;
    ApplicationLifecycletManager* applicationLifecycletManager = nullptr;
    BackKeyManager* backKeyManager = nullptr;
    UIPopUpManager* uiPopUpManager = nullptr;

    bool IsInitialized() const { return initialized_; }
    // The start-up steps in the order Init ran them.
    std::vector<std::string> initSteps;

private:
    void BindServices();
    bool initialized_ = false;
};

// Marks its object to survive scene loads.
class DontDestroySet : public engine::Component {
public:
    void Awake() override;
};
