/*
 * Serves the balance and localization tables over HTTP, with faults that can be switched on per
 * table type. A mounted GET route hands its query values to Serve, which checks the request,
 * applies a pending fault, builds the table afresh from the JSON sources and encrypts it on
 * demand. One mutex guards the faults, the request log and the release counter, since requests may
 * arrive on several threads. It is not recursive, so code holding it must let go before calling a
 * method that takes it.
 */
#include "devserver/TableDataServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "net/wire/Envelope.h"
#include "tools/tablegen/TableGen.h"

namespace devserver {
namespace {

// Directory order is unspecified, so the paths are sorted to give the same file order on each run.
// A folder that cannot be opened sets `ec` and yields an empty list instead of throwing.
std::vector<std::string> SourcesIn(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

TableDataServer::TableDataServer(TableDataOptions options) : options_(std::move(options)) {
    if (options_.cipherKeyHex.empty()) options_.cipherKeyHex = DefaultCipherKeyHex();
    if (options_.password.empty()) options_.password = DefaultErrorLogPassword();
}

void TableDataServer::SetFault(const std::string& type, Fault fault) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_[type] = fault;
}

void TableDataServer::ClearFaults() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        faults_.clear();
    }
    // Called after the inner scope has given up the lock, because ReleaseHeld takes the same
    // mutex.
    ReleaseHeld();
}

void TableDataServer::ReleaseHeld() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A counter rather than a flag: a held request waits for a change from the value it saw,
        // so a release ends the holds already running and leaves later ones alone.
        ++releases_;
    }
    wake_.notify_all();
}

std::vector<TableDataServer::Request> TableDataServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::string TableDataServer::TableJson(const std::string& type, std::string* error) const {
    // Anything other than "balance_v2" is read as localization here; Serve turns unknown types
    // away beforehand.
    const bool balance = type == "balance_v2";
    const tablegen::Kind kind = balance ? tablegen::Kind::Balance : tablegen::Kind::Localization;
    const auto folder = std::filesystem::path(options_.tablesRoot) / (balance ? "balance" : "localization");
    engine::SaveFile::Table table;
    if (!tablegen::ReadSources(kind, SourcesIn(folder), table, error)) return "";
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    const std::string balancePrefix = "DataBalance_";
    for (const auto& [key, value] : table) {
        if (balance) {
            nlohmann::ordered_json item;
            // Drops the 12 characters of the prefix, so "DataBalance_Abc" becomes "Abc".
            item["KeyData"] = key.substr(balancePrefix.size());
            item["ValueData"] = value;
            item["Version"] = 1;
            entries.push_back(std::move(item));
        } else {
            // Each localization value is already the entry's JSON.
            entries.push_back(nlohmann::ordered_json::parse(value));
        }
    }
    return entries.dump();
}

int TableDataServer::Serve(const std::string& type, const std::string& appId, const std::string& password,
                           const std::string& encrypt, std::string* body) {
    Request record;
    record.type = type;
    record.passwordAccepted = !options_.password.empty() && password == options_.password;
    // Every reply leaves through this lambda, so each request is logged once with its final
    // status. It locks the mutex itself and must not be called while the lock is held.
    auto answer = [&](int status, std::string text) {
        record.status = status;
        *body = std::move(text);
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(record);
        return status;
    };
    // These checks come before the fault lookup, so a refused request does not use up a fault.
    if (!record.passwordAccepted) return answer(403, "refused");
    if (type != "balance_v2" && type != "localization_v2") return answer(400, "unknown type");
    if (appId != std::to_string(options_.appId)) return answer(400, "unknown application");

    std::optional<Fault> fault;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        auto it = faults_.find(type);
        if (it != faults_.end()) {
            // The copy is taken before the count drops, so the last use still applies after the
            // entry is erased. With times = 2, two requests meet the fault; a count of 0 or less
            // stays until cleared.
            fault = it->second;
            if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
        }
        if (fault && fault->kind == FaultKind::NoAnswer) {
            const uint64_t releases = releases_;
            // Waiting gives up the mutex, so other requests and ReleaseHeld can go on meanwhile.
            // The hold ends by release or timeout, and the switch below then answers 500.
            wake_.wait_for(lock, std::chrono::duration<double>(options_.noAnswerSeconds),
                           [&] { return releases_ != releases; });
        }
    }
    if (fault) {
        switch (fault->kind) {
            case FaultKind::EmptyBody:
                return answer(200, "");
            case FaultKind::BadBase64:
                return answer(200, "%%% not base64 %%%");
            // These kinds change nothing here: the request goes on to the normal table reply.
            case FaultKind::None:
            case FaultKind::ReplyCode:
                break;
            default:
                return answer(500, "fault");
        }
    }
    std::string error;
    const std::string json = TableJson(type, &error);
    // An empty table would still dump as "[]", so empty text can only mean that the sources
    // failed.
    if (json.empty()) return answer(500, error);
    if (encrypt != "1") return answer(200, json);
    const std::optional<XTea> cipher = wire::KeyFromHex(options_.cipherKeyHex);
    if (!cipher) return answer(500, "the data server has no valid key");
    return answer(200, wire::EncryptString(json, *cipher));
}

std::shared_ptr<TableDataServer> MountTableData(httplib::Server& server, TableDataOptions options) {
    auto data = std::make_shared<TableDataServer>(std::move(options));
    server.Get("/utils/GetJSONData.aspx", [data](const httplib::Request& req, httplib::Response& res) {
        // An absent query key reads as empty text: no password gives 403, and no encrypt gives
        // clear JSON.
        auto param = [&req](const char* key) {
            return req.has_param(key) ? req.get_param_value(key) : std::string();
        };
        std::string body;
        res.status = data->Serve(param("type"), param("appid"), param("password"), param("encrypt"), &body);
        res.set_content(body, "text/plain");
    });
    return data;
}

}  // namespace devserver
