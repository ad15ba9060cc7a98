/*
 * Serves bundle files from disk and can make chosen files fail or arrive damaged. The route set up
 * by MountContent calls Serve, which records the request, uses up one fault for the file name and
 * only then looks at the disk. Faults and records share mutex_, as server threads and the callers
 * of the other methods use them at the same time; the lock is released before the file is read.
 */
#include "devserver/ContentServer.h"

#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace devserver {

void ContentServer::FailFile(const std::string& fileName, int status, int times) {
    std::lock_guard<std::mutex> lock(mutex_);
    // One fault per file name: a new one of either kind replaces the old one and its remaining
    // count.
    faults_[fileName] = Fault{status, times};
}

void ContentServer::DamageFile(const std::string& fileName, int times) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Serve does not return this status. It goes on to the file, so a damaged file that does not
    // exist still answers 404.
    faults_[fileName] = Fault{200, times, true};
}

bool ParseDamagedBundle(const std::string& text, std::string* name, int* times, std::string* error) {
    // Without a colon, substr takes the whole text: "chapter_1" gives one time, "chapter_1:3"
    // gives three.
    const size_t colon = text.find(':');
    *name = text.substr(0, colon);
    *times = 1;
    if (name->empty() || name->find('/') != std::string::npos || *name == "." || *name == "..") {
        if (error) *error = "a damaged bundle needs a file name, got \"" + text + "\"";
        return false;
    }
    if (colon == std::string::npos) return true;
    const std::string count = text.substr(colon + 1);
    char* end = nullptr;
    const long n = std::strtol(count.c_str(), &end, 10);
    // A character left at end refuses counts such as "3x", and the upper limit keeps the value
    // within an int.
    if (count.empty() || *end || n <= 0 || n > 1000000) {
        if (error) *error = "a damaged bundle's count must be a positive number, got \"" + text + "\"";
        return false;
    }
    *times = int(n);
    return true;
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
        // The name must follow a slash: "chapter_1" counts ".../7/chapter_1" but not
        // ".../7/my_chapter_1". The size test keeps the subtraction from wrapping round.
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
    bool damaged = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before any check, so failed and missing files count as requests too.
        requests_.push_back(path);
        queries_.push_back(query);
        auto it = faults_.find(fileName);
        if (it != faults_.end()) {
            // Status and damage are copied out first, because the last use erases the entry. A
            // count of -1 is never reduced.
            const int status = it->second.status;
            damaged = it->second.damaged;
            if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
            if (!damaged) {
                *body = "injected failure";
                return status;
            }
        }
    }
    // The route only lets plain names through; "." and ".." are refused here.
    if (fileName == "." || fileName == ".." || fileName.empty()) {
        *body = "not found";
        return 404;
    }
    const fs::path file = fs::path(root) / "AssetBundles" / platform / folder / fileName;
    // With an error code the check reports a bad path as false instead of throwing.
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        *body = "not found";
        return 404;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    *body = ss.str();
    // A transfer spoiled on the way: same length, no byte left as it was.
    if (damaged)
        for (char& c : *body) c = static_cast<char>(c ^ 0x5A);
    return 200;
}

std::shared_ptr<ContentServer> MountContent(httplib::Server& server, const std::string& rootFolder) {
    // The route's handler holds a share too, so the object lives on when the caller drops its
    // handle.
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
