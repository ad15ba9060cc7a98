#pragma once
// The data server of the table build tool on loopback: GET "/utils/GetJSONData.aspx" with the query keys
// type ("balance_v2" or "localization_v2"), appid, password and encrypt answers the table built from the
// readable table sources as a JSON array of entries, Base64 XTEA text when encrypt is 1. A wrong password
// is refused with 403, an unknown type or application with 400. Faults per type, as the game server has.
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devserver/DevServer.h"

namespace httplib {
class Server;
}

namespace devserver {

struct TableDataOptions {
    // Holds "balance/" and "localization/" with the readable sources (data/tables).
    std::string tablesRoot;
    std::string cipherKeyHex;  // as the game's "net.cipherKey"
    std::string password;      // as the game's "net.errorLogPassword"
    int appId = 53;
    double noAnswerSeconds = 30;  // longest hold of a NoAnswer fault
};

class TableDataServer {
  public:
    struct Request {
        std::string type;
        bool passwordAccepted = false;
        int status = 0;
    };

    // An empty key or password takes the shipped default of the game server.
    explicit TableDataServer(TableDataOptions options);
    ~TableDataServer() { ReleaseHeld(); }

    // Requests for `type` meet `fault` (Http500, NoAnswer, EmptyBody or BadBase64), `fault.times` times.
    void SetFault(const std::string& type, Fault fault);
    void ClearFaults();
    // Ends every NoAnswer hold now (answered with 500).
    void ReleaseHeld();

    // The password itself is never kept.
    std::vector<Request> Requests() const;

    // The table `type` as the reply's clear JSON text; empty with `error` set when the sources are bad.
    std::string TableJson(const std::string& type, std::string* error) const;

    // Answers one request: the status and the body.
    int Serve(const std::string& type, const std::string& appId, const std::string& password,
              const std::string& encrypt, std::string* body);

  private:
    TableDataOptions options_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    uint64_t releases_ = 0;
    std::map<std::string, Fault> faults_;
    std::vector<Request> requests_;
};

// Mounts the data route on `server`; the handle stays valid as long as the server serves.
std::shared_ptr<TableDataServer> MountTableData(httplib::Server& server, TableDataOptions options);

}  // namespace devserver
