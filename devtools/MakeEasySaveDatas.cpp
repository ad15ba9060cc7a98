#include "devtools/MakeEasySaveDatas.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <memory>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "engine/config/Settings.h"
#include "engine/http/HttpClient.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Paths.h"
#include "engine/storage/SaveFile.h"
#include "net/ProtocolUtil.h"
#include "net/VelkErrorManager.h"

ENGINE_REGISTER_COMPONENT(MakeEasySaveDatas)

namespace {
// What differs between the two tables.
struct TableJob {
    const char* type;       // the query's "type"
    const char* table;      // the name in the event
    const char* assetName;  // shipped text asset, also the save file's stem
    const char* doneLine;
    // An entry's store key is these fields' texts joined; the value field is a text too.
    std::vector<const char*> keyFields;
    const char* valueField;
    // Keys the store keeps for itself (its marker and version map): an entry under one would overwrite them.
    std::vector<const char*> reservedKeys;
};
const TableJob kBalance{"balance_v2",
                        "balance",
                        "B2GVHaBkxC",
                        "Make Balance",
                        {"KeyData"},
                        "ValueData",
                        {BalanceDataManager_v2::kMarkerKey, BalanceDataManager_v2::kVersionKey}};
const TableJob kLocalization{"localization_v2",
                             "localization",
                             "L2xXieoJDX",
                             "Make Localization",
                             {"Language", "Localization_Key"},
                             "Localization_Data",
                             {LocalizationDataManager_v2::kMarkerKey, LocalizationDataManager_v2::kVersionKey}};

// The first member name an object of `text` holds twice, or nullopt. The reader keeps only the last of
// them, so a record that repeats one cannot be kept as the server sent it.
std::optional<std::string> RepeatedMember(const std::string& text) {
    std::vector<std::unordered_set<std::string>> open;
    std::optional<std::string> repeated;
    nlohmann::json::parser_callback_t look = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using E = nlohmann::json::parse_event_t;
        if (event == E::object_start) open.emplace_back();
        else if (event == E::object_end && !open.empty()) open.pop_back();
        else if (event == E::key && !open.empty() && !repeated && !open.back().insert(parsed.get<std::string>()).second)
            repeated = parsed.get<std::string>();
        return true;
    };
    [[maybe_unused]] const nlohmann::json whole = nlohmann::json::parse(text, look, false);
    return repeated;
}

// Why the reply cannot become the table, or "" when it can: at least one entry, each an object whose key
// and value fields are texts, the key not empty and no key twice. Checked before anything is deleted.
std::string CheckEntries(const TableJob& job, const std::string& text) {
    const nlohmann::json entries = nlohmann::json::parse(text, nullptr, false);
    if (!entries.is_array()) return "the reply is not an array of table entries";
    if (entries.empty()) return "the reply holds no entries";
    if (auto member = RepeatedMember(text)) return "an entry names its member " + *member + " twice";
    std::unordered_set<std::string> keys;
    for (size_t i = 0; i < entries.size(); ++i) {
        const nlohmann::json& e = entries[i];
        const std::string at = "entry " + std::to_string(i);
        if (!e.is_object()) return at + " is not a record";
        std::string key;
        for (const char* field : job.keyFields) {
            auto it = e.find(field);
            if (it == e.end() || !it->is_string()) return at + " has no text " + field;
            key += it->get<std::string>();
        }
        auto value = e.find(job.valueField);
        if (value == e.end() || !value->is_string()) return at + " has no text " + job.valueField;
        if (key.empty()) return at + " has an empty key";
        if (!keys.insert(key).second) return at + " repeats the key " + key;
        for (const char* reserved : job.reservedKeys)
            if (key == reserved) return at + " has the key " + key + ", which the store keeps for itself";
    }
    return "";
}

void Refuse(const TableJob& job, const std::string& why) {
    engine::Log::Warn(std::string(job.doneLine) + ": " + why + "; the table files are left as they were");
}

// Counts a table's job as ended on whichever path the routine leaves by, written only when it says so.
struct JobEnd {
    std::shared_ptr<MakeEasySaveDatas::Jobs> jobs;
    bool written = false;
    ~JobEnd() {
        ++jobs->ended;
        if (written) ++jobs->written;
    }
};

// One table: fetch, decipher, read the whole array, and only then replace the save file and the asset.
template <class Item, class Store>
engine::Routine Download(TableJob job, engine::Ref<Store> store, std::shared_ptr<MakeEasySaveDatas::Jobs> jobs) {
    JobEnd end{std::move(jobs)};
    const std::string url = MakeEasySaveDatas::RequestUrl(job.type);
    if (url.empty()) {
        Refuse(job, std::string("no data server is set (") + MakeEasySaveDatas::kDataServerSetting + ")");
        co_return;
    }
    auto request = engine::HttpRequest::Create("GET", url);
    request->SetTimeout(double(engine::Settings::GetInt(MakeEasySaveDatas::kTimeoutSetting, 60)));
    request->Send();
    while (!request->IsDone()) co_await engine::WaitSeconds(0.1);

    if (!request->IsSuccessStatus()) {
        Refuse(job, request->State() == engine::HttpState::Finished
                        ? "the data server answered " + std::to_string(request->StatusCode())
                        : std::string("the request ended ") + engine::ToString(request->State()));
        co_return;
    }
    std::string why;
    const std::optional<std::string> text = ProtocolUtil::DecryptString(request->Text(), &why);
    if (!text) {
        Refuse(job, "the reply does not decipher (" + why + ")");
        co_return;
    }
    why = CheckEntries(job, *text);
    if (!why.empty()) {
        Refuse(job, why);
        co_return;
    }
    std::vector<Item> items;
    if (!engine::json::Read(*text, items, &why)) {
        Refuse(job, "the reply is not an array of table entries (" + why + ")");
        co_return;
    }
    if (!store) {
        Refuse(job, "its store is gone");
        co_return;
    }

    const std::string saveFile = std::string(job.assetName) + ".es";
    StoreFile& file = store->Store();
    // Put back if the write fails, so that a failure leaves the file as it was.
    const std::optional<std::string> before = engine::SaveFile::ReadBytes(file.Folder(), saveFile);
    if (!file.DeleteAndReopen()) {
        Refuse(job, "could not delete " + saveFile);
        co_return;
    }
    file.ClearCache();
    if (!store->SetDatas_Fast(&items)) {
        const bool restored = before ? file.ReplaceWith(*before) : file.DeleteAndReopen();
        engine::Log::Error(std::string(job.doneLine) + ": writing " + saveFile + " failed; " +
                           (restored ? saveFile + " and the asset are left as they were"
                                     : "the asset is left as it was, " + saveFile + " could not be put back"));
        co_return;
    }
    store->SetData(Store::kMarkerKey, "Loaded");
    if (!file.Commit()) co_return;

    const std::string out = MakeEasySaveDatas::OutputPath(std::string(job.assetName) + ".txt");
    const std::optional<std::string> bytes = engine::SaveFile::ReadBytes(file.Folder(), saveFile, &why);
    std::error_code ec;
    const std::filesystem::path outPath(out);
    std::filesystem::create_directories(outPath.parent_path(), ec);
    if (!bytes || ec ||
        !engine::SaveFile::WriteBytes(outPath.parent_path().string(), outPath.filename().string(), *bytes,
                                      &why)) {
        engine::Log::Error(std::string(job.doneLine) + ": could not write " + out + ": " +
                           (ec ? ec.message() : why));
        co_return;
    }
    GameUtils::Log(job.doneLine);
    end.written = true;
    // What the file holds, not what the reply listed: the store's marker and version map are not entries.
    size_t stored = 0;
    for (const auto& [key, value] : file.File().Entries())
        if (key.rfind(file.keyPrefix, 0) == 0 && key != file.keyPrefix + Store::kMarkerKey &&
            key != file.keyPrefix + Store::kVersionKey)
            ++stored;
    engine::EventLog::Emit("table_written", {{"table", job.table}, {"path", out}, {"entries", stored}},
                           std::string("table ") + job.table + " written to " + out + " (" +
                               std::to_string(stored) + " entries)");
}

template <class Store>
Store* FindStore(engine::Component& tool, Store* MainCore::*member) {
    MainCore* core = MainCore::Instance();
    if (core && core->*member) return core->*member;
    return tool.GetComponent<Store>();
}
}  // namespace

std::string MakeEasySaveDatas::RequestUrl(const std::string& type) {
    std::string server = engine::Settings::Get(kDataServerSetting, "");
    if (server.empty()) return "";
    while (!server.empty() && server.back() == '/') server.pop_back();
    // The data route itself, as a server's start-up line may print it, names the same server.
    constexpr std::string_view kRoute = "/utils/GetJSONData.aspx";
    if (server.size() >= kRoute.size() &&
        std::equal(kRoute.begin(), kRoute.end(), server.end() - kRoute.size(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
        server.resize(server.size() - kRoute.size());
    const std::string password =
        engine::Settings::Get(VelkErrorManager::kPasswordSetting, VelkErrorManager::kShippedPassword);
    return server + "/utils/GetJSONData.aspx?type=" + engine::HttpClient::EscapeQueryValue(type) +
           "&appid=" + std::to_string(kAppId) +
           "&password=" + engine::HttpClient::EscapeQueryValue(password) + "&encrypt=1";
}

std::string MakeEasySaveDatas::OutputPath(const std::string& fileName) {
    std::string folder = engine::Settings::Get(kOutputFolderSetting, "");
    if (folder.empty())
        folder = (std::filesystem::path(engine::Paths::PersistentDataPath()) / "TableBuild").string();
    return (std::filesystem::path(folder) / "00_Orvane" / "Resources" / fileName).string();
}

BalanceDataManager_v2* MakeEasySaveDatas::Balance() {
    return FindStore(*this, &MainCore::balanceDataManager_v2);
}
LocalizationDataManager_v2* MakeEasySaveDatas::Localization() {
    return FindStore(*this, &MainCore::localizationDataManager_v2);
}

void MakeEasySaveDatas::Start() {
    GameUtils::Log("DownloadAndMakeFile()");
    StartRoutine(HttpGet_Balance_v2());
    StartRoutine(HttpGet_Localization_v2());
}

engine::Routine MakeEasySaveDatas::HttpGet_Balance_v2() {
    return Download<PData_BalanceItem_v2>(kBalance, engine::Ref<BalanceDataManager_v2>(Balance()), jobs_);
}

engine::Routine MakeEasySaveDatas::HttpGet_Localization_v2() {
    return Download<PData_LocalizationItem_v2>(kLocalization,
                                               engine::Ref<LocalizationDataManager_v2>(Localization()), jobs_);
}
