// The older account operations, answered as the first login exchange had them: Create_v1 and Login_v4
// sign in as the current create-or-login does and carry the older records; UserDatas_V2 keeps one text per
// data key and account.
#include <sqlite3.h>

#include <optional>

#include "devserver/DevServer.h"

namespace devserver {
namespace {
using json = nlohmann::json;
using ojson = nlohmann::ordered_json;

void EnsureTable(sqlite3* db) {
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS older_userdatas (userID INTEGER, key INTEGER, dataJSON TEXT, "
                 "PRIMARY KEY (userID, key))",
                 nullptr, nullptr, nullptr);
}

// The account's stored data, as UserDatas_JSON records in key order.
ojson StoredDatas(sqlite3* db, int64_t userID) {
    EnsureTable(db);
    ojson list = ojson::array();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, dataJSON FROM older_userdatas WHERE userID = ?1 ORDER BY key", -1, &s,
                       nullptr);
    sqlite3_bind_int64(s, 1, userID);
    while (s && sqlite3_step(s) == SQLITE_ROW) {
        ojson item;
        item["key"] = sqlite3_column_int64(s, 0);
        const unsigned char* text = sqlite3_column_text(s, 1);
        item["dataJSON"] = text ? json(reinterpret_cast<const char*>(text)) : json(nullptr);
        list.push_back(std::move(item));
    }
    sqlite3_finalize(s);
    return list;
}

// The device the account last signed in on; none for an unknown account.
std::optional<std::string> CurrentDevice(sqlite3* db, int64_t userID) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT currentDevice FROM accounts WHERE userID = ?1", -1, &s, nullptr);
    sqlite3_bind_int64(s, 1, userID);
    std::optional<std::string> device;
    if (s && sqlite3_step(s) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(s, 0);
        device = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(s);
    return device;
}

int64_t UserIdOf(const std::string& createOrLoginRecord) {
    const json reply = json::parse(createOrLoginRecord, nullptr, false);
    if (!reply.is_object() || !reply.contains("UserInfoData")) return 0;
    return reply["UserInfoData"].value("UniqueID", int64_t(0));
}
}  // namespace

DevServer::Reply DevServer::Create_v1(const json& req) {
    Reply signIn = CreateOrLogin(req);
    if (signIn.rCode != Code::Success) return signIn;
    ojson out;
    out["UserDatasJSON"] = StoredDatas(db_, UserIdOf(signIn.record));
    return Reply{Code::Success, out.dump(), ""};
}

DevServer::Reply DevServer::Login_v4(const json& req) {
    Reply signIn = CreateOrLogin(req);
    if (signIn.rCode != Code::Success) return signIn;
    const ojson account = ojson::parse(signIn.record);
    // The older tables are no longer served: each comes as an empty table of version 0.
    ojson out;
    out["UserInfoData"] = account["UserInfoData"];
    out["BalanceData"] = {{"BalanceDataVersion", 0}, {"BalanceDataList", ojson::array()}};
    out["LocalizationData"] = {{"LocalizationDataVersion", 0}, {"LocalizationDataList", ojson::array()}};
    out["NoticeData"] = {{"NoticeDataVersion", 0}, {"NoticeDataList", ojson::array()}};
    out["CrosspromotionData"] = {{"CrossPromotionDataVersion", 0},
                                 {"CrosspromotionDataList", ojson::array()}};
    ojson rewarded;
    rewarded["RewardedCrosspromotionDataVersion"] = 0;
    rewarded["RewardedCrosspromotionData"] = {
        {"CrossPromotion_AppID", 0}, {"RewardType", 0}, {"RewradAmount", 0}};
    out["RewardedCrosspromotionData"] = rewarded;
    out["PostData"] = {{"postItems", ojson::array()}};
    out["UserDatasJSON"] = StoredDatas(db_, UserIdOf(signIn.record));
    ojson rank;
    for (const char* field : {"RankKey", "Rank", "Score", "NickName", "TopNickName", "TopScore"})
        rank[field] = "";
    out["RankData"] = rank;
    out["SaleEventJSON"] = "";
    return Reply{Code::Success, out.dump(), ""};
}

DevServer::Reply DevServer::UserDatas_V2(const json& req) {
    const auto id = req.find("UniqueID");
    const int64_t userID = id != req.end() && id->is_number_integer() ? id->get<int64_t>() : 0;
    const std::optional<std::string> device = CurrentDevice(db_, userID);
    if (!device) return Reply{Code::NotFindUser, "{}", ""};
    // As with the current upload: only the device that signed in last may read or write the account.
    const auto asked = req.find("DeviceID");
    if (asked == req.end() || !asked->is_string() || asked->get<std::string>() != *device)
        return Reply{Code::SessionFail, "{}", ""};
    const auto callType = req.find("CallType");
    const int64_t call =
        callType != req.end() && callType->is_number_integer() ? callType->get<int64_t>() : -1;
    if (call != 0 && call != 1) return Reply{Code::Fail, "{}", "CallType must be Update (0) or Select (1)"};
    EnsureTable(db_);
    const auto datas = req.find("jsonDatas");
    if (call == 0 && datas != req.end() && datas->is_array()) {
        for (const json& item : *datas) {
            if (!item.is_object() || !item.contains("key") || !item["key"].is_number_integer()) continue;
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO older_userdatas VALUES (?1, ?2, ?3)", -1, &s,
                               nullptr);
            sqlite3_bind_int64(s, 1, userID);
            sqlite3_bind_int64(s, 2, item["key"].get<int64_t>());
            const auto text = item.find("dataJSON");
            if (text != item.end() && text->is_string()) {
                const std::string& v = text->get_ref<const std::string&>();
                sqlite3_bind_text(s, 3, v.c_str(), int(v.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_null(s, 3);
            }
            if (s) sqlite3_step(s);
            sqlite3_finalize(s);
        }
    }
    ojson out;
    out["jsonDatas"] = StoredDatas(db_, userID);
    return Reply{Code::Success, out.dump(), ""};
}

}  // namespace devserver
