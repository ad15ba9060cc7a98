#include "devserver/ContentServer.h"

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace devserver {

void ContentServer::FailFile(const std::string& fileName, int status, int times) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_[fileName] = Fault{status, times};
}

void ContentServer::ClearFaults() {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.clear();
}

std::vector<std::string> ContentServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::vector<std::string> ContentServer::Queries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queries_;
}

int ContentServer::RequestCount(const std::string& fileName) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const std::string& path : requests_) {
        if (path.size() >= fileName.size() + 1 &&
            path.compare(path.size() - fileName.size(), fileName.size(), fileName) == 0 &&
            path[path.size() - fileName.size() - 1] == '/') {
            ++n;
        }
    }
    return n;
}

void ContentServer::ClearRecords() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
    queries_.clear();
}

int ContentServer::Serve(const std::string& root, const std::string& platform, const std::string& folder,
                         const std::string& fileName, const std::string& query, std::string* body) {
    const std::string path = "/AssetBundles/" + platform + "/" + folder + "/" + fileName;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(path);
        queries_.push_back(query);
        auto it = faults_.find(fileName);
        if (it != faults_.end()) {
            const int status = it->second.status;
            if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
            *body = "injected failure";
            return status;
        }
    }
    // The route only lets plain names through; "." and ".." are refused here.
    if (fileName == "." || fileName == ".." || fileName.empty()) {
        *body = "not found";
        return 404;
    }
    const fs::path file = fs::path(root) / "AssetBundles" / platform / folder / fileName;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        *body = "not found";
        return 404;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    *body = ss.str();
    return 200;
}

std::shared_ptr<ContentServer> MountContent(httplib::Server& server, const std::string& rootFolder) {
    auto content = std::make_shared<ContentServer>();
    server.Get(R"(/AssetBundles/(Android|iOS)/([0-9]+)/([A-Za-z0-9_.\-]+))",
               [content, rootFolder](const httplib::Request& req, httplib::Response& res) {
                   std::string query;
                   for (const auto& [k, v] : req.params) query += (query.empty() ? "" : "&") + k + "=" + v;
                   std::string body;
                   res.status = content->Serve(rootFolder, req.matches[1], req.matches[2], req.matches[3],
                                               query, &body);
                   res.set_content(body, res.status == 200 ? "application/octet-stream" : "text/plain");
               });
    return content;
}

}  // namespace devserver
