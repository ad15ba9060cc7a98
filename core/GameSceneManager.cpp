/*
 * Loads scenes behind the wait overlay and starts what they contain. LoadScene and
 * LoadSceneAdditive both lead through StartLoad to the AsynchronousLoad routine, which waits for
 * the load, runs the root's managed start, then the one-shot completion action, and last releases
 * the overlay. isLoadScene is true during that time and makes SetLoadingView ignore requests to
 * hide. LeaveGamePlay prepares the way back from a mission and then uses the same path, so its
 * completion action must be stored before the load begins.
 */
#include "core/GameSceneManager.h"

#include <exception>

#include "core/DataLoader.h"
#include "core/GameDefine.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/TutorialManager.h"
#include "core/MainMenu.h"
#include "core/data/UserSecureDataManager.h"
#include "core/sound/GameSoundManager.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "engine/time/Timers.h"
#include "mission/AdmobManager.h"
#include "mission/AdsMediation.h"
#include "net/NetworkLoadingUI.h"
#include "net/NetworkManager.h"
#include "net/StartMenu.h"
#include "net/VelkErrorManager.h"

ENGINE_REGISTER_COMPONENT(GameSceneManager)

namespace {

NetworkLoadingUI* Overlay() {
    MainCore* core = MainCore::Instance();
    return core ? core->networkLoadingUI : nullptr;
}

// A missing core or network manager counts as no request, so the overlay may be hidden.
bool RequestInFlight() {
    MainCore* core = MainCore::Instance();
    return core && core->networkManager && core->networkManager->IsNetwork();
}

}  // namespace

// Known scenes drop their number, so "03_StartMenu" gives "StartMenu"; other names come back
// unchanged.
std::string GameSceneManager::RootNameOf(const std::string& sceneName) {
    if (sceneName == "00_BlankLoader") return "BlankLoader";
    if (sceneName == "01_MainCore") return "MainCore";
    if (sceneName == "02_DataLoader") return "DataLoader";
    if (sceneName == "03_StartMenu") return "StartMenu";
    if (sceneName == "04_MainMenu") return "MainMenu";
    return sceneName;
}

// Tells the scenes apart by whether RootNameOf changed the name. Adding a mapping there therefore
// also stops that scene from closing all screens after its load.
bool GameSceneManager::IsBootOrLobbyScene(const std::string& sceneName) { return RootNameOf(sceneName) != sceneName; }

void GameSceneManager::LoadScene(const std::string& sceneName) {
    GameUtils::Log("LoadScene / " + sceneName);
    StartLoad(sceneName, engine::LoadMode::Single);
}

void GameSceneManager::LoadSceneAdditive(const std::string& sceneName) {
    GameUtils::Log("LoadScene / " + sceneName);
    StartLoad(sceneName, engine::LoadMode::Additive);
}

void GameSceneManager::StartLoad(const std::string& sceneName, engine::LoadMode mode) {
    // Set before the overlay is shown, so a request that ends during the load cannot hide it.
    isLoadScene = true;
    SetLoadingView(true);
    StartRoutine(AsynchronousLoad(sceneName, mode));
}

// The name is taken by value because the routine runs on after the caller's string may be gone.
engine::Routine GameSceneManager::AsynchronousLoad(std::string sceneName, engine::LoadMode mode) {
    co_await engine::NextFrame();
    auto op = engine::SceneManager::LoadScene(sceneName, mode);
    GameUtils::Log("AsynchronousLoad : " + sceneName);
    while (op && !op->IsDone()) co_await engine::NextFrame();

    const std::string rootName = RootNameOf(sceneName);
    if (!IsBootOrLobbyScene(sceneName)) {
        // Missions and the match close every screen after whatever the caller asked for.
        auto before = std::move(LoadSceneCompleteCallBack);
        // Wraps the caller's action instead of replacing it: the caller's part runs first, then
        // HideAll, which also closes screens that part opened.
        LoadSceneCompleteCallBack = [before = std::move(before)] {
            if (before) before();
            MainCore* core = MainCore::Instance();
            if (core && core->uiPopUpManager) core->uiPopUpManager->HideAll();
        };
    }

    // The root is found by name, and each managed start runs only if its component is on it.
    // Without a root this step is logged and skipped, but the completion action still runs.
    if (engine::GameObject* root = engine::GameObject::Find(rootName)) {
        if (auto* loader = root->GetComponent<DataLoader>()) loader->ManagedStart();
        if (auto* title = root->GetComponent<StartMenu>()) title->ManagedStart();
        if (auto* lobby = root->GetComponent<MainMenu>()) {
            lobby->ManagedStart();
            if (isGamePlayToMainMenu) {
                // Cleared even when the menu is not shown, so it affects one lobby load only.
                isGamePlayToMainMenu = false;
                MainCore* core = MainCore::Instance();
                if (IsPastFirstRunPhase() && core && core->uiPopUpManager) core->uiPopUpManager->Show("UI_PlayMenu");
            }
        }
    } else {
        GameUtils::Log("AsynchronousLoad : no root object " + rootName);
    }

    if (LoadSceneCompleteCallBack) {
        // Taken out first: an action stored while it runs is dropped with it.
        auto callback = std::move(LoadSceneCompleteCallBack);
        // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
        LoadSceneCompleteCallBack = nullptr;
        callback();
        LoadSceneCompleteCallBack = nullptr;
    }
    // Must come before the hide below, which SetLoadingView would otherwise ignore. With a request
    // still running the overlay is left up.
    isLoadScene = false;
    if (!RequestInFlight()) SetLoadingView(false);
}

bool GameSceneManager::IsPastFirstRunPhase() const {
    MainCore* core = MainCore::Instance();
    // Without a core or tutorial manager the answer is false, so the play menu is not opened.
    return core && core->tutorialManager && !core->tutorialManager->IsFirstRunPhase();
}

void GameSceneManager::SetLoadingView(bool isView) {
    GameUtils::Log(std::string("SetLoadingView = ") + (isView ? "True" : "False"));
    if (isLoadScene && !isView) return;

    // A show cancels a pending hide: a hide at 0 s followed by a show at 0.05 s leaves the overlay
    // up without a flicker.
    LoadingHideTimer.Dispose();
    if (isView) {
        if (NetworkLoadingUI* overlay = Overlay()) overlay->Show_FullLoaindg();
    } else {
        LoadingHideTimer = engine::Timers::After(0.1, [] {
            if (NetworkLoadingUI* overlay = Overlay()) overlay->Hide();
        });
    }

    // Either call cancels the running limit and a show starts it anew, so a second show 50 s after
    // the first moves the forced hide to 110 s.
    LoadingForceHideTimer.Dispose();
    if (isView) {
        // Whatever happens to a load or a request, the overlay never stays longer than this.
        LoadingForceHideTimer = engine::Timers::After(60.0, [] {
            if (NetworkLoadingUI* overlay = Overlay()) overlay->Hide();
        });
    }
}

void GameSceneManager::LoadScene_GamePlayToMainMenu() { LeaveGamePlay(nullptr); }

void GameSceneManager::LoadScene_GamePlayToMainMenu(std::function<void()> onComplete) {
    LeaveGamePlay(std::move(onComplete));
}

void GameSceneManager::LeaveGamePlay(std::function<void()> onComplete) {
    // Restores normal speed so that a time scale changed during play does not carry over into the
    // lobby.
    engine::Time::SetTimeScale(1.0f);
    isGamePlayToMainMenu = true;
    MainCore* core = MainCore::Instance();
    // A failure in the ad code is reported and swallowed here, so it cannot keep the player from
    // reaching the menu.
    try {
        if (core && core->adsMediation) core->adsMediation->Ads_Interstitial = true;
        if (core && core->admobManager) core->admobManager->ShowInterstitial();
    } catch (const std::exception& e) {
        VelkErrorManager::SendLog(VelkErrorManager::ErrorTitle::AdmobManager, e.what());
    } catch (...) {
        VelkErrorManager::SendLog(VelkErrorManager::ErrorTitle::AdmobManager, "unknown failure");
    }
    if (core && core->gameSoundManager) {
        core->gameSoundManager->AllStop_AMB();
        core->gameSoundManager->Play_BGM_Lobby();
    }
    // Replaces any action stored earlier. The ad callback runs before the caller's action, which
    // may be empty.
    LoadSceneCompleteCallBack = [onComplete = std::move(onComplete)] {
        MainCore* c = MainCore::Instance();
        if (c && c->adsMediation) c->adsMediation->CallBack_GamePlayToMainMenu();
        if (onComplete) onComplete();
    };
    LoadScene("04_MainMenu");
    // Asked for once the load has been started, without waiting for it to finish.
    if (core && core->userSecureDataManager) core->userSecureDataManager->CommitToServer();
}

void GameSceneManager::OnDestroy() {
    LoadingHideTimer.Dispose();
    LoadingForceHideTimer.Dispose();
}
