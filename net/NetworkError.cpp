#include "net/NetworkError.h"

#include "content/AssetBundleDownloadingUI.h"
#include "content/GameAssetBundleManager.h"
#include "core/GameSceneManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/log/EventLog.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "net/IRVManager.h"
#include "net/NetworkManager.h"

ENGINE_REGISTER_COMPONENT(NetworkError)

void NetworkError::Describe(engine::FieldSet<NetworkError>& f) {
    f.Field("view", &NetworkError::view)
        .Field("retryButton", &NetworkError::retryButton)
        .Field("closeButton", &NetworkError::closeButton);
}

void NetworkError::Awake() {
    shown_ = false;
    if (engine::GameObject* go = view.Get()) go->SetActive(false);
    // The core object lives as long as the process, and so do its buttons: the handles may be dropped.
    engine::Ref<NetworkError> self(this);
    if (engine::Button* b = retryButton.Get()) b->onClick.AddListener([self] { if (self) self->Click_Retry(); });
    if (engine::Button* b = closeButton.Get()) b->onClick.AddListener([self] { if (self) self->Click_Close(); });
}

namespace {
UIPopUpManager* Registry() {
    MainCore* core = MainCore::Instance();
    return core ? core->uiPopUpManager : nullptr;
}
}  // namespace

void NetworkError::Show() {
    engine::GameObject* go = view.Get();
    if (go) {
        go->SetActive(true);
        // Above everything else on the core canvas, the overlays included: the player must reach its buttons.
        go->GetTransform().SetAsLastSibling();
    }
    if (shown_) return;
    shown_ = true;
    UIPopUpManager* registry = Registry();
    if (go && registry) registry->ShowInPlace(kScreenName, go);
    else engine::EventLog::Emit("screen_shown", {{"name", kScreenName}}, "screen shown: NetworkError");
}

void NetworkError::Hide() {
    engine::GameObject* go = view.Get();
    if (go) go->SetActive(false);
    if (!shown_) return;
    shown_ = false;
    UIPopUpManager* registry = Registry();
    if (go && registry) registry->HideInPlace(kScreenName);
    else engine::EventLog::Emit("screen_hidden", {{"name", kScreenName}}, "screen hidden: NetworkError");
}

namespace {
// While the start-up download runs, the data loader starts over instead of sending.
bool RestartDownloadIfBusy(MainCore* core) {
    if (!core || !core->gameAssetBundleManager || !core->gameAssetBundleManager->isDownloading) return false;
    if (core->assetBundleDownloadingUI) core->assetBundleDownloadingUI->Hide();
    if (core->gameSceneManager) core->gameSceneManager->LoadScene("02_DataLoader");
    return true;
}
GameAssetBundleManager* Content(MainCore* core) { return core ? core->gameAssetBundleManager : nullptr; }
}  // namespace

void NetworkError::Click_Retry() {
    GameUtils::Log("Click_Retry()");
    MainCore* core = MainCore::Instance();
    if (core && core->iRVManager && !core->iRVManager->IsConnected()) return;
    Hide();
    // Content that failed on a screen is fetched again there; the screen stays as it was.
    if (GameAssetBundleManager* content = Content(core); content && content->RetryFailedDownload()) return;
    if (RestartDownloadIfBusy(core)) return;
    if (!core || !core->networkManager) return;
    if (retryAction_) {
        auto action = std::move(retryAction_);
        retryAction_ = nullptr;
        action();
    }
    core->networkManager->Start_HTTPRequest();
}

void NetworkError::Click_Close() {
    GameUtils::Log("Click_Close()");
    MainCore* core = MainCore::Instance();
    if (core && core->iRVManager && !core->iRVManager->IsConnected()) return;
    // The offered request belongs to this dialog: a later dialog's Retry must not send it.
    retryAction_ = nullptr;
    Hide();
    if (GameAssetBundleManager* content = Content(core); content && content->DropFailedDownload()) return;
    RestartDownloadIfBusy(core);
}
