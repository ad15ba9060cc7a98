#include "net/NetworkError.h"

#include "content/AssetBundleDownloadingUI.h"
#include "content/GameAssetBundleManager.h"
#include "core/GameSceneManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "engine/log/EventLog.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "net/IRVManager.h"
#include "net/NetworkManager.h"

ENGINE_REGISTER_COMPONENT(NetworkError)

void NetworkError::Describe(engine::FieldSet<NetworkError>& f) { f.Field("view", &NetworkError::view); }

void NetworkError::Awake() {
    shown_ = false;
    if (engine::GameObject* go = view.Get()) go->SetActive(false);
}

void NetworkError::Show() {
    if (engine::GameObject* go = view.Get()) go->SetActive(true);
    if (shown_) return;
    shown_ = true;
    engine::EventLog::Emit("screen_shown", {{"name", kScreenName}}, std::string("screen shown: ") + kScreenName);
}

void NetworkError::Hide() {
    if (engine::GameObject* go = view.Get()) go->SetActive(false);
    if (!shown_) return;
    shown_ = false;
    engine::EventLog::Emit("screen_hidden", {{"name", kScreenName}}, std::string("screen hidden: ") + kScreenName);
}

namespace {
// While content downloads, the data loader starts over instead of sending.
bool RestartDownloadIfBusy(MainCore* core) {
    if (!core || !core->gameAssetBundleManager || !core->gameAssetBundleManager->isDownloading) return false;
    if (core->assetBundleDownloadingUI) core->assetBundleDownloadingUI->Hide();
    if (core->gameSceneManager) core->gameSceneManager->LoadScene("02_DataLoader");
    return true;
}
}  // namespace

void NetworkError::Click_Retry() {
    GameUtils::Log("Click_Retry()");
    MainCore* core = MainCore::Instance();
    if (core && core->iRVManager && !core->iRVManager->IsConnected()) return;
    if (!RestartDownloadIfBusy(core) && core && core->networkManager) {
        Hide();
        if (retryAction_) {
            auto action = std::move(retryAction_);
            retryAction_ = nullptr;
            action();
        }
        core->networkManager->Start_HTTPRequest();
        return;
    }
    Hide();
}

void NetworkError::Click_Close() {
    GameUtils::Log("Click_Close()");
    MainCore* core = MainCore::Instance();
    if (core && core->iRVManager && !core->iRVManager->IsConnected()) return;
    // The offered request belongs to this dialog: a later dialog's Retry must not send it.
    retryAction_ = nullptr;
    RestartDownloadIfBusy(core);
    Hide();
}
