#pragma once
// The scene switcher: every scene change goes through it, behind the wait overlay; it runs the new
// scene root's managed start and a one-shot completion action, and owns the overlay's show and hide
// for the request pump.
#include <functional>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/SceneManager.h"
#include "engine/time/Disposable.h"
#include "engine/time/Routine.h"

class GameSceneManager : public engine::Component {
public:
    // Run once after the next scene load has completed, then cleared.
    std::function<void()> LoadSceneCompleteCallBack;
    engine::Disposable LoadingHideTimer;
    engine::Disposable LoadingForceHideTimer;
    bool isGamePlayToMainMenu = false;
    bool isLoadScene = false;

    void LoadScene(const std::string& sceneName);
    void LoadSceneAdditive(const std::string& sceneName);
    void SetLoadingView(bool isView);
    void setIsGamePlayToMainMenu(bool setBool) { isGamePlayToMainMenu = setBool; }
    void LoadScene_GamePlayToMainMenu();
    void LoadScene_GamePlayToMainMenu(std::function<void()> onComplete);
    void Show_LongLoadingView() {}
    void Hide_LongLoadingView() {}

    // The root object name of a scene: the five boot and lobby scenes have their own, every other
    // scene's root carries the scene's name.
    static std::string RootNameOf(const std::string& sceneName);
    static bool IsBootOrLobbyScene(const std::string& sceneName);

    void OnDestroy() override;

private:
    void StartLoad(const std::string& sceneName, engine::LoadMode mode);
    engine::Routine AsynchronousLoad(std::string sceneName, engine::LoadMode mode);
    void LeaveGamePlay(std::function<void()> completion);
    bool IsPastFirstRunPhase() const;
};
