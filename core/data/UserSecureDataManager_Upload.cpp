// The upload of changed progress keys and the handling of its reply.
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/CoreServices.h"
#include "core/data/GameDataManager.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/data/Json.h"
#include "engine/log/Log.h"
#include "net/InstantDeviceID.h"
#include "net/Protocols.h"  // Protocol_UserData
#include "net/ProtocolRecords.h"

// Sends one item per changed key in a single request: the current value as an update, or a delete
// when GetData has nothing for the key. With keys A and B changed and only A still stored, the
// request carries an Update for A and a Delete for B. An empty list sends nothing.
void UserSecureDataManager::CommitToServer() {
    if (!updateKeyList) Init();
    GameUtils::Log("CommitToServer () = " + std::to_string(updateKeyList->size()));
    if (updateKeyList->empty()) return;

    MainCore* core = MainCore::Instance();
    InstantDeviceID* device = core ? core->instantDeviceID : GetComponent<InstantDeviceID>();
    // Without a device component the items carry user id 0.
    const int32_t userID = device ? device->GetUniqueID() : 0;

    std::vector<REQ_UserData_Control> items;
    items.reserve(updateKeyList->size());
    for (const auto& key : *updateKeyList) {
        REQ_UserData_Control item;
        item.userDataCategory = key;
        item.userID = userID;
        if (auto value = GetData(key)) {
            item.userDataControlType = DefineType::UserDataControlType::Update;
            item.userData = *value;
        } else {
            item.userDataControlType = DefineType::UserDataControlType::Delete;
        }
        items.push_back(std::move(item));
    }
    // The reply goes through a handle that is asked again on arrival, so a reply that finds the
    // store gone is dropped.
    engine::Ref<UserSecureDataManager> self(this);
    Protocol_UserData::Request(
        [self](DefineType::ResponseCode rCode, const std::string& rDataStr) {
            if (UserSecureDataManager* store = self.Get()) store->OnUserDataReply(rCode, rDataStr);
        },
        items);
    // Comes after the loop, which reads the keys from this same list.
    ClearUpdateKeyList();
}

// The response code alone decides what follows: a body that does not read is logged and changes
// nothing else. SessionFail shows its notice and returns before the commits.
void UserSecureDataManager::OnUserDataReply(DefineType::ResponseCode rCode, const std::string& rDataStr) {
    if (!rDataStr.empty()) {
        RES_UserData reply;
        std::string error;
        if (!engine::json::Read(rDataStr, reply, &error))
            engine::Log::Warn("UserSecureDataManager: the upload reply does not read: " + error);
    }
    MainCore* core = MainCore::Instance();
    if (rCode == DefineType::ResponseCode::SessionFail) {
        if (core && core->uiPopUpManager) core->uiPopUpManager->Show("UI_PopUp_OverlapLogin");
        return;
    }
    if (rCode != DefineType::ResponseCode::Success) return;
    Commit();
    if (GameDataManager* settings = coreservices::DeviceSettings(this)) settings->Commit();
    // The component lookup is used only when there is no core object; a null member on an existing
    // core just skips that commit.
    auto* balance = core ? core->balanceDataManager_v2 : GetComponent<BalanceDataManager_v2>();
    if (balance) balance->Commit();
    auto* localization = core ? core->localizationDataManager_v2 : GetComponent<LocalizationDataManager_v2>();
    if (localization) localization->Commit();
}
