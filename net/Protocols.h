#pragma once
// One builder per server operation: it keeps its one callback (the latest call wins), fills the request
// record, wraps it in the envelope and a NetworkData, and hands it to the request pump.
#include <functional>
#include <string>
#include <vector>

#include "net/DefineType.h"
#include "net/ProtocolRecords.h"

using ProtocolCallback = std::function<void(DefineType::ResponseCode rCode, const std::string& rDataStr)>;

// The static members every builder has.
template <class Builder>
class ProtocolBuilder {
public:
    static inline ProtocolCallback Callback;
    static void Response(DefineType::ResponseCode rCode, const std::string& rDataStr) {
        if (Callback) Callback(rCode, rDataStr);
    }
};

namespace protocol_detail {
enum class Writer { Fields, General };
// Wraps the record's JSON in the envelope (same writer) and queues it with the builder's overlay value.
void Send(const char* protocolName, DefineType::Protocol type, const std::string& recordJson, Writer writer,
          bool overlay);
// The common head from the identity, the session and the build values.
template <class Rec>
void FillHead(Rec& r);
struct Head {
    int32_t userID = 0;
    std::string instantID;
    std::optional<std::string> realDeviceID;
    std::string socialType, socialID, platform;
    int32_t appID = 0, appVersion = 0;
};
Head CurrentHead();
// The account fields of the sign-in requests (create-or-login and the older create and login).
template <class Rec>
void FillAccount(Rec& r, const Head& h) {
    r.ID = h.socialID;
    r.Type = h.socialType;
    r.DeviceID = h.instantID;
    r.RealDeviceID = h.realDeviceID;
    r.Platform = h.platform;
    r.AppID = h.appID;
}
template <class Rec>
void FillHead(Rec& r) {
    Head h = CurrentHead();
    r.userID = h.userID;
    r.serverID = 0;
    r.instantID = h.instantID;
    r.realDeviceID = h.realDeviceID;
    r.socialType = h.socialType;
    r.socialID = h.socialID;
    r.platform = h.platform;
    r.appID = h.appID;
    r.appVersion = h.appVersion;
}
}  // namespace protocol_detail

class Protocol_ServerCheck : public ProtocolBuilder<Protocol_ServerCheck> {
public:
    static void Request(ProtocolCallback callback);
};
class Protocol_CreateOrLogin : public ProtocolBuilder<Protocol_CreateOrLogin> {
public:
    static void Request(ProtocolCallback callback);
};
class Protocol_GetServerBalanceData : public ProtocolBuilder<Protocol_GetServerBalanceData> {
public:
    static void Request(ProtocolCallback callback, const std::vector<std::string>& serverBalanceKeyList);
};
class Protocol_DownloadUserData : public ProtocolBuilder<Protocol_DownloadUserData> {
public:
    static void Request(ProtocolCallback callback, int32_t userID);
};
class Protocol_UserData : public ProtocolBuilder<Protocol_UserData> {
public:
    static void Request(ProtocolCallback callback, const std::vector<REQ_UserData_Control>& controlDataList);
};
class Protocol_GameRank : public ProtocolBuilder<Protocol_GameRank> {
public:
    static void Request(ProtocolCallback callback, REQ_GameRank_CallType_v5 callType, const std::string& json);
    // Developer test: a random user registers a random score.
    static void Request();
};
class Protocol_ServerTime : public ProtocolBuilder<Protocol_ServerTime> {
public:
    static void Request(ProtocolCallback callback);
};
class Protocol_Post : public ProtocolBuilder<Protocol_Post> {
public:
    static void Request(ProtocolCallback callback, PostType postType, const std::optional<std::string>& json = std::nullopt);
};
class Protocol_RegistNickName : public ProtocolBuilder<Protocol_RegistNickName> {
public:
    static void Request(ProtocolCallback callback, const std::string& nickName);
};
class Protocol_Crosspromotion : public ProtocolBuilder<Protocol_Crosspromotion> {
public:
    static void Request(ProtocolCallback callback);
};
class Protocol_SimpleLog : public ProtocolBuilder<Protocol_SimpleLog> {
public:
    static void Request(ProtocolCallback callback, const std::string& key, int32_t count);
};
