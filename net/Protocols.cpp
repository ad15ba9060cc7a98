#include "net/Protocols.h"

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "engine/time/LaunchSeed.h"
#include "net/InstantDeviceID.h"
#include "net/NetworkDataQueue.h"
#include "net/NetworkManager.h"
#include "net/SessionManager.h"
#include "net/TarnwickIOSManager.h"

namespace protocol_detail {

Head CurrentHead() {
    Head h;
    MainCore* core = MainCore::Instance();
    InstantDeviceID* id = core ? core->instantDeviceID : nullptr;
    SessionManager* session = core ? core->sessionManager : nullptr;
    h.platform = engine::Application::Platform();
    if (id) {
        h.userID = id->GetUniqueID();
        h.instantID = id->GetDeviceID();
    }
    if (h.platform == "IPhonePlayer") h.realDeviceID = TarnwickIOSManager::IOS_GetUUID();
    else if (id) h.realDeviceID = id->GetRealDeviceID();
    h.socialType = session ? session->GetSessionType() : "Guest";
    h.socialID = session ? session->GetSessionID() : "";
    if (core && core->staticSet) {
        h.appID = core->staticSet->AppID;
        h.appVersion = core->staticSet->AppVersionCode;
    }
    return h;
}

void Send(const char* protocolName, DefineType::Protocol type, const std::string& recordJson, Writer writer,
          bool overlay) {
    Protocol_Request_Root root;
    root.ProtocolType = static_cast<int32_t>(type);
    root.JSONProtocol = recordJson;
    NetworkData data;
    data.ProtocolName = protocolName;
    data.JSONString = writer == Writer::Fields ? engine::json::WriteFields(root) : engine::json::Write(root);
    MainCore* core = MainCore::Instance();
    NetworkManager* pump = core ? core->networkManager : nullptr;
    if (!pump) {
        engine::Log::Error(std::string("Protocol: no request pump for ") + protocolName);
        return;
    }
    pump->IsSendProtocol = true;
    pump->IsViewLoading = overlay;
    pump->Request(std::move(data));
}

}  // namespace protocol_detail

using protocol_detail::FillHead;
using protocol_detail::Send;
using W = protocol_detail::Writer;
using P = DefineType::Protocol;

void Protocol_ServerCheck::Request(ProtocolCallback callback) {
    Callback = std::move(callback);
    REQ_ServerCheck r;
    FillHead(r);
    Send("Protocol_ServerCheck", P::ServerCheck_v5, engine::json::WriteFields(r), W::Fields, true);
}

void Protocol_CreateOrLogin::Request(ProtocolCallback callback) {
    Callback = std::move(callback);
    const protocol_detail::Head h = protocol_detail::CurrentHead();
    REQ_CreateOrLogin r;
    protocol_detail::FillAccount(r, h);
    Send("Protocol_CreateOrLogin", P::CreateOrLogin_v5, engine::json::WriteFields(r), W::Fields, true);
}

void Protocol_GetServerBalanceData::Request(ProtocolCallback callback,
                                            const std::vector<std::string>& serverBalanceKeyList) {
    Callback = std::move(callback);
    REQ_GetServerBalanceData r;
    FillHead(r);
    r.serverBalanceKeyList = serverBalanceKeyList;
    Send("Protocol_GetServerBalanceData", P::GetServerBalanceData_v5, engine::json::Write(r), W::General, true);
}

void Protocol_DownloadUserData::Request(ProtocolCallback callback, int32_t userID) {
    Callback = std::move(callback);
    REQ_DownloadUserData r;
    FillHead(r);
    r.requestUserID = userID;
    Send("Protocol_DownloadUserData", P::DownloadUserData_v5, engine::json::Write(r), W::General, true);
}

void Protocol_UserData::Request(ProtocolCallback callback, const std::vector<REQ_UserData_Control>& controlDataList) {
    Callback = std::move(callback);
    REQ_UserData r;
    FillHead(r);
    r.controlDataList = controlDataList;
    Send("Protocol_UserData", P::UserData_v5, engine::json::Write(r), W::General, true);
}

void Protocol_GameRank::Request(ProtocolCallback callback, REQ_GameRank_CallType_v5 callType, const std::string& json) {
    Callback = std::move(callback);
    REQ_GameRank r;
    FillHead(r);
    r.callType = callType;
    r.json = json;
    Send("Protocol_GameRank", P::GameRank_v5, engine::json::Write(r), W::General, true);
}

void Protocol_GameRank::Request() {
    Callback = [](DefineType::ResponseCode, const std::string&) {};
    REQ_GameRank r;
    FillHead(r);
    MainCore* core = MainCore::Instance();
    engine::Random fallback(engine::LaunchSeed(0xFA11BAC8ull));
    engine::Random& random = core && core->staticSet ? core->staticSet->GetRandom() : fallback;
    r.userID = 90000000 + random.Range(0, 10000000);
    const int score = random.Range(0, 20000);
    r.callType = REQ_GameRank_CallType_v5::Register_GameScore;
    r.json = engine::json::Write(std::vector<std::string>{"Orvane_PVP_Tier_0_Rank", std::to_string(score), "",
                                                          "User_" + std::to_string(r.userID)});
    GameUtils::Log("Regist " + std::to_string(r.userID) + ": " + std::to_string(score));
    Send("Protocol_GameRank", P::GameRank_v5, engine::json::Write(r), W::General, true);
}

void Protocol_ServerTime::Request(ProtocolCallback callback) {
    Callback = std::move(callback);
    // No head: only the reply envelope's clock matters.
    Send("Protocol_ServerTime", P::ServerTime_v5, "{}", W::Fields, true);
}

void Protocol_Post::Request(ProtocolCallback callback, PostType postType, const std::optional<std::string>&) {
    Callback = std::move(callback);
    REQ_Post r;
    FillHead(r);
    r.postType = postType;
    Send("Protocol_Post", P::Post_v5, engine::json::Write(r), W::General, true);
}

void Protocol_RegistNickName::Request(ProtocolCallback callback, const std::string& nickName) {
    Callback = std::move(callback);
    MainCore* core = MainCore::Instance();
    NetworkManager* pump = core ? core->networkManager : nullptr;
    // A nickname request already waiting goes out instead, and its reply reaches this callback.
    if (pump && core->networkDataQueue && core->networkDataQueue->Exsist("Protocol_RegistNickName")) {
        // Marked as sending, with its overlay, as every request is before it goes out.
        pump->IsSendProtocol = true;
        pump->IsViewLoading = true;
        pump->Start_HTTPRequest();
        return;
    }
    const protocol_detail::Head h = protocol_detail::CurrentHead();
    REQ_RegistNickName r;
    r.AppID = h.appID;
    r.DeviceID = h.instantID;
    r.Platform = h.platform;
    r.UniqueID = h.userID;
    r.NickName = nickName;
    Send("Protocol_RegistNickName", P::RegistNickName_v2, engine::json::WriteFields(r), W::Fields, true);
}

void Protocol_Crosspromotion::Request(ProtocolCallback callback) {
    Callback = std::move(callback);
    REQ_Crosspromotion r;
    FillHead(r);
    Send("Protocol_Crosspromotion", P::Crosspromotion_v5, engine::json::WriteFields(r), W::Fields, false);
}

void Protocol_SimpleLog::Request(ProtocolCallback callback, const std::string& key, int32_t count) {
    Callback = std::move(callback);
    REQ_SimpleLog r;
    FillHead(r);
    r.logKey = key;
    r.logCount = count;
    Send("Protocol_SimpleLog", P::SimpleLog_v5, engine::json::WriteFields(r), W::Fields, false);
}
