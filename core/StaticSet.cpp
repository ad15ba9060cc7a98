/*
 * Sets the build values, the clock pair and the live option copies at start-up, reading the other
 * services through MainCore.
 */
#include "core/StaticSet.h"

#include "core/data/GameDataManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "engine/config/Settings.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/time/Clock.h"
#include "engine/time/LaunchSeed.h"
#include "net/AppSwitch.h"

ENGINE_REGISTER_COMPONENT(StaticSet)

bool StaticSet::IsLog = false;

namespace {
const char* const kPlaceholderStore = "https://store.example.invalid/kestrane";
}

StaticSet::StaticSet()
    : IsSendJandiAppEvent(engine::Settings::GetBool("analytics.teamChatCopy", false)),
      OpenURLStore(kPlaceholderStore),
      random_(engine::LaunchSeed(0xC0DE5EEDull)) {}

void StaticSet::SetDatas() {
    GameUtils::Log("StaticSet / SetDatas ()");
    // Both clocks start from the device's UTC time, so the offset between them begins at
    // practically zero.
    ClientDateTime = engine::Clock::UtcNow();
    ServerDateTime = engine::Clock::UtcNow();

    MainCore* core = MainCore::Instance();
    const int appId = core && core->appSwitch ? core->appSwitch->AppID : 0;
    // With another id, or without an AppSwitch, the defaults stay: version 0.0.1, code 1 and the
    // placeholder store address.
    if (appId == 53) {
        AppVersion = "0.5.3";
        AppVersionCode = 530;
        AppID = appId;
        OpenURLStore = engine::Settings::Get("core.storeUrl", "https://store.example.invalid/kestrane/app");
    }
    // Without the settings store the option members keep their current values.
    if (core && core->gameDataManager) {
        GameDataManager& store = *core->gameDataManager;
        IsMusic = store.GetIsMusic();
        IsSoundEffect = store.GetIsSoundEffect();
        GraphicLevel = store.GetGraphicLevel();
        IsYAxisInvert = store.GetIsYAxisInvert();
        AimMoveType = store.GetAimMoveType();
    }
}
