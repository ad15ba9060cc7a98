/*
 * A game server on loopback backed by SQLite. A protocol post is decrypted, may be caught by an
 * injected fault, is passed by its ProtocolType through Handle to one method, and goes back as an
 * encrypted envelope; each one is recorded as an Exchange. The public setters and getters let a
 * caller arrange and inspect the same state from another thread. For that reason mutex_ guards the
 * database, faults, records and changeable options: Handle runs with it held, while the public
 * methods lock it themselves. Start binds and launches the serving thread, and Stop must end that
 * thread before the database closes.
 */
#include "devserver/DevServer.h"

#include <httplib.h>
#include <sqlite3.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "devserver/ContentServer.h"
#include "net/wire/Envelope.h"

namespace devserver {

using nlohmann::json;
using ojson = nlohmann::ordered_json;

std::string DefaultCipherKeyHex() { return "4b7e2a91c35d08f6e1a47b3c9d52f08e"; }
std::string DefaultErrorLogPassword() { return "k7v2w3n5l1n9j2u0a8ea"; }

namespace {

// A prepared statement that finalizes itself; every value reaches SQLite as a bound parameter.
class Stmt {
public:
    // A statement that fails to prepare leaves s_ null: Step then answers false, Run does nothing,
    // and finalizing null is allowed.
    Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
    ~Stmt() { sqlite3_finalize(s_); }
    Stmt& Bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once. Callers bind temporaries, such as
        // the result of Str, that are gone before the statement runs. Parameters count from 1,
        // result columns from 0.
        sqlite3_bind_text(s_, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& Bind(int i, int64_t v) {
        sqlite3_bind_int64(s_, i, v);
        return *this;
    }
    Stmt& BindNull(int i) {
        sqlite3_bind_null(s_, i);
        return *this;
    }
    // True only when there is a row to read; the end of the result and an error both give false.
    bool Step() { return s_ && sqlite3_step(s_) == SQLITE_ROW; }
    void Run() {
        if (s_) sqlite3_step(s_);
    }
    int64_t Int(int c) const { return sqlite3_column_int64(s_, c); }
    std::string Text(int c) const {
        auto* t = sqlite3_column_text(s_, c);
        // A NULL column reads as an empty string; where the difference matters, IsNull has to be
        // asked before Text.
        return t ? reinterpret_cast<const char*>(t) : "";
    }
    bool IsNull(int c) const { return sqlite3_column_type(s_, c) == SQLITE_NULL; }

private:
    sqlite3_stmt* s_ = nullptr;
};

// A missing key and a value of another type both give an empty string, so a handler need not catch
// JSON exceptions for them.
std::string Str(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
int64_t Int(const json& j, const char* key, int64_t fallback = 0) {
    auto it = j.find(key);
    // Only JSON integers count: the string "5" and the number 5.0 both give the fallback.
    return it != j.end() && it->is_number_integer() ? it->get<int64_t>() : fallback;
}

std::string IsoUtcNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

}  // namespace

// Opens the database and registers the routes; the port is not bound before Start. The defaults
// are filled in first because the handlers read the options on each request.
DevServer::DevServer(DevServerOptions options) : options_(std::move(options)), http_(new httplib::Server) {
    if (options_.cipherKeyHex.empty()) options_.cipherKeyHex = DefaultCipherKeyHex();
    if (options_.errorLogPassword.empty()) options_.errorLogPassword = DefaultErrorLogPassword();
    OpenDatabase();
    // Short keep-alive so that stopping never waits long on an idle client connection.
    http_->set_keep_alive_timeout(1);
    // Every connection a client keeps alive holds a worker until that time-out. With the default pool (one
    // worker per core) a burst of posts, such as the team-chat copies of the start-up events, waited behind
    // idle connections and then raced their closing: the client's reused connection was reset.
    http_->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    // No port sharing: a second server on a taken port must fail to start.
    http_->set_socket_options([this](int sock) {
        // Called by httplib while it binds. Start needs the descriptor afterwards to widen the
        // backlog.
        listenSocket_ = sock;
        int yes = 1;
        // Lets a restarted server bind while old connections on the port are still in TIME_WAIT.
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&yes), sizeof(yes));
        // Headers and body go out in separate writes; without this a reply waits on a delayed ACK.
        setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&yes), sizeof(yes));
    });
    Routes();
}

DevServer::~DevServer() {
    // Handlers use db_, so serving has to end before the connection is closed.
    Stop();
    if (db_) sqlite3_close(db_);
}

// Without a data folder everything lives in memory and is gone with the server. A folder that
// cannot be created is not reported here; it shows when opening the file fails, and then memory is
// used as well.
void DevServer::OpenDatabase() {
    std::string path = ":memory:";
    if (!options_.dataFolder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options_.dataFolder, ec);
        path = (std::filesystem::path(options_.dataFolder) / "devserver.sqlite").string();
    }
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        // sqlite3_open usually hands back a handle even when it fails, and that one must be closed
        // before db_ is used again.
        sqlite3_close(db_);
        db_ = nullptr;
        sqlite3_open(":memory:", &db_);
    }
    // Can run on an existing file: tables are created only when absent, and the starting balance
    // rows do not overwrite values changed earlier. The primary keys matter to the handlers, since
    // the replacing and conflict clauses further down rely on them.
    sqlite3_exec(db_, R"(
        CREATE TABLE IF NOT EXISTS accounts (
            userID INTEGER PRIMARY KEY AUTOINCREMENT, socialType TEXT NOT NULL, socialID TEXT NOT NULL,
            deviceID TEXT NOT NULL, realDeviceID TEXT, platform TEXT, appID INTEGER, nickName TEXT NOT NULL,
            currentDevice TEXT NOT NULL, banComment TEXT);
        CREATE TABLE IF NOT EXISTS userdata (userID INTEGER, category TEXT, data TEXT,
            PRIMARY KEY (userID, category));
        CREATE TABLE IF NOT EXISTS ranking (rankKey TEXT, userID INTEGER, score INTEGER, nickName TEXT,
            PRIMARY KEY (rankKey, userID));
        CREATE TABLE IF NOT EXISTS mail (id INTEGER PRIMARY KEY AUTOINCREMENT, userID INTEGER, type INTEGER,
            amount INTEGER, key TEXT, message TEXT, dateUTC TEXT);
        CREATE TABLE IF NOT EXISTS simplelog (logKey TEXT PRIMARY KEY, count INTEGER);
        CREATE TABLE IF NOT EXISTS balance (key TEXT PRIMARY KEY, data TEXT);
        INSERT OR IGNORE INTO balance VALUES ('ArmoryMenuSaleGun', '["Key_AssaultRifle_T1-1"]');
        INSERT OR IGNORE INTO balance VALUES ('ArmoryMenuSalePercentage', '["0.3"]');
        INSERT OR IGNORE INTO balance VALUES ('Daily_AD_Video_CountLimit', '5');
    )", nullptr, nullptr, nullptr);
}

// port_ is the port really bound, so the address is usable only after a successful Start, above
// all when the system picked the port.
std::string DevServer::BaseUrl() const { return "http://" + options_.host + ":" + std::to_string(port_) + "/"; }
std::string DevServer::ProtocolUrl() const { return BaseUrl() + "Pellor_Protocol.aspx"; }
// Reaches the same handler as ProtocolUrl, because the route allows a folder before the page name.
std::string DevServer::TimeUrl() const { return BaseUrl() + "time/Pellor_Protocol.aspx"; }
std::string DevServer::ErrorLogUrl() const { return BaseUrl() + "Utils/clientErrorlog.aspx"; }

// The options are checked before binding, so a refused start leaves no port taken. A second call
// while running succeeds without doing anything.
bool DevServer::Start(std::string* error) {
    if (running_) return true;
    // Both would occupy the single fault slot of Op::Any, and the later one would replace the
    // earlier.
    if (options_.spoilReplies > 0 && options_.failReplies > 0) {
        if (error) *error = "spoiled replies and failed replies exclude each other";
        return false;
    }
    // content_ exists only when a content root was given, and it is dereferenced further down.
    if (!options_.damagedBundles.empty() && !content_) {
        if (error) *error = "damaged bundles need a content root";
        return false;
    }
    // Cleared because the bind calls only report success or failure. A value found afterwards then
    // belongs to this attempt, and zero leaves the reason out of the message.
    errno = 0;
    // A positive port is taken as given or fails; otherwise the system chooses a free one. Either
    // failure ends up as a value below 1.
    port_ = options_.port > 0 ? (http_->bind_to_port(options_.host.c_str(), options_.port) ? options_.port : -1)
                              : http_->bind_to_any_port(options_.host.c_str());
    if (port_ <= 0) {
        const int why = errno;
        if (error)
            *error = "cannot bind " + options_.host + ":" + std::to_string(options_.port) +
                     (why ? std::string(": ") + std::strerror(why) : std::string());
        port_ = 0;
        return false;
    }
    // httplib listens with a backlog of 5. A burst of new connections overflowed it, and a connection whose
    // request was dropped there was reset; the backlog of a real server takes the burst.
    if (const int sock = listenSocket_.exchange(-1); sock >= 0) ::listen(sock, SOMAXCONN);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Reset for a restart; otherwise HoldNoAnswer would return at once.
        stopping_ = false;
    }
    if (options_.spoilReplies > 0) SetFault(Op::Any, Fault{FaultKind::BadBase64, Code::Fail, options_.spoilReplies});
    if (options_.failReplies > 0) SetFault(Op::Any, Fault{FaultKind::Http500, Code::Fail, options_.failReplies});
    for (const auto& [name, times] : options_.damagedBundles) content_->DamageFile(name, times);
    thread_ = std::thread([this] { http_->listen_after_bind(); });
    // A stop before the loop runs would be missed and the loop would then never end.
    for (int i = 0; i < 5000 && !http_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    running_ = true;
    return true;
}

void DevServer::Stop() {
    if (!running_) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so a handler between testing its condition and going to sleep cannot
        // miss the wake-up. Waking comes before joining: a request held by HoldNoAnswer would
        // otherwise keep its worker, and with it the join, waiting for up to noAnswerSeconds.
        stopping_ = true;
    }
    wake_.notify_all();
    http_->stop();
    if (thread_.joinable()) thread_.join();
    running_ = false;
}

// Takes mutex_ itself, so it must not be called while that lock is held.
int64_t DevServer::ServerTicks() const {
    using namespace std::chrono;
    double offset = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);  // a test may move the offset while a reply is written
        offset = options_.serverTimeOffsetSeconds;
    }
    const int64_t unixMs =
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() + int64_t(offset * 1000);
    // One millisecond is 10000 units, and Unix time zero gives the constant itself. An offset of
    // 1.5 seconds adds 1500 ms and so 15000000 units.
    return unixMs * 10000 + 621355968000000000LL;
}

// Blocks one worker until the time is up, the server stops or the faults are cleared. Waiting
// releases the mutex, so other requests are still answered.
void DevServer::HoldNoAnswer() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Comparing generations, and not looking for the fault itself, also releases the request when
    // a new fault is set right after the clearing.
    const uint64_t generation = faultGeneration_;
    wake_.wait_for(lock, std::chrono::duration<double>(options_.noAnswerSeconds),
                   [&] { return stopping_ || faultGeneration_ != generation; });
}

void DevServer::Routes() {
    // Decrypts and parses the envelope, tries a fault, and otherwise runs the operation. The lock
    // is taken in short stretches, as TakeFault, HoldNoAnswer and ServerTicks each lock for
    // themselves.
    auto protocol = [this](const httplib::Request& req, httplib::Response& res) {
        struct InFlight {
            DevServer* s;
            explicit InFlight(DevServer* server) : s(server) {
                const int now = ++s->concurrent_;
                int seen = s->maxConcurrent_.load();
                // Raises the maximum without a lock. With now at 3 and seen at 2, another thread
                // may store 4 first; the exchange then fails, loads 4 into seen, and the loop ends
                // without lowering it.
                while (now > seen && !s->maxConcurrent_.compare_exchange_weak(seen, now)) {
                }
            }
            // Being a destructor, this runs on each return below, so early answers are counted
            // down too.
            ~InFlight() { --s->concurrent_; }
        } inFlight(this);
        Exchange ex;
        ex.path = req.path;
        auto cipher = wire::KeyFromHex(options_.cipherKeyHex);
        auto clear = cipher ? wire::DecryptString(req.body, *cipher) : std::nullopt;
        json envelope;
        if (clear) {
            ex.envelopeJson = *clear;
            // With exceptions switched off, bad JSON yields a discarded value, which the object
            // test below refuses.
            envelope = json::parse(*clear, nullptr, false);
        }
        // Past this check the key is known to be valid, since nothing decrypts without it; the
        // dereference of cipher at the end relies on that.
        if (!clear || !envelope.is_object() || !envelope.contains("ProtocolType") ||
            !envelope["ProtocolType"].is_number_integer()) {
            res.status = 400;
            std::lock_guard<std::mutex> lock(mutex_);
            // Unreadable posts are recorded as well, with whatever text could be decrypted.
            exchanges_.push_back(std::move(ex));
            return;
        }
        ex.protocolType = int(envelope["ProtocolType"].get<int64_t>());
        ex.requestJson = Str(envelope, "JSONProtocol");

        // TakeFault uses up one count. A ReplyCode fault goes to the lower branch because it still
        // needs a regular envelope around its code.
        if (auto fault = TakeFault(ex.protocolType); fault && fault->kind != FaultKind::ReplyCode) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Recorded before the fault acts, so a request held without an answer can already
                // be seen in Exchanges while it waits.
                exchanges_.push_back(ex);
            }
            switch (fault->kind) {
                case FaultKind::Http500:
                    res.status = 500;
                    res.set_content("injected failure", "text/plain");
                    return;
                case FaultKind::NoAnswer:
                    HoldNoAnswer();
                    res.status = 500;
                    return;
                case FaultKind::EmptyBody:
                    res.status = 200;
                    return;
                case FaultKind::BadBase64:
                    res.status = 200;
                    res.set_content("%%% not base64 %%%", "text/plain");
                    return;
                case FaultKind::Envelope:
                    res.status = 200;
                    // The fault's text is encrypted as it stands, so it need not be a valid
                    // envelope.
                    if (cipher) res.set_content(wire::EncryptString(fault->envelope, *cipher), "text/plain");
                    return;
                default:
                    return;
            }
        } else {
            Reply reply;
            if (fault) {
                // The operation is not run, so an injected reply code leaves the database
                // unchanged.
                reply.rCode = fault->replyCode;
            } else {
                // The request proper is JSON inside a string field of the envelope and so needs a
                // second parse.
                json record = json::parse(ex.requestJson, nullptr, false);
                if (record.is_discarded() || !record.is_object()) {
                    reply.rCode = Code::Fail;
                    reply.error = "JSONProtocol is not a JSON object";
                } else {
                    // Held for the whole operation. The handlers therefore do not lock, and steps
                    // such as looking up an account and then inserting it cannot mix with another
                    // request.
                    std::lock_guard<std::mutex> lock(mutex_);
                    reply = Handle(ex.protocolType, record);
                }
            }
            // The ordered type writes the fields in the order they are set here. The record goes
            // in as a string, so the client parses twice as well.
            ojson out;
            out["rCode"] = reply.rCode;
            out["JSONProtocol"] = reply.record;
            out["Error"] = reply.error;
            out["RunTime"] = 0;
            out["ServerTime"] = ServerTicks();
            ex.rCode = reply.rCode;
            ex.replyJson = reply.record;
            res.status = 200;
            res.set_content(wire::EncryptString(out.dump(), *cipher), "text/plain");
            std::lock_guard<std::mutex> lock(mutex_);
            exchanges_.push_back(std::move(ex));
        }
    };
    // The optional group accepts the page at the root and below any folder, such as
    // "/time/Pellor_Protocol.aspx".
    http_->Post(R"(/(.*/)?Pellor_Protocol\.aspx)", protocol);

    http_->Get("/Utils/clientErrorlog.aspx", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Each refusal adds to refusedReports_: status 403 for the password, 400 for a wrong
        // number of fields.
        if (!req.has_param("password") || req.get_param_value("password") != options_.errorLogPassword) {
            ++refusedReports_;
            res.status = 403;
            return;
        }
        // A missing or malformed list leaves the report without fields, and the count below
        // refuses it. Elements that are not strings are kept as their JSON text, so 42 becomes
        // "42".
        json arr = json::parse(req.get_param_value("errorlog"), nullptr, false);
        ErrorReport report;
        if (arr.is_array()) {
            for (const auto& v : arr) report.fields.push_back(v.is_string() ? v.get<std::string>() : v.dump());
        }
        if (report.fields.size() != 10) {
            ++refusedReports_;
            res.status = 400;
            return;
        }
        for (const auto& [k, v] : req.params)
            if (k != "password") report.rawQuery += k + "=" + v;
        errorReports_.push_back(std::move(report));
        res.status = 200;
        res.set_content("OK", "text/plain");
    });

    // Shares the port with the protocol. Without a content root content_ stays null, which Start
    // checks for.
    if (!options_.contentRoot.empty()) content_ = MountContent(*http_, options_.contentRoot);
}

std::optional<Fault> DevServer::TakeFault(int protocolType) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A fault for the exact operation comes before one for Op::Any, and only the one found is used
    // up.
    for (int key : {protocolType, Op::Any}) {
        auto it = faults_.find(key);
        if (it == faults_.end()) continue;
        Fault f = it->second;
        // A count of 2 goes to 1 and then to 0, which erases the entry; a negative count lasts
        // until it is cleared. The copy is made before, so it survives the erase.
        if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
        return f;
    }
    return std::nullopt;
}

void DevServer::SetFault(int protocolType, Fault fault) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Kind None or a count of zero removes the entry; anything else replaces it together with its
    // count.
    if (fault.kind == FaultKind::None || fault.times == 0) faults_.erase(protocolType);
    else faults_[protocolType] = fault;
}

void DevServer::ClearFaults() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        faults_.clear();
        // Moves the generation on, so requests already held by HoldNoAnswer are let go too.
        ++faultGeneration_;
    }
    wake_.notify_all();
}

// The caller must hold mutex_. An unknown operation is answered with Fail and its number, so the
// client still gets a regular envelope.
DevServer::Reply DevServer::Handle(int protocolType, const json& req) {
    switch (protocolType) {
        case Op::ServerCheck: return ServerCheck(req);
        case Op::CreateOrLogin: return CreateOrLogin(req);
        case Op::UserData: return UploadUserData(req);
        case Op::DownloadUserData: return DownloadUserData(req);
        case Op::GetServerBalanceData: return BalanceData(req);
        case Op::GameRank: return GameRank(req);
        // Needs no record of its own, since the envelope around each reply carries ServerTime.
        case Op::ServerTime: return Reply{};
        case Op::Post: return PostBox(req);
        case Op::RegistNickName: return RegistNickName(req);
        case Op::Crosspromotion: {
            ojson out;
            out["datas"] = crosspromotion_;
            return Reply{Code::Success, out.dump(), ""};
        }
        case Op::SimpleLog: return SimpleLog(req);
        case Op::Create_v1: return Create_v1(req);
        case Op::Login_v4: return Login_v4(req);
        case Op::UserDatas_V2: return UserDatas_V2(req);
        default: return Reply{Code::Fail, "{}", "unknown operation " + std::to_string(protocolType)};
    }
}

DevServer::Reply DevServer::ServerCheck(const json& req) {
    const int64_t version = Int(req, "appVersion");
    ojson out;
    // With minimum 20 and latest 30, version 15 gives type 2, 25 gives type 1 and 30 gives 0. A
    // missing version counts as 0.
    const bool forced = version < options_.minimumAppVersion;
    const bool recommended = version < options_.latestAppVersion;
    out["IsUpdate"] = forced || recommended;
    out["AppVersion"] = options_.latestAppVersion;
    out["UpdateType"] = forced ? 2 : (recommended ? 1 : 0);
    out["banComments"] = "";
    Stmt s(db_, "SELECT banComment FROM accounts WHERE userID = ?1 AND banComment IS NOT NULL");
    s.Bind(1, Int(req, "userID"));
    // A banned account still receives the update fields; the comment and the code are what differ.
    if (s.Step()) {
        out["banComments"] = s.Text(0);
        return Reply{Code::BanMember, out.dump(), ""};
    }
    return Reply{Code::Success, out.dump(), ""};
}

// Finds the account or creates it, so the first login of a device or social id registers it.
// IsCreate tells the client which of the two happened.
DevServer::Reply DevServer::CreateOrLogin(const json& req) {
    const std::string type = Str(req, "Type").empty() ? "Guest" : Str(req, "Type");
    const std::string socialID = Str(req, "ID"), deviceID = Str(req, "DeviceID");
    if (deviceID.empty() || (type != "Guest" && socialID.empty()))
        return Reply{Code::LoginFail, "{}", "missing device or social id"};
    // A guest is known by the device it plays on, a social account by its social id.
    Stmt find(db_, type == "Guest"
                       ? "SELECT userID, nickName, banComment FROM accounts WHERE socialType = 'Guest' AND deviceID = ?1"
                       : "SELECT userID, nickName, banComment FROM accounts WHERE socialType = ?2 AND socialID = ?1");
    // ?1 holds the device or the social id, and only the social query has a ?2 for the type.
    if (type == "Guest") find.Bind(1, deviceID);
    else find.Bind(1, socialID).Bind(2, type);
    int64_t userID = 0;
    std::string nick = "Guest";
    bool created = false;
    if (find.Step()) {
        userID = find.Int(0);
        nick = find.Text(1);
        // Tested before the update below, so a refused login does not take the session from the
        // device in use.
        if (!find.IsNull(2)) return Reply{Code::BanMember, "{}", find.Text(2)};
        // The latest device to sign in owns the session; UploadUserData compares against this
        // column.
        Stmt upd(db_, "UPDATE accounts SET currentDevice = ?1 WHERE userID = ?2");
        upd.Bind(1, deviceID).Bind(2, userID).Run();
    } else {
        // ?3 is used twice: the registering device is also the current one.
        Stmt ins(db_, "INSERT INTO accounts (socialType, socialID, deviceID, realDeviceID, platform, appID, "
                      "nickName, currentDevice) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 'Guest', ?3)");
        ins.Bind(1, type).Bind(2, socialID).Bind(3, deviceID).Bind(4, Str(req, "RealDeviceID"))
            .Bind(5, Str(req, "Platform")).Bind(6, Int(req, "AppID")).Run();
        // userID is the table's integer primary key and thus its rowid. The value belongs to this
        // insert because the lock keeps other inserts off the connection.
        userID = sqlite3_last_insert_rowid(db_);
        created = true;
    }
    ojson out;
    out["IsCreate"] = created;
    out["IsFacebook"] = type == "Facebook";
    out["IsGoogle"] = type == "Google";
    out["IsGameCenter"] = false;
    out["UserInfoData"] = {{"UniqueID", userID}, {"NickName", nick}};
    return Reply{Code::Success, out.dump(), ""};
}

DevServer::Reply DevServer::UploadUserData(const json& req) {
    const int64_t userID = Int(req, "userID");
    Stmt acc(db_, "SELECT currentDevice FROM accounts WHERE userID = ?1");
    acc.Bind(1, userID);
    if (!acc.Step()) return Reply{Code::NotFindUser, "{}", ""};
    // Another device signed in to this account since: this one's session is over.
    if (acc.Text(0) != Str(req, "instantID")) return Reply{Code::SessionFail, "{}", ""};
    ojson list = ojson::array();
    auto items = req.find("controlDataList");
    if (items != req.end() && items->is_array()) {
        for (const auto& item : *items) {
            if (!item.is_object()) continue;
            const std::string category = Str(item, "userDataCategory");
            const int64_t control = Int(item, "userDataControlType");
            // Type 2 stores the item and type 3 deletes it. Other types are skipped and left out
            // of the reply, so the list tells the client what was carried out.
            if (control == 2) {
                Stmt s(db_, "INSERT OR REPLACE INTO userdata VALUES (?1, ?2, ?3)");
                s.Bind(1, userID).Bind(2, category).Bind(3, Str(item, "userData")).Run();
            } else if (control == 3) {
                Stmt s(db_, "DELETE FROM userdata WHERE userID = ?1 AND category = ?2");
                s.Bind(1, userID).Bind(2, category).Run();
            } else {
                continue;
            }
            ojson e;
            e["userDataControlType"] = control;
            e["userDataCategory"] = category;
            e["userID"] = userID;
            // A deleted item is echoed with null data.
            e["userData"] = control == 2 ? ojson(Str(item, "userData")) : ojson(nullptr);
            list.push_back(e);
        }
    }
    ojson out;
    out["userDataList"] = list;
    return Reply{Code::Success, out.dump(), ""};
}

DevServer::Reply DevServer::DownloadUserData(const json& req) {
    const int64_t userID = Int(req, "requestUserID");
    Stmt acc(db_, "SELECT 1 FROM accounts WHERE userID = ?1");
    acc.Bind(1, userID);
    if (!acc.Step()) return Reply{Code::NotFindUser, "{}", ""};
    ojson list = ojson::array();
    // Sorted, so the same stored data gives the same order in each reply.
    Stmt s(db_, "SELECT category, data FROM userdata WHERE userID = ?1 ORDER BY category");
    s.Bind(1, userID);
    while (s.Step()) list.push_back(ojson{{"key", s.Text(0)}, {"data", s.Text(1)}});
    ojson out;
    out["requestUserID"] = userID;
    out["userDataList"] = list;
    return Reply{Code::Success, out.dump(), ""};
}

DevServer::Reply DevServer::BalanceData(const json& req) {
    ojson list = ojson::array();
    auto keys = req.find("serverBalanceKeyList");
    if (keys != req.end() && keys->is_array()) {
        for (const auto& k : *keys) {
            const std::string key = k.is_string() ? k.get<std::string>() : "";
            Stmt s(db_, "SELECT data FROM balance WHERE key = ?1");
            s.Bind(1, key);
            // An unknown key still gets an entry, with empty data, so the reply matches the
            // request position by position.
            list.push_back(ojson{{"key", key}, {"data", s.Step() ? s.Text(0) : ""}});
        }
    }
    ojson out;
    out["serverBalanceDataList"] = list;
    return Reply{Code::Success, out.dump(), ""};
}

DevServer::Reply DevServer::GameRank(const json& req) {
    const int64_t callType = Int(req, "callType");
    // The arguments are a JSON array inside a string: the ranking key first, and for storing also
    // the score as text at 1 and the nickname at 3. The entry at 2 has to be present but is not
    // read.
    json args = json::parse(Str(req, "json"), nullptr, false);
    if (!args.is_array() || args.empty() || !args[0].is_string()) return Reply{Code::Fail, "{}", "bad json"};
    const std::string rankKey = args[0];
    const int64_t userID = Int(req, "userID");
    ojson out;
    out["callType"] = callType;
    // 0 stores a score; any other call type reads the ranking.
    if (callType == 0) {
        if (args.size() < 4) return Reply{Code::Fail, "{}", "bad json"};
        int64_t score = 0;
        // One handler covers both an argument that is not a string and text that stoll cannot
        // convert or that is out of range.
        try {
            score = std::stoll(args[1].get<std::string>());
        } catch (...) {
            return Reply{Code::Fail, "{}", "bad score"};
        }
        // Keeps the better score but takes the newest name: with 500 stored, sending 300 leaves
        // 500 and still updates the nickname.
        Stmt s(db_, "INSERT INTO ranking VALUES (?1, ?2, ?3, ?4) ON CONFLICT(rankKey, userID) DO UPDATE SET "
                    "score = max(score, excluded.score), nickName = excluded.nickName");
        s.Bind(1, rankKey).Bind(2, userID).Bind(3, score).Bind(4, args[3].is_string() ? args[3].get<std::string>() : "")
            .Run();
        out["json"] = "";
        return Reply{Code::Success, out.dump(), ""};
    }
    ojson data;
    data["rankList"] = ojson::array();
    data["myRank"] = nullptr;
    int64_t rank = 0;
    // Equal scores are ordered by the lower userID and get different ranks, because the rank is
    // simply the row's position.
    Stmt s(db_, "SELECT userID, score, nickName FROM ranking WHERE rankKey = ?1 ORDER BY score DESC, userID");
    s.Bind(1, rankKey);
    while (s.Step()) {
        ++rank;
        ojson item{{"userID", std::to_string(s.Int(0))}, {"rankTag", rankKey}, {"score", std::to_string(s.Int(1))},
                   {"rank", std::to_string(rank)}, {"nickName", s.Text(2)}};
        if (s.Int(0) == userID) data["myRank"] = item;
        // The loop goes on past 100 for the player's own entry and the total. A player at place
        // 250 gets a list of 100 and a myRank of 250.
        if (rank <= 100) data["rankList"].push_back(item);
    }
    data["rankUserCount"] = rank;
    // The result is itself sent as text, one more level of JSON inside the reply.
    out["json"] = data.dump();
    return Reply{Code::Success, out.dump(), ""};
}

DevServer::Reply DevServer::PostBox(const json& req) {
    const int64_t userID = Int(req, "userID");
    const int64_t postType = Int(req, "postType");
    // Type 2 first adds a test mail, type 1 takes the oldest one out, and any other type only
    // lists. Except for an empty box with type 1, each ends with the mails left.
    if (postType == 2) {
        Stmt s(db_, "INSERT INTO mail (userID, type, amount, key, message, dateUTC) VALUES (?1, 1, 100, '', 'test', ?2)");
        s.Bind(1, userID).Bind(2, IsoUtcNow()).Run();
    }
    ojson out;
    out["type"] = 0;
    out["amount"] = 0;
    out["key"] = "";
    out["message"] = "";
    out["dateUTC"] = IsoUtcNow();
    if (postType == 1) {
        Stmt s(db_, "SELECT id, type, amount, key, message, dateUTC FROM mail WHERE userID = ?1 ORDER BY id LIMIT 1");
        s.Bind(1, userID);
        // The reply carries the placeholder fields set above, as no mail was taken.
        if (!s.Step()) return Reply{Code::NotFindItem, out.dump(), ""};
        out["type"] = s.Int(1);
        out["amount"] = s.Int(2);
        out["key"] = s.Text(3);
        out["message"] = s.Text(4);
        out["dateUTC"] = s.Text(5);
        // Runs after the fields are copied and before the remaining mails are read, so the mail
        // taken does not show up again among them.
        Stmt del(db_, "DELETE FROM mail WHERE id = ?1");
        del.Bind(1, s.Int(0)).Run();
    }
    ojson items = ojson::array();
    Stmt left(db_, "SELECT type, amount, key, message, dateUTC FROM mail WHERE userID = ?1 ORDER BY id");
    left.Bind(1, userID);
    while (left.Step())
        items.push_back(ojson{{"type", left.Int(0)}, {"amount", left.Int(1)}, {"key", left.Text(2)},
                              {"message", left.Text(3)}, {"dateUTC", left.Text(4)}});
    out["leftOverPostData"] = ojson{{"postItems", items}};
    return Reply{Code::Success, out.dump(), ""};
}

DevServer::Reply DevServer::RegistNickName(const json& req) {
    const int64_t userID = Int(req, "UniqueID");
    const std::string nick = Str(req, "NickName");
    if (nick.empty()) return Reply{Code::Fail, "{}", "empty nickname"};
    Stmt acc(db_, "SELECT 1 FROM accounts WHERE userID = ?1");
    acc.Bind(1, userID);
    if (!acc.Step()) return Reply{Code::NotFindUser, "{}", ""};
    // The account itself is excluded, so a player may register the name they already have.
    Stmt taken(db_, "SELECT 1 FROM accounts WHERE nickName = ?1 AND userID <> ?2");
    taken.Bind(1, nick).Bind(2, userID);
    if (taken.Step()) return Reply{Code::AlreadyUser, "{}", ""};
    Stmt s(db_, "UPDATE accounts SET nickName = ?1 WHERE userID = ?2");
    s.Bind(1, nick).Bind(2, userID).Run();
    ojson out;
    out["NickName"] = nick;
    return Reply{Code::Success, out.dump(), ""};
}

DevServer::Reply DevServer::SimpleLog(const json& req) {
    // Adds to the stored count: sending 3 and then 2 for one key leaves 5.
    Stmt s(db_, "INSERT INTO simplelog VALUES (?1, ?2) ON CONFLICT(logKey) DO UPDATE SET count = count + excluded.count");
    s.Bind(1, Str(req, "logKey")).Bind(2, Int(req, "logCount")).Run();
    return Reply{};
}

// This method and the ones below lock mutex_ themselves. The mutex is not recursive, so an
// operation running under Handle must not call them.
void DevServer::SetBalanceValue(const std::string& key, const std::string& data) {
    std::lock_guard<std::mutex> lock(mutex_);
    Stmt s(db_, "INSERT OR REPLACE INTO balance VALUES (?1, ?2)");
    s.Bind(1, key).Bind(2, data).Run();
}

// Takes effect at the account's next ServerCheck or login. An unknown userID changes nothing.
void DevServer::Ban(int32_t userID, const std::string& comment) {
    std::lock_guard<std::mutex> lock(mutex_);
    Stmt s(db_, "UPDATE accounts SET banComment = ?1 WHERE userID = ?2");
    s.Bind(1, comment).Bind(2, userID).Run();
}

void DevServer::SetRankScore(const std::string& rankKey, int32_t userID, int64_t score, const std::string& nickName) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaces the row outright, so unlike a score sent through GameRank it can also lower the
    // stored one.
    Stmt s(db_, "INSERT OR REPLACE INTO ranking VALUES (?1, ?2, ?3, ?4)");
    s.Bind(1, rankKey).Bind(2, userID).Bind(3, score).Bind(4, nickName).Run();
}

void DevServer::ClearRanking(const std::string& rankKey) {
    std::lock_guard<std::mutex> lock(mutex_);
    Stmt s(db_, "DELETE FROM ranking WHERE rankKey = ?1");
    s.Bind(1, rankKey).Run();
}

void DevServer::Unban(int32_t userID) {
    std::lock_guard<std::mutex> lock(mutex_);
    Stmt s(db_, "UPDATE accounts SET banComment = NULL WHERE userID = ?1");
    s.Bind(1, userID).Run();
}

void DevServer::SetAppVersions(int latest, int minimum) {
    // ServerCheck reads both numbers under the same lock, so it cannot see one new and one old.
    std::lock_guard<std::mutex> lock(mutex_);
    options_.latestAppVersion = latest;
    options_.minimumAppVersion = minimum;
}

void DevServer::SetServerTimeOffset(double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    options_.serverTimeOffsetSeconds = seconds;
}

void DevServer::AddPost(int32_t userID, int type, int amount, const std::string& key, const std::string& message) {
    std::lock_guard<std::mutex> lock(mutex_);
    Stmt s(db_, "INSERT INTO mail (userID, type, amount, key, message, dateUTC) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    s.Bind(1, userID).Bind(2, type).Bind(3, amount).Bind(4, key).Bind(5, message).Bind(6, IsoUtcNow()).Run();
}

void DevServer::SetCrosspromotion(json datas) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Anything but an array is stored as an empty one, because the client's reply field is a list.
    crosspromotion_ = datas.is_array() ? std::move(datas) : json::array();
}

// Returned as a copy made under the lock; reports arriving later do not change it.
std::vector<ErrorReport> DevServer::ErrorReports() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return errorReports_;
}

size_t DevServer::RefusedErrorReports() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return refusedReports_;
}

std::vector<Exchange> DevServer::Exchanges() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return exchanges_;
}

std::vector<Exchange> DevServer::ExchangesOf(int protocolType) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Exchange> out;
    for (const auto& e : exchanges_)
        if (e.protocolType == protocolType) out.push_back(e);
    return out;
}

// Clears only what was observed. Accounts and other database rows, pending faults and the content
// server's own records stay.
void DevServer::ClearRecords() {
    std::lock_guard<std::mutex> lock(mutex_);
    exchanges_.clear();
    errorReports_.clear();
    refusedReports_ = 0;
    maxConcurrent_ = 0;
}

std::optional<std::string> DevServer::UserData(int32_t userID, const std::string& category) const {
    std::lock_guard<std::mutex> lock(mutex_);
    Stmt s(db_, "SELECT data FROM userdata WHERE userID = ?1 AND category = ?2");
    s.Bind(1, userID).Bind(2, category);
    // No value means that nothing is stored, which is not the same as stored empty data.
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

// Creates or replaces the row without looking for an account; a download still needs one.
void DevServer::SetUserData(int32_t userID, const std::string& category, const std::string& data) {
    std::lock_guard<std::mutex> lock(mutex_);
    Stmt s(db_, "INSERT OR REPLACE INTO userdata VALUES (?1, ?2, ?3)");
    s.Bind(1, userID).Bind(2, category).Bind(3, data).Run();
}

std::optional<std::string> DevServer::NickName(int32_t userID) const {
    std::lock_guard<std::mutex> lock(mutex_);
    Stmt s(db_, "SELECT nickName FROM accounts WHERE userID = ?1");
    s.Bind(1, userID);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

int64_t DevServer::SimpleLogCount(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    Stmt s(db_, "SELECT count FROM simplelog WHERE logKey = ?1");
    s.Bind(1, key);
    // A key that was never logged counts as 0.
    return s.Step() ? s.Int(0) : 0;
}

int DevServer::AccountCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    Stmt s(db_, "SELECT count(*) FROM accounts");
    return s.Step() ? int(s.Int(0)) : 0;
}

}  // namespace devserver
