/*
 * Keeps the current lobby root reachable through a weak reference and starts the lobby. Awake
 * caches the root, OnDestroy clears it, and ManagedStart shows the menu, initialises the mission
 * selection and logs the event.
 */
#include "core/MainMenu.h"

#include "armory/Weapon3DManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/ui/UIPopUpManager.h"
#include "mission/MissionLoadManager.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "net/AppEventManager.h"

ENGINE_REGISTER_COMPONENT(MainMenu)

namespace {
engine::Ref<MainMenu> g_lobby;
}

void MainMenu::Describe(engine::FieldSet<MainMenu>& f) {
    f.Field("UI", &MainMenu::UI);
    // ManagedStart shows the menu through the core's popup manager, not through this optional
    // field.
    f.Field("uiPopUpManager", &MainMenu::uiPopUpManager, engine::kOptional);
    f.Field("weapon3DManager", &MainMenu::weapon3DManager);
    f.Field("missionLoadManager", &MainMenu::missionLoadManager);
    f.Field("missionNeedPowerCheckManager", &MainMenu::missionNeedPowerCheckManager);
}

MainMenu* MainMenu::Instance() { return g_lobby.Get(); }

void MainMenu::Awake() {
    // A cached lobby that is already being destroyed does not count, so its successor can take
    // over before it is gone.
    if (g_lobby && !g_lobby->IsDestroying()) return;
    // The lobby that is being replaced may still be found by name until the end of its frame.
    engine::GameObject* go = GetGameObject()->Name() == "MainMenu" ? GetGameObject() : engine::GameObject::Find("MainMenu");
    MainMenu* root = go ? go->GetComponent<MainMenu>() : nullptr;
    if (!root) {
        GameUtils::Log("MainMenu Instance Null");
        return;
    }
    g_lobby = root;
}

void MainMenu::OnDestroy() {
    // A new lobby may already be cached when the old one is destroyed; the comparison keeps it.
    if (g_lobby.Get() == this) g_lobby.Reset();
}

void MainMenu::ManagedStart() {
    MainCore* core = MainCore::Instance();
    if (core && core->uiPopUpManager) core->uiPopUpManager->Show("UI_MainMenu");
    if (MissionLoadManager* selection = missionLoadManager.Get()) selection->Init();
    if (core && core->appEventManager)
        core->appEventManager->LogEvent_FIRST_TIME_FLOW(AppEventManager::FirstTimeFlowType::MainMenu);
}
