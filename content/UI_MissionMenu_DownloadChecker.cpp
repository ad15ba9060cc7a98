/*
 * Passes a chapter number on to the bundle manager to start that chapter's download, and does no
 * more than log when the core object or the manager is absent.
 */
#include "content/UI_MissionMenu_DownloadChecker.h"

#include "content/GameAssetBundleManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "engine/object/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(UI_MissionMenu_DownloadChecker)

void UI_MissionMenu_DownloadChecker::CheckDownload(int32_t chapter) {
    GameUtils::Log("UI_MissionMenu_DownloadChecker / CheckDownload () : " + std::to_string(chapter));
    if (MainCore* core = MainCore::Instance(); core && core->gameAssetBundleManager) {
        core->gameAssetBundleManager->DownloadStart_Chapter(chapter);
    }
}
