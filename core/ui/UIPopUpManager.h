#pragma once
// The screen registry: every menu and dialog is a screen with a unique name, shown, fetched and hidden
// by that name. Open screens sit under the core's UI canvas, the last one shown on top.
#include <map>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace engine {
class Button;
template <class T>
class FieldSet;
}

class BackKeyManager;
class PopUpPools;

class UIPopUpManager : public engine::Component {
public:
    ~UIPopUpManager() override;
    static void Describe(engine::FieldSet<UIPopUpManager>& f);

    void Awake() override;

    // Opens the screen, or moves an open one to the top again: its shown event runs again and the back
    // key gets another entry for it. A name without a template opens nothing.
    void Show(const std::string& popUpName);
    engine::Transform* ShowAndReturn(const std::string& popUpName);
    template <class T>
    T* ShowAndGet(const std::string& popUpName) {
        Show(popUpName);
        return Get<T>(popUpName);
    }
    // The component T of the open screen `key`; null when it is not open or has none.
    template <class T>
    T* Get(const std::string& key) const {
        engine::GameObject* go = OpenScreen(key);
        return go ? go->GetComponent<T>() : nullptr;
    }

    // A screen its scene placed (the mission's screens): listed as open and announced where it stands,
    // without the cache, the canvas or the back key. HideInPlace unlists it again.
    void ShowInPlace(const std::string& popUpName, engine::GameObject* go);
    void HideInPlace(const std::string& popUpName);

    // Closes the top screen; does nothing while a busy overlay is visible.
    void Hide();
    // Closes the named screen (whatever the overlays).
    void Hide(const std::string& popUpName);
    // Put every open pooled screen (but the named one) back in the cache without hidden events; the
    // back key drops their entries when it next meets them.
    void HideOthers(const std::string& name);
    void HideAll();
    // Forgets the screen and destroys its instance; the next show makes it anew.
    void Dispose(const std::string& name);
    bool CheckIsView(const std::string& name) const;
    bool CheckHideOthers(const std::string& name) const;

    // The download and wait overlays register their objects here (or are listed in the core scene);
    // while one of them is active, closing the top screen and the back key do nothing.
    void AddBusyOverlay(engine::GameObject* overlay);
    bool IsBusyOverlayVisible() const;

    // Names of the open screens, the top one first.
    std::vector<std::string> ShownScreens() const;
    // What a player sees of the open screens, top first: "UI_X: button UI_X/Button_Exit \"Quit\"".
    std::vector<std::string> DescribeShown() const;
    // A button a player could see on an open screen, by object name or path below the screen.
    engine::Button* FindButton(const std::string& screenName, const std::string& buttonNameOrPath) const;
    // The open screen's object, or null.
    engine::GameObject* OpenScreen(const std::string& name) const;

    // A label passed with every back-key entry; only logged.
    std::string location;
    // Layer every shown screen is put on, with all its descendants.
    std::string layerName = "UI";
    // The open screens by name.
    std::map<std::string, engine::Ref<engine::GameObject>> popUpBufferList;
    // Open screens are placed under it; its last child stays above every screen.
    engine::Ref<engine::Transform> Main_UI_Canvas;
    engine::Ref<PopUpPools> poolManager;
    std::vector<engine::Ref<engine::GameObject>> busyOverlays;

private:
    BackKeyManager* BackKey() const;
    bool IsPooled(engine::GameObject* go) const;
    void Close(const std::string& name, engine::GameObject* go, bool raiseHidden);
};
