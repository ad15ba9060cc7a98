#pragma once
// The "MainCore" object with the network services only, added in the order the game adds them, for the
// pump's benchmarks; the caller steps the first frame. Tests load the shipped "01_MainCore" instead, so
// they meet the reporter and the dialog as they ship (this object's dialog has no view).
#include "core/GameSceneManager.h"
#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "core/data/GameDataManager.h"
#include "engine/http/HttpClient.h"
#include "engine/object/GameObject.h"
#include "net/AppEventManager.h"
#include "net/AppSwitch.h"
#include "net/IRVManager.h"
#include "net/InstantDeviceID.h"
#include "net/NetworkDataQueue.h"
#include "net/NetworkError.h"
#include "net/NetworkLoadingUI.h"
#include "net/NetworkManager.h"
#include "net/SessionManager.h"
#include "net/VelkErrorManager.h"

namespace testsupport {

// `client` carries the pump's requests and must outlive the object.
inline engine::GameObject* CreateNetCore(engine::HttpClient* client) {
    engine::GameObject* core = engine::GameObject::Create("MainCore");
    core->AddComponent<AppSwitch>();
    core->AddComponent<StaticSet>();
    core->AddComponent<GameDataManager>();
    core->AddComponent<GameSceneManager>();
    core->AddComponent<NetworkDataQueue>();
    core->AddComponent<NetworkManager>()->SetHttpClient(client);
    core->AddComponent<NetworkError>();
    core->AddComponent<NetworkLoadingUI>();
    core->AddComponent<IRVManager>();
    core->AddComponent<InstantDeviceID>();
    core->AddComponent<SessionManager>();
    core->AddComponent<VelkErrorManager>();
    core->AddComponent<AppEventManager>();
    core->AddComponent<MainCore>();
    return core;
}

}  // namespace testsupport
