#include "net/StartMenu.h"

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "engine/log/EventLog.h"
#include "engine/object/ComponentRegistry.h"
#include "net/AppEventManager.h"

ENGINE_REGISTER_COMPONENT(StartMenu)

void StartMenu::ManagedStart() {
    GameUtils::Log("StartMenu / ManagedStart ()");
    engine::EventLog::Emit("managed_start", {{"root", "StartMenu"}}, "title scene started");
    MainCore* core = MainCore::Instance();
    if (core && core->appEventManager)
        core->appEventManager->LogEvent_FIRST_TIME_FLOW(AppEventManager::FirstTimeFlowType::StartMenu);
}
