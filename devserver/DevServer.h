#pragma once
// The game server on loopback: the enciphered protocol endpoint, the time endpoint and the error-log
// receiver, with SQLite storage and per-operation fault injection. Started in-process by tests and the
// runner, or as the kestrane-devserver program.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace httplib {
class Server;
}
struct sqlite3;

namespace devserver {

class ContentServer;

// Operation numbers as they travel in the request envelope.
namespace Op {
constexpr int RegistNickName = 17, CreateOrLogin = 47, UserData = 48, GetServerBalanceData = 49,
              DownloadUserData = 51, GameRank = 52, ServerTime = 53, Post = 54, ServerCheck = 55,
              Crosspromotion = 56, SimpleLog = 57;
// The older account operations.
constexpr int Create_v1 = 2, UserDatas_V2 = 27, Login_v4 = 32;
constexpr int Any = -1;  // a fault for every operation
}  // namespace Op

// Reply codes of the envelope.
namespace Code {
constexpr int Success = 0, Fail = 1, LoginFail = 2, AlreadyUser = 3, NotFindUser = 4, OverAddCount = 5, Pass = 6,
              BanMember = 7, NoClanMember = 8, SessionFail = 9, AlreadyItem = 10, NotFindItem = 11;
}

enum class FaultKind {
    None,
    Http500,    // status 500 with a short text body
    NoAnswer,   // the connection is held without a reply until the client gives up
    EmptyBody,  // status 200 and no body
    BadBase64,  // status 200 and a body that is not Base64
    ReplyCode,  // a well-formed reply envelope with `replyCode` and an empty record
    Envelope,   // status 200 and `envelope`, enciphered, as the whole reply envelope
};

struct Fault {
    FaultKind kind = FaultKind::None;
    int replyCode = Code::Fail;
    // How many requests it hits before it clears itself; -1 until ClearFaults.
    int times = -1;
    std::string envelope = {};  // Envelope: the clear JSON text sent
};

struct DevServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;  // 0: a free port
    // Folder of "devserver.sqlite"; empty keeps everything in memory.
    std::string dataFolder;
    // The protocol key as 32 hexadecimal digits; must equal the game's "net.cipherKey".
    std::string cipherKeyHex;
    // Must equal the game's "net.errorLogPassword"; reports with another password are refused.
    std::string errorLogPassword;
    int latestAppVersion = 1;   // a client below it is told an update is recommended
    int minimumAppVersion = 1;  // a client below it is told an update is forced
    // Served under "/" by the content stand-in when not empty.
    std::string contentRoot;
    // Longest hold of a NoAnswer fault.
    double noAnswerSeconds = 30;
    // Added to the host clock for the server time of every reply.
    double serverTimeOffsetSeconds = 0;
    // Faults in place from the start: the next `spoilReplies` protocol replies are no Base64, or the next
    // `failReplies` answer status 500 (one of the two); each bundle file named here is served damaged its
    // number of times (needs `contentRoot`).
    int spoilReplies = 0;
    int failReplies = 0;
    std::map<std::string, int> damagedBundles;
};

struct ErrorReport {
    std::vector<std::string> fields;  // the ten strings, in order
    std::string rawQuery;
};

// One exchange as the server saw it.
struct Exchange {
    std::string path;
    int protocolType = -1;
    std::string envelopeJson;  // the deciphered request envelope
    std::string requestJson;   // its JSONProtocol text
    int rCode = -1;            // -1 when no envelope was answered (faults, bad requests)
    std::string replyJson;     // the reply record's JSON text
};

class DevServer {
public:
    explicit DevServer(DevServerOptions options = {});
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Binds and starts serving on a background thread; false with a message when it cannot.
    bool Start(std::string* error = nullptr);
    void Stop();
    bool Running() const { return running_; }
    int Port() const { return port_; }

    std::string BaseUrl() const;      // "http://127.0.0.1:PORT/"
    std::string ProtocolUrl() const;  // BaseUrl + "Pellor_Protocol.aspx"
    std::string TimeUrl() const;      // BaseUrl + "time/Pellor_Protocol.aspx"
    std::string ErrorLogUrl() const;  // BaseUrl + "Utils/clientErrorlog.aspx"

    // The HTTP server, for stand-ins that mount further routes before Start.
    httplib::Server& Http() { return *http_; }
    // The content stand-in mounted for `contentRoot` (null without one).
    ContentServer* Content() const { return content_.get(); }

    void SetFault(int protocolType, Fault fault);
    void ClearFaults();

    void SetBalanceValue(const std::string& key, const std::string& data);
    void Ban(int32_t userID, const std::string& comment);
    // A stored ranking entry, as a registered match score would leave it.
    void SetRankScore(const std::string& rankKey, int32_t userID, int64_t score, const std::string& nickName);
    void ClearRanking(const std::string& rankKey);
    void Unban(int32_t userID);
    void SetAppVersions(int latest, int minimum);
    void SetServerTimeOffset(double seconds);
    // Queues a post in an account's mail box (type: PostItemType number).
    void AddPost(int32_t userID, int type, int amount, const std::string& key, const std::string& message);
    // The list of the cross-promotion reply (JSON array of entries).
    void SetCrosspromotion(nlohmann::json datas);

    std::vector<ErrorReport> ErrorReports() const;
    size_t RefusedErrorReports() const;
    std::vector<Exchange> Exchanges() const;
    std::vector<Exchange> ExchangesOf(int protocolType) const;
    void ClearRecords();
    // The most protocol requests the server was handling at one time.
    int MaxConcurrentRequests() const { return maxConcurrent_.load(); }

    // Stored state, for tests.
    std::optional<std::string> UserData(int32_t userID, const std::string& category) const;
    // Puts one key of an account's saved progress, as an upload would.
    void SetUserData(int32_t userID, const std::string& category, const std::string& data);
    std::optional<std::string> NickName(int32_t userID) const;
    int64_t SimpleLogCount(const std::string& key) const;
    int AccountCount() const;

private:
    struct Reply {
        int rCode = Code::Success;
        std::string record = "{}";
        std::string error;
    };
    void Routes();
    void OpenDatabase();
    std::optional<Fault> TakeFault(int protocolType);
    Reply Handle(int protocolType, const nlohmann::json& req);
    Reply ServerCheck(const nlohmann::json& req);
    Reply CreateOrLogin(const nlohmann::json& req);
    Reply UploadUserData(const nlohmann::json& req);
    Reply DownloadUserData(const nlohmann::json& req);
    Reply BalanceData(const nlohmann::json& req);
    Reply GameRank(const nlohmann::json& req);
    Reply PostBox(const nlohmann::json& req);
    Reply RegistNickName(const nlohmann::json& req);
    Reply SimpleLog(const nlohmann::json& req);
    // In OlderOperations.cpp.
    Reply Create_v1(const nlohmann::json& req);
    Reply Login_v4(const nlohmann::json& req);
    Reply UserDatas_V2(const nlohmann::json& req);
    int64_t ServerTicks() const;
    void HoldNoAnswer();

    DevServerOptions options_;
    std::unique_ptr<httplib::Server> http_;
    std::shared_ptr<ContentServer> content_;
    std::thread thread_;
    int port_ = 0;
    bool running_ = false;

    mutable std::mutex mutex_;  // guards everything below and the database
    std::condition_variable wake_;
    bool stopping_ = false;
    uint64_t faultGeneration_ = 0;
    sqlite3* db_ = nullptr;
    std::map<int, Fault> faults_;
    nlohmann::json crosspromotion_ = nlohmann::json::array();
    std::vector<ErrorReport> errorReports_;
    size_t refusedReports_ = 0;
    std::vector<Exchange> exchanges_;
    std::atomic<int> concurrent_{0};
    std::atomic<int> maxConcurrent_{0};
    // The listening socket from its creation to the backlog set after the bind.
    std::atomic<int> listenSocket_{-1};
    static constexpr int kWorkers = 64;
};

// The shipped defaults both sides start from.
std::string DefaultCipherKeyHex();
std::string DefaultErrorLogPassword();

}  // namespace devserver
