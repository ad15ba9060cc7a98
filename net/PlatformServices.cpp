#include "net/PlatformServices.h"

#include "engine/object/ComponentRegistry.h"
#include "net/TarnwickIOSManager.h"

ENGINE_REGISTER_COMPONENT(AchievementManager)
ENGINE_REGISTER_COMPONENT(GoogleAchievement)
ENGINE_REGISTER_COMPONENT(FacebookManager)
ENGINE_REGISTER_COMPONENT(GooglePlayManager)
ENGINE_REGISTER_COMPONENT(GameCenterManager)
ENGINE_REGISTER_COMPONENT(LocalNotificationManager)
ENGINE_REGISTER_COMPONENT(ApplicationLifecycletManager)
ENGINE_REGISTER_COMPONENT(TarnwickIOSManager)

void AchievementManager::Init() {
    // Unlocking waits for the platform game services; until then a clear reports to nobody.
    if (!KillAchievementAction) KillAchievementAction = [](GameDefine::KillType, int) {};
    if (!ChapterAchievementAction) ChapterAchievementAction = [](int) {};
}
