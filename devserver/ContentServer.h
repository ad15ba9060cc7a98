#pragma once
// The content server on loopback: bundle files and their manifests by plain GET under
// "/AssetBundles/{Android,iOS}/<version folder>/<name>" (the "t=" query is ignored), with injected failures
// per file name and a record of what was served.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace httplib {
class Server;
}

namespace devserver {

class ContentServer {
  public:
    // Requests for `fileName` ("chapter_1" or "chapter_1.manifest") answer `status` with no file, `times`
    // times (-1: until cleared).
    void FailFile(const std::string& fileName, int status = 500, int times = -1);
    // Requests for `fileName` answer 200 with a damaged copy of the file (every byte changed, the length
    // kept), `times` times (-1: until cleared).
    void DamageFile(const std::string& fileName, int times = 1);
    void ClearFaults();

    // Paths asked for (without query), in order, and how many asked for one file name.
    std::vector<std::string> Requests() const;
    int RequestCount(const std::string& fileName) const;
    // The queries that came with them, in the same order.
    std::vector<std::string> Queries() const;
    void ClearRecords();

    // Answers one request; the status and the body to send (used by the mounted route).
    int Serve(const std::string& root, const std::string& platform, const std::string& folder,
              const std::string& fileName, const std::string& query, std::string* body);

  private:
    struct Fault {
        int status = 500;
        int times = -1;
        bool damaged = false;  // serve the file spoiled instead of `status`
    };
    mutable std::mutex mutex_;
    std::map<std::string, Fault> faults_;
    std::vector<std::string> requests_;
    std::vector<std::string> queries_;
};

// Reads "NAME[:TIMES]" (a bundle served damaged TIMES times, 1 when not given) into `out`; false with a
// message for an empty name, a name with a path in it or a count that is no positive number.
bool ParseDamagedBundle(const std::string& text, std::string* name, int* times, std::string* error);

// Mounts the content routes on `server`, serving files under `rootFolder`; the returned handle injects
// failures and reads the record (it stays valid as long as the server serves).
std::shared_ptr<ContentServer> MountContent(httplib::Server& server, const std::string& rootFolder);

}  // namespace devserver
