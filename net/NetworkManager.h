#pragma once
// The request pump: every request to the game server is queued on disk, then sent one at a time as an
// enciphered POST, polled every 0.1 s of game time, and its reply handed to its operation's callback.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/object/Component.h"
#include "engine/time/Routine.h"
#include "net/NetworkData.h"

namespace engine {
class HttpClient;
class HttpRequest;
}  // namespace engine

class NetworkDataQueue;

class NetworkManager : public engine::Component {
public:
    static constexpr const char* kUrlSetting = "net.protocolUrl";
    static constexpr const char* kShippedUrl = "http://127.0.0.1:8080/Pellor_Protocol.aspx";
    static constexpr const char* kTimeUrlSetting = "net.timeUrl";
    static constexpr const char* kShippedTimeUrl = "http://127.0.0.1:8080/time/Pellor_Protocol.aspx";
    static constexpr const char* kTimeoutSetting = "net.requestTimeoutSeconds";
    static constexpr int kMaxContinueErrors = 10;

    static std::string ServerURL();
    static std::string ServerURL_TimeServer();

    bool IsSendProtocol = false;
    bool IsViewLoading = true;
    std::optional<NetworkData> netData;
    int continueErrorCount = 0;
    // Held by the pump step and the reply handler (re-entrant: a callback may queue a request).
    std::recursive_mutex SyncObj;

    bool IsNetwork() const { return isNetwork_; }
    void SetIsNetwork(bool trigger);

    void Request(NetworkData netData);
    void Start_HTTPRequest();
    void Response_OK(const std::string& protocolName, const std::string& rDataStr);
    void Response_Error(const std::string& state);
    void ProtocolSwitch(const std::string& protocolName, const Protocol_Response_Root& root);
    void ChangeNewDatas() {}

    void TestCall_Register_GameScore();
    void TestCall_GetRank();
    void TestCall_ServerTime();
    void TestCall_Register_GameScore_10();

    // The transport (the process's shared client unless set).
    void SetHttpClient(engine::HttpClient* client) { client_ = client; }

    void OnDestroy() override;

private:
    NetworkDataQueue* Queue() const;
    engine::Routine Start_HTTPRequest_Coroutine();
    bool isNetwork_ = false;
    engine::HttpClient* client_ = nullptr;
    std::shared_ptr<engine::HttpRequest> current_;
};
