/*
 * Sends queued requests one at a time and hands each reply to its operation. Request stores a
 * record in the queue; Start_HTTPRequest loads the record at the read position into netData and
 * starts the coroutine, which posts it and polls for the end. Response_OK checks the reply, sets
 * the clocks, consumes the record, runs the callback and starts the next send, until the queue
 * yields nothing to send. Failures go to Response_Error, which stops the pump and shows the
 * dialog. isNetwork_ marks an exchange in flight and keeps a second one from starting.
 */
#include "net/NetworkManager.h"

#include <map>

#include <nlohmann/json.hpp>

#include "core/GameSceneManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "engine/config/Settings.h"
#include "engine/http/HttpClient.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/time/Clock.h"
#include "net/InstantDeviceID.h"
#include "net/NetworkDataQueue.h"
#include "net/NetworkError.h"
#include "net/ProtocolUtil.h"
#include "net/OlderProtocols.h"
#include "net/Protocols.h"
#include "net/VelkErrorManager.h"

ENGINE_REGISTER_COMPONENT(NetworkManager)

namespace {
// Why the envelope's clock cannot set the game clock, or "" when it can: the reply must carry its clock as
// a whole number of ticks within the years a server may plausibly report. A missing clock reads as year 1,
// which would age every timer of the player's store by two thousand years.
std::string ClockFault(const std::string& envelope) {
    // With exceptions turned off, malformed text yields a discarded value. That is not an object,
    // so it is reported below as a missing clock.
    const nlohmann::json doc = nlohmann::json::parse(envelope, nullptr, false);
    auto it = doc.is_object() ? doc.find("ServerTime") : doc.end();
    if (!doc.is_object() || it == doc.end()) return "no ServerTime";
    if (!it->is_number_integer()) return "ServerTime is not a whole number";
    static const int64_t earliest = engine::DateTime::FromYMDHMS(2000, 1, 1).Ticks();
    static const int64_t latest = engine::DateTime::FromYMDHMS(2200, 1, 1).Ticks();
    // A number above the signed 64-bit range turns negative here and fails the lower bound. The
    // range includes the first instant of 2000 and excludes the first instant of 2200.
    const int64_t ticks = it->get<int64_t>();
    if (ticks < earliest || ticks >= latest) return "ServerTime " + std::to_string(ticks) + " is not a plausible time";
    return "";
}


const char* CodeName(int code) {
    // The position in the list is the code, so 0 gives "Success" and 7 gives "BanMember". A new
    // name goes at the end, and the bound of 12 below must grow with it.
    static const char* names[] = {"Success",      "Fail", "LoginFail",   "AlreadyUser", "NotFindUser", "OverAddCount",
                                  "Pass",         "BanMember", "NoClanMember", "SessionFail", "AlreadyItem",
                                  "NotFindItem"};
    return code >= 0 && code < 12 ? names[code] : "Unknown";
}

using ResponseFn = void (*)(DefineType::ResponseCode, const std::string&);
// Keyed by the ProtocolName stored in the queue. A record can outlive a restart, so renaming a key
// leaves records already on disk without a handler.
const std::map<std::string, ResponseFn>& Dispatch() {
    static const std::map<std::string, ResponseFn> table = {
        {"Protocol_ServerCheck", &Protocol_ServerCheck::Response},
        {"Protocol_CreateOrLogin", &Protocol_CreateOrLogin::Response},
        {"Protocol_GetServerBalanceData", &Protocol_GetServerBalanceData::Response},
        {"Protocol_DownloadUserData", &Protocol_DownloadUserData::Response},
        {"Protocol_UserData", &Protocol_UserData::Response},
        {"Protocol_GameRank", &Protocol_GameRank::Response},
        {"Protocol_ServerTime", &Protocol_ServerTime::Response},
        {"Protocol_Post", &Protocol_Post::Response},
        {"Protocol_RegistNickName", &Protocol_RegistNickName::Response},
        {"Protocol_Crosspromotion", &Protocol_Crosspromotion::Response},
        {"Protocol_SimpleLog", &Protocol_SimpleLog::Response},
        {"Protocol_Create", &Protocol_Create::Response},
        {"Protocol_Login", &Protocol_Login::Response},
        {"Protocol_UserDatas", &Protocol_UserDatas::Response},
    };
    return table;
}

void ReportPump(const std::string& text, const std::vector<std::string>& hints = {}) {
    VelkErrorManager::SendLog(VelkErrorManager::ErrorTitle::NetworkManager, text, hints);
}

}  // namespace

std::string NetworkManager::ServerURL() { return engine::Settings::Get(kUrlSetting, kShippedUrl); }
std::string NetworkManager::ServerURL_TimeServer() { return engine::Settings::Get(kTimeUrlSetting, kShippedTimeUrl); }

// Prefers the core's queue and falls back to one on the same object. The result is null when
// neither exists, so callers check it.
NetworkDataQueue* NetworkManager::Queue() const {
    MainCore* core = MainCore::Instance();
    if (core && core->networkDataQueue) return core->networkDataQueue;
    return GetGameObject() ? GetGameObject()->GetComponent<NetworkDataQueue>() : nullptr;
}

void NetworkManager::OnDestroy() {
    if (current_) current_->Abort();
}

// The loading view changes only when the flag does; repeating the current value does nothing.
void NetworkManager::SetIsNetwork(bool trigger) {
    if (trigger == isNetwork_) return;
    isNetwork_ = trigger;
    MainCore* core = MainCore::Instance();
    if (core && core->gameSceneManager) core->gameSceneManager->SetLoadingView(trigger);
}

// The record is queued before anything is sent. If an exchange is already running,
// Start_HTTPRequest returns at once and the record is picked up when the pump restarts after a
// reply. With IsSendProtocol false it waits until something else starts the pump.
void NetworkManager::Request(NetworkData data) {
    if (NetworkDataQueue* queue = Queue()) queue->Put(data);
    else engine::Log::Error("NetworkManager / Request / no queue");
    if (IsSendProtocol) Start_HTTPRequest();
}

void NetworkManager::Start_HTTPRequest() {
    std::lock_guard<std::recursive_mutex> lock(SyncObj);
    if (isNetwork_) return;
    NetworkDataQueue* queue = Queue();
    // After a failure netData usually still holds the record, so a retry sends it again without
    // reading the queue.
    if (!netData) {
        if (queue) netData = queue->Get();
        if (!netData) {
            IsSendProtocol = false;
            return;
        }
    }
    const std::string name = netData->ProtocolName.value_or("");
    if (!name.empty()) {
        GameUtils::Log("Start_HTTPRequest / " + name + " / " + netData->JSONString.value_or(""));
        if (IsViewLoading) SetIsNetwork(true);
        // Set directly as well, so that a send with IsViewLoading off still counts as in flight
        // without showing the loading view.
        isNetwork_ = true;
        StartRoutine(Start_HTTPRequest_Coroutine());
        return;
    }
    // An empty name means a consumed slot, which is what Get finds once reading has caught up with
    // writing on a slot used before. Next then leaves the read position where it is, and the pump
    // stops.
    netData.reset();
    SetIsNetwork(false);
    if (queue) queue->Next();
    IsSendProtocol = false;
}

engine::Routine NetworkManager::Start_HTTPRequest_Coroutine() {
    // Start_HTTPRequest checks only the name, so a record with a name but no JSON text gets as far
    // as this.
    if (!netData || !netData->HasBothTexts()) {
        ReportPump("Start_HTTPRequest_Coroutine / netData = null");
        // A record that cannot be sent is a failed exchange, never one left in flight.
        Response_Error("Error");
        co_return;
    }
    // A copy, because Response_OK takes the name by reference and still needs it after clearing
    // netData.
    const std::string name = *netData->ProtocolName;
    const std::string url = name == "Protocol_ServerTime" ? ServerURL_TimeServer() : ServerURL();
    // Enciphered first, because Content-Length must count the bytes actually sent, not those of
    // the plain JSON.
    const std::string body = ProtocolUtil::EncryptString(*netData->JSONString);
    auto request = engine::HttpRequest::Create("POST", url);
    request->AddHeader("Content-Type", "application/json;charset=UTF-8");
    request->AddHeader("Content-Length", std::to_string(body.size()));
    request->SetBody(body);
    request->SetTimeout(double(engine::Settings::GetInt(kTimeoutSetting, 30)));
    // Kept as a member only while the request runs, so that OnDestroy can abort it.
    current_ = request;
    engine::EventLog::EmitDetail("request_sent", {{"protocol", name}}, "request " + name + " sent");
    request->Send(client_);

    while (!request->IsDone()) co_await engine::WaitSeconds(0.1);
    current_.reset();

    const std::string state = engine::ToString(request->State());
    // Finished means only that the exchange completed. An error status or an empty body falls
    // through to the failure path below, like a request that never finished.
    if (request->State() == engine::HttpState::Finished) {
        if (request->IsSuccessStatus() && !request->Text().empty()) {
            Response_OK(name, request->Text());
            co_return;
        }
        if (!request->IsSuccessStatus()) {
            engine::Log::Warn("Request finished Successfully, but the server sent an error. Status Code: " +
                              std::to_string(request->StatusCode()) + "-" + request->StatusMessage() +
                              " Message: " + request->Text());
        }
    }
    engine::EventLog::Emit("request_failed", {{"protocol", name}, {"state", state}},
                           "request " + name + " failed: " + state);
    Response_Error(state);
}

void NetworkManager::Response_OK(const std::string& protocolName, const std::string& rDataStr) {
    std::lock_guard<std::recursive_mutex> lock(SyncObj);
    std::string why;
    auto text = ProtocolUtil::DecryptString(rDataStr, &why);
    Protocol_Response_Root root;
    std::string readError;
    if (text && !engine::json::Read(*text, root, &readError)) why = "reply envelope: " + readError;
    if (text && readError.empty()) {
        // Checked on the raw text, because the parsed root cannot tell a missing ServerTime from
        // its default of 0.
        readError = ClockFault(*text);
        if (!readError.empty()) why = "reply envelope: " + readError;
    }
    if (!text || !readError.empty()) {
        // An unreadable reply is a failed exchange: the request stays for the next attempt.
        engine::Log::Warn("NetworkManager / Response_OK / " + protocolName + " / unreadable reply: " + why);
        engine::EventLog::Emit("request_failed", {{"protocol", protocolName}, {"state", "Finished"}},
                               "request " + protocolName + " failed: unreadable reply");
        Response_Error("Finished");
        return;
    }
    GameUtils::Log("NetworkManager / Response_OK / " + protocolName + " / " + *text);

    MainCore* core = MainCore::Instance();
    if (core && core->staticSet) {
        StaticSet& set = *core->staticSet;
        // Both clocks are set together so that their difference is the offset between device and
        // server. This happens before rCode is examined, so a reply with code Fail updates them
        // too.
        set.ClientDateTime = engine::Clock::UtcNow();
        set.ServerDateTime = engine::DateTime::FromTicks(root.ServerTime);
        GameUtils::Log("ClientDateTime: " + std::to_string(set.ClientDateTime.Ticks()) +
                       ", ServerDateTime: " + std::to_string(set.ServerDateTime.Ticks()) + ", -: " +
                       std::to_string((set.ClientDateTime.Ticks() - set.ServerDateTime.Ticks()) / 10000000));
    }
    engine::EventLog::EmitDetail("reply", {{"protocol", protocolName}, {"rCode", root.rCode}},
                           "reply " + protocolName + ": " + CodeName(root.rCode) + " (" + std::to_string(root.rCode) +
                               ")");

    // Only Fail is treated as a failed exchange. Any other code, LoginFail or BanMember included,
    // consumes the request and reaches the callback, which must look at the code itself.
    if (root.rCode == static_cast<int32_t>(DefineType::ResponseCode::Fail)) {
        // Response_Error must run before netData is cleared, since it puts the record's texts into
        // its report. The queue has not moved unless the failure limit was reached, so the next
        // start reads the same record again.
        Response_Error("ServerCode Fail / Response = " + *text);
        netData.reset();
        return;
    }
    // The request is finished off before its callback runs. A callback may call Request and start
    // the pump again; if the record were still in netData or at the read position, that would send
    // it a second time.
    netData.reset();
    continueErrorCount = 0;
    SetIsNetwork(false);
    if (NetworkDataQueue* queue = Queue()) queue->Next();
    // An exception from a callback is logged and goes no further, so the pump still moves on to
    // the next request.
    try {
        ProtocolSwitch(protocolName, root);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("ProtocolSwitch Error / ") + e.what());
        ReportPump(std::string("ProtocolSwitch Error / ") + e.what());
    } catch (...) {
        engine::Log::Error("ProtocolSwitch Error / unknown failure");
        ReportPump("ProtocolSwitch Error / unknown failure");
    }
    // Does nothing if the callback has already started another exchange.
    Start_HTTPRequest();
}

// Below the limit the record stays both in netData and in its slot, ready for Retry. The count
// rises first, so the tenth failure in a row takes it from 9 to 10, reports the record, drops it
// from the queue and starts again at 0. A reply that gets past the Fail check also resets the
// count.
void NetworkManager::Response_Error(const std::string& state) {
    engine::Log::Warn("NetworkManager / Response_Error");
    ++continueErrorCount;
    if (continueErrorCount >= kMaxContinueErrors) {
        std::vector<std::string> hints{"HTTPRequestStates = " + state,
                                       "ContinueErrorCount = " + std::to_string(continueErrorCount)};
        if (netData && netData->HasBothTexts()) {
            hints.push_back(*netData->ProtocolName);
            hints.push_back(*netData->JSONString);
        }
        ReportPump("Response_Error()", hints);
        continueErrorCount = 0;
        if (NetworkDataQueue* queue = Queue()) queue->Next();
        netData.reset();
    }
    // Nothing is resent from here: the loading view goes away, the dialog appears, and its Retry
    // calls Start_HTTPRequest.
    SetIsNetwork(false);
    MainCore* core = MainCore::Instance();
    if (core && core->networkError) core->networkError->Show();
}

void NetworkManager::ProtocolSwitch(const std::string& protocolName, const Protocol_Response_Root& root) {
    auto it = Dispatch().find(protocolName);
    // The record has already left the queue by now, so a reply without a handler is logged and
    // dropped, not retried.
    if (it == Dispatch().end()) {
        engine::Log::Warn("NetworkManager / ProtocolSwitch / unknown operation " + protocolName);
        return;
    }
    // A reply without JSONProtocol reaches the callback as an empty string, so a callback cannot
    // tell it from an empty payload.
    it->second(static_cast<DefineType::ResponseCode>(root.rCode), root.JSONProtocol.value_or(""));
}

void NetworkManager::TestCall_Register_GameScore() {
    MainCore* core = MainCore::Instance();
    const std::string nick = core && core->instantDeviceID ? core->instantDeviceID->GetNickName() : "Guest";
    // The callback parses the reply into a local that is then thrown away; the call exercises the
    // round trip and changes no game state here.
    Protocol_GameRank::Request(
        [](DefineType::ResponseCode, const std::string& json) {
            RES_GameRank res;
            engine::json::Read(json, res);
        },
        REQ_GameRank_CallType_v5::Register_GameScore,
        engine::json::Write(std::vector<std::string>{"Orvane_PVP_Tier_0_Rank", "8000", "", nick}));
}

void NetworkManager::TestCall_GetRank() {
    Protocol_GameRank::Request(
        [](DefineType::ResponseCode, const std::string& json) {
            RES_GameRank res;
            engine::json::Read(json, res);
        },
        REQ_GameRank_CallType_v5::GetRank, engine::json::Write(std::vector<std::string>{"Orvane_PVP_Tier_0_Rank"}));
}

void NetworkManager::TestCall_ServerTime() { Protocol_ServerTime::Request(nullptr); }

// The loop waits for no reply, so later requests are made while an earlier one may still be in
// flight.
void NetworkManager::TestCall_Register_GameScore_10() {
    for (int i = 0; i < 10; ++i) Protocol_GameRank::Request();
}
