/*
 * Starts the development server inside the test process and talks to it over local HTTP in the
 * encrypted wire format, apart from the last test, which only parses option text. Client wraps a
 * record in an envelope, encrypts and posts it, then undoes the same layers on the answer.
 * Requests change accounts, mail, rankings and stored data, and the tests read the result back
 * through further requests or through the server's own accessors. A server has to be started
 * before a Client is made for it, because the client takes its port when constructed. Fault
 * options and SetFault make chosen replies go wrong.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "devserver/ContentServer.h"
#include "devserver/DevServer.h"
#include "net/wire/Base64.h"
#include "net/wire/Envelope.h"
#include "tests/support/TestFolder.h"

namespace {

using nlohmann::json;
using namespace devserver;

// Talks to the server the way the game's wire format says, without any of the game's own code.
class Client {
public:
    // The key is the server's default one, so this client can read only servers that run with the
    // default cipher key.
    explicit Client(const DevServer& s) : http_("127.0.0.1", s.Port()), key_(*wire::KeyFromHex(DefaultCipherKeyHex())) {
        http_.set_read_timeout(3, 0);
    }
    // The defaults stand for "no answer": status 0 with null envelope and record. Each later
    // member is filled only if the one before it could be read.
    struct Reply {
        int status = 0;
        std::string body;
        json envelope;  // null when the body did not decipher
        json record;
    };
    // The record is JSON text inside the envelope's JSON, so it is serialized twice before
    // encryption. The answer is peeled in reverse: decrypt, parse the envelope, then parse the
    // string in its JSONProtocol field.
    Reply Call(int op, const json& record, const std::string& path = "/Pellor_Protocol.aspx") {
        json env = {{"ProtocolType", op}, {"JSONProtocol", record.dump()}};
        auto res = http_.Post(path.c_str(), wire::EncryptString(env.dump(), key_), "application/json;charset=UTF-8");
        Reply r;
        // A timeout or failed connection gives no HTTP result, and the caller sees status 0.
        if (!res) return r;
        r.status = res->status;
        r.body = res->body;
        if (auto clear = wire::DecryptString(res->body, key_)) {
            // With exceptions turned off a bad parse gives a discarded value, which is not an
            // object, so the record below stays null and the test does not abort.
            r.envelope = json::parse(*clear, nullptr, false);
            // A missing field is read as the text "null", which parses to a JSON null.
            if (r.envelope.is_object()) r.record = json::parse(r.envelope.value("JSONProtocol", "null"), nullptr, false);
        }
        return r;
    }
    // Gives -1 when the envelope could not be read or has no rCode. The reply codes exercised
    // below run from 0 to 11, so -1 cannot be mistaken for one of them.
    int Code(const Reply& r) { return r.envelope.is_object() ? r.envelope.value("rCode", -1) : -1; }
    // Guests are told apart by device and Google accounts by ID; the tests below rely on both.
    // Returns the account's number.
    int32_t Login(const std::string& device, const std::string& type = "Guest", const std::string& id = "") {
        auto r = Call(Op::CreateOrLogin, {{"ID", id}, {"Type", type}, {"DeviceID", device}, {"RealDeviceID", "os"},
                                          {"Platform", "Android"}, {"AppID", 53}});
        return r.record["UserInfoData"].value("UniqueID", 0);
    }
    // Public so that tests can change the timeout and send requests that do not follow the
    // envelope format.
    httplib::Client http_;

private:
    XTea key_;
};

// The fields that signed requests have in common; tests add what their operation needs. User 0 is
// used where no account is signed in.
json Head(int32_t user, const std::string& device, int version = 5) {
    return {{"userID", user}, {"serverID", 0}, {"instantID", device}, {"realDeviceID", "os"}, {"socialType", "Guest"},
            {"socialID", ""}, {"platform", "Android"}, {"appID", 53}, {"appVersion", version}};
}

TEST(DevServerTest, AccountsProgressNicknamesAndBans) {
    DevServer server;
    ASSERT_TRUE(server.Start());
    Client c(server);
    const int32_t a = c.Login("devA");
    EXPECT_GT(a, 0);
    EXPECT_EQ(c.Login("devA"), a);
    const int32_t b = c.Login("devB");
    EXPECT_NE(b, a);
    // Two devices with the same Google ID reach one account, so the ID decides here and not the
    // device.
    EXPECT_EQ(c.Login("devX", "Google", "g-1"), c.Login("devY", "Google", "g-1"));

    json upload = Head(a, "devA");
    upload["controlDataList"] = {{{"userDataControlType", 2}, {"userDataCategory", "Coin"}, {"userID", a}, {"userData", "[5]"}},
                                 {{"userDataControlType", 3}, {"userDataCategory", "Gone"}, {"userID", a}, {"userData", nullptr}}};
    auto up = c.Call(Op::UserData, upload);
    EXPECT_EQ(c.Code(up), Code::Success);
    // The value is kept as the text that was sent, so "[5]" comes back as a string and not as a
    // JSON array.
    EXPECT_EQ(server.UserData(a, "Coin"), "[5]");
    json down = Head(a, "devA");
    down["requestUserID"] = a;
    auto got = c.Call(Op::DownloadUserData, down);
    // Only Coin comes back; the entry sent with null data does not appear in the download.
    EXPECT_EQ(got.record["userDataList"], json::array({{{"key", "Coin"}, {"data", "[5]"}}}));
    // Another device on the same account ends the first one's session.
    EXPECT_EQ(c.Code(c.Call(Op::UserData, Head(a, "devZ"))), Code::SessionFail);

    // Nicknames are unique; text that looks like SQL is only text.
    auto nick = [&](int32_t user, const std::string& name) {
        return c.Code(c.Call(Op::RegistNickName, {{"AppID", 53}, {"DeviceID", "d"}, {"Platform", "Android"},
                                                 {"UniqueID", user}, {"NickName", name}}));
    };
    EXPECT_EQ(nick(a, "x'); DROP TABLE accounts;--"), Code::Success);
    EXPECT_EQ(server.NickName(a), "x'); DROP TABLE accounts;--");
    EXPECT_EQ(nick(b, "x'); DROP TABLE accounts;--"), Code::AlreadyUser);
    // devA, devB and the one Google account shared by devX and devY. The repeated sign-ins added
    // none.
    EXPECT_EQ(server.AccountCount(), 3);

    server.Ban(b, "cheating");
    auto check = c.Call(Op::ServerCheck, Head(b, "devB"));
    EXPECT_EQ(c.Code(check), Code::BanMember);
    EXPECT_EQ(check.record["banComments"], "cheating");
    // The ban also holds at sign-in, where the account is found by its device and no user number
    // is sent.
    EXPECT_EQ(c.Code(c.Call(Op::CreateOrLogin, {{"ID", ""}, {"Type", "Guest"}, {"DeviceID", "devB"}})), Code::BanMember);
}

TEST(DevServerTest, OlderOperationsSignInAndKeepUserDatasPerAccount) {
    DevServer server;
    ASSERT_TRUE(server.Start());
    Client c(server);
    const json account = {{"ID", ""}, {"Type", "Guest"}, {"DeviceID", "devA"}, {"Platform", "Android"},
                          {"AppID", 53}, {"RealDeviceID", "os"}};
    auto created = c.Call(Op::Create_v1, account);
    ASSERT_EQ(c.Code(created), Code::Success);
    EXPECT_EQ(created.record, json::parse(R"({"UserDatasJSON":[]})"));
    auto login = c.Call(Op::Login_v4, account);
    ASSERT_EQ(c.Code(login), Code::Success);
    const int32_t a = login.record["UserInfoData"]["UniqueID"];
    // The older login and the current one find the same account for a device, so a client may move
    // from one to the other without losing its data.
    EXPECT_EQ(a, c.Login("devA"));
    EXPECT_EQ(login.record["NoticeData"], json::parse(R"({"NoticeDataVersion":0,"NoticeDataList":[]})"));

    // Call type 0 stores the list and 1 reads it back; the list is left null when reading.
    auto datas = [&](const std::string& device, int callType, json list = nullptr) {
        return c.Call(Op::UserDatas_V2, {{"AppID", 53}, {"DeviceID", device}, {"Platform", "Android"}, {"UniqueID", a},
                                         {"AppVersionCode", 5}, {"CallType", callType}, {"jsonDatas", list},
                                         {"RealDeviceID", "os"}});
    };
    // dataJSON is itself JSON text, hence the double escaping. The server must return it
    // unchanged.
    auto stored = datas("devA", 0, json::parse(R"([{"key":5,"dataJSON":"{\"exp\":9}"}])"));
    ASSERT_EQ(c.Code(stored), Code::Success);
    EXPECT_EQ(datas("devA", 1).record, json::parse(R"({"jsonDatas":[{"key":5,"dataJSON":"{\"exp\":9}"}]})"));
    EXPECT_EQ(c.Call(Op::Login_v4, account).record["UserDatasJSON"].size(), 1u);
    // Another device cannot read or overwrite the account; an unknown call is refused.
    EXPECT_EQ(c.Code(datas("devZ", 1)), Code::SessionFail);
    EXPECT_EQ(c.Code(datas("devZ", 0, json::parse(R"([{"key":5,"dataJSON":"stolen"}])"))), Code::SessionFail);
    EXPECT_EQ(c.Code(datas("devA", 7)), Code::Fail);
    // The refused write from the other device left the stored value as it was.
    EXPECT_EQ(datas("devA", 1).record["jsonDatas"][0]["dataJSON"], "{\"exp\":9}");

    server.Ban(a, "cheating");
    EXPECT_EQ(c.Code(c.Call(Op::Login_v4, account)), Code::BanMember);
}

TEST(DevServerTest, ServerCheckVersionsRankingMailAndLogs) {
    DevServer server;
    // The newest version is 10 and the lower bound is 5. Client 4 is below the bound and gets
    // update type 2, client 7 lies between them and gets type 1, and client 10 is up to date.
    server.SetAppVersions(10, 5);
    ASSERT_TRUE(server.Start());
    Client c(server);
    struct V {
        int client;
        bool update;
        int type;
    } versions[] = {{4, true, 2}, {7, true, 1}, {10, false, 0}};
    for (const auto& v : versions) {
        auto r = c.Call(Op::ServerCheck, Head(0, "d", v.client));
        EXPECT_EQ(r.record["IsUpdate"], v.update) << v.client;
        EXPECT_EQ(r.record["UpdateType"], v.type) << v.client;
        EXPECT_EQ(r.record["AppVersion"], 10);
    }

    const int32_t a = c.Login("a"), b = c.Login("b");
    // The arguments travel as JSON text in the "json" field, inside a record that is itself text
    // in the envelope. The answer uses the same nesting, so the list has to be parsed once more.
    // Call 0 sends in a score and call 1 reads the table.
    auto rank = [&](int32_t user, int call, json args) {
        json req = Head(user, "x");
        req["callType"] = call;
        req["json"] = args.dump();
        return c.Call(Op::GameRank, req);
    };
    rank(a, 0, {"Orvane_PVP_Tier_0_Rank", "100", "", "A"});
    rank(b, 0, {"Orvane_PVP_Tier_0_Rank", "300", "A", "B"});
    rank(a, 0, {"Orvane_PVP_Tier_0_Rank", "50", "B", "A"});  // a lower score keeps the best
    auto list = json::parse(rank(a, 1, {"Orvane_PVP_Tier_0_Rank"}).record["json"].get<std::string>());
    ASSERT_EQ(list["rankList"].size(), 2u);
    EXPECT_EQ(list["rankList"][0]["nickName"], "B");
    // The user sent 100 and then 50; the best stays at 100, which is second to the other user's
    // 300. Score and rank are strings in the answer, while the user count is a number.
    EXPECT_EQ(list["myRank"]["score"], "100");
    EXPECT_EQ(list["myRank"]["rank"], "2");
    EXPECT_EQ(list["rankUserCount"], 2);

    server.AddPost(a, 1, 500, "", "welcome");
    server.AddPost(a, 4, 0, "Key_SniperRifle_T0-1", "gift");
    auto post = [&](int type) {
        json req = Head(a, "a");
        req["postType"] = type;
        return c.Call(Op::Post, req);
    };
    // Post type 0 only lists: both items are still there for the calls that follow.
    EXPECT_EQ(post(0).record["leftOverPostData"]["postItems"].size(), 2u);
    // Post type 1 hands out one item for each call, the oldest first, and reports what is left.
    // The first gives the 500 and leaves one, the second gives the gift, and the third finds
    // nothing.
    auto once = post(1);
    EXPECT_EQ(once.record["amount"], 500);
    EXPECT_EQ(once.record["leftOverPostData"]["postItems"].size(), 1u);
    post(1);
    EXPECT_EQ(c.Code(post(1)), Code::NotFindItem);

    json log = Head(a, "a");
    log["logKey"] = "Crosspromotion_View";
    log["logCount"] = 1;
    c.Call(Op::SimpleLog, log);
    c.Call(Op::SimpleLog, log);
    EXPECT_EQ(server.SimpleLogCount("Crosspromotion_View"), 2);
    // The time endpoint answers on its own path with the server clock.
    auto t = c.Call(Op::ServerTime, json::object(), "/time/Pellor_Protocol.aspx");
    // The time does not fit in 32 bits, so it is read as a 64-bit integer. It sits in the envelope
    // itself, and the record is an empty object.
    EXPECT_GT(t.envelope["ServerTime"].get<int64_t>(), 638000000000000000LL);
    EXPECT_EQ(t.envelope["JSONProtocol"], "{}");
    // The server records the path of each exchange by operation, which shows that the request was
    // handled under the time path.
    EXPECT_EQ(server.ExchangesOf(Op::ServerTime).at(0).path, "/time/Pellor_Protocol.aspx");
}

TEST(DevServerTest, FaultsPerOperation) {
    DevServerOptions options;
    // Has to be longer than the client's read timeout of 1 second set below, so that the client
    // gives up while the server is still holding the request.
    options.noAnswerSeconds = 5;
    DevServer server(options);
    ASSERT_TRUE(server.Start());
    Client c(server);
    c.http_.set_read_timeout(1, 0);

    // The last value is how many requests the fault hits: the first call gets the 500 and the
    // second is answered normally.
    server.SetFault(Op::ServerCheck, Fault{FaultKind::Http500, 0, 1});
    EXPECT_EQ(c.Call(Op::ServerCheck, Head(0, "d")).status, 500);
    EXPECT_EQ(c.Code(c.Call(Op::ServerCheck, Head(0, "d"))), Code::Success);  // used up

    server.SetFault(Op::Post, Fault{FaultKind::EmptyBody});
    auto empty = c.Call(Op::Post, Head(0, "d"));
    EXPECT_EQ(empty.status, 200);
    EXPECT_TRUE(empty.body.empty());
    // Setting a fault replaces the one already set for that operation, so the empty body no longer
    // applies.
    server.SetFault(Op::Post, Fault{FaultKind::BadBase64});
    EXPECT_FALSE(wire::Base64Decode(c.Call(Op::Post, Head(0, "d")).body));
    // Each code asked for must come back unchanged in rCode, in a reply that still deciphers.
    for (int code = 0; code <= 11; ++code) {
        server.SetFault(Op::Post, Fault{FaultKind::ReplyCode, code});
        EXPECT_EQ(c.Code(c.Call(Op::Post, Head(0, "d"))), code);
    }
    // Op::Any reaches operations with no fault of their own, such as SimpleLog here.
    server.SetFault(Op::Any, Fault{FaultKind::NoAnswer});
    EXPECT_EQ(c.Call(Op::SimpleLog, Head(0, "d")).status, 0);  // the client gave up
    server.ClearFaults();
    EXPECT_EQ(c.Code(c.Call(Op::SimpleLog, Head(0, "d"))), Code::Success);

    // A body that is not the envelope is refused, never answered as a success.
    auto raw = c.http_.Post("/Pellor_Protocol.aspx", "hello", "text/plain");
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->status, 400);
}

TEST(DevServerTest, StorageSurvivesARestartInItsDataFolder) {
    const auto folder = testsupport::FreshTestFolder("kestrane_devserver_");
    DevServerOptions options;
    options.dataFolder = folder.string();
    int32_t a = 0;
    {
        // The inner scope destroys the first server before the second opens the same folder, so
        // what the second knows can only have come from disk.
        DevServer server(options);
        ASSERT_TRUE(server.Start());
        Client c(server);
        a = c.Login("keep");
        json upload = Head(a, "keep");
        upload["controlDataList"] = {{{"userDataControlType", 2}, {"userDataCategory", "Level"}, {"userID", a}, {"userData", "9"}}};
        c.Call(Op::UserData, upload);
    }
    DevServer again(options);
    ASSERT_TRUE(again.Start());
    Client c(again);
    // Signing in from the same device must find the stored account and not number a new one.
    EXPECT_EQ(c.Login("keep"), a);
    EXPECT_EQ(again.UserData(a, "Level"), "9");
    testsupport::RemoveTestFolder(folder);
}

TEST(DevServerTest, PortInUseIsAClearError) {
    DevServer first;
    ASSERT_TRUE(first.Start());
    DevServerOptions options;
    // The first server's port is known only once it has started, so the options for the second are
    // filled in after that.
    options.port = first.Port();
    DevServer second(options);
    std::string error;
    EXPECT_FALSE(second.Start(&error));
    // The message has to name the port, so that whoever starts the server can see which one is
    // taken.
    EXPECT_NE(error.find(std::to_string(first.Port())), std::string::npos);
}

}  // namespace

namespace {

// Faults asked for at start, as the command line and the runner's settings give them.
TEST(DevServerTest, FaultsFromTheOptionsHitTheNextRepliesThenClear) {
    struct Row {
        const char* name;
        int spoil, fail;
        int status;      // of the first reply
        bool base64;     // whether its body is Base64
    } rows[] = {
        {"spoiled", 2, 0, 200, false},
        {"answered 500", 0, 2, 500, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DevServerOptions options;
        options.spoilReplies = row.spoil;
        options.failReplies = row.fail;
        DevServer server(options);
        ASSERT_TRUE(server.Start());
        Client c(server);
        // The count is shared across operations: two requests to different operations use up a
        // fault set for two replies.
        for (int op : {Op::GetServerBalanceData, Op::ServerCheck}) {
            auto r = c.Call(op, Head(0, "d"));
            EXPECT_EQ(r.status, row.status);
            // Only the spoiled row checks the body; the row answered with 500 is judged by its
            // status and the missing code.
            if (!row.base64) {
                EXPECT_FALSE(wire::Base64Decode(r.body));
            }
            // Neither kind of faulty reply holds a readable envelope, so no reply code can be
            // taken from it.
            EXPECT_EQ(c.Code(r), -1);
        }
        EXPECT_EQ(c.Code(c.Call(Op::ServerCheck, Head(0, "d"))), Code::Success) << "the server is well again";
    }
    DevServerOptions both;
    // Asking for both faults at once is refused when the server starts, with an error saying that
    // they exclude each other.
    both.spoilReplies = both.failReplies = 1;
    DevServer refused(both);
    std::string error;
    EXPECT_FALSE(refused.Start(&error));
    EXPECT_NE(error.find("exclude"), std::string::npos);
}

TEST(DevServerTest, ADamagedBundleIsServedSpoiledItsNumberOfTimes) {
    const auto root = testsupport::FreshTestFolder("kestrane_content_");
    std::filesystem::create_directories(root / "AssetBundles/Android/8");
    const std::string file = "PK\x03\x04 a bundle's bytes";
    // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
    // before the server starts.
    std::ofstream(root / "AssetBundles/Android/8/sniperrifle_2", std::ios::binary) << file;
    std::ofstream(root / "AssetBundles/Android/8/sniperrifle_2.manifest") << "CRC: 1\n";
    DevServerOptions options;
    options.contentRoot = root.string();
    // The bundle is named without its folder or version, together with the number of times it is
    // to be served damaged.
    options.damagedBundles = {{"sniperrifle_2", 2}};
    DevServer server(options);
    ASSERT_TRUE(server.Start());
    Client c(server);
    for (int i = 0; i < 2; ++i) {
        // The query string plays no part in finding the file: the request after the loop has none
        // and gets the same bundle.
        auto r = c.http_.Get("/AssetBundles/Android/8/sniperrifle_2?t=1");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        // Equal lengths are asserted first, so that the byte loop cannot read past the end of the
        // answer. The damage keeps the size and changes each byte.
        ASSERT_EQ(r->body.size(), file.size());
        for (size_t k = 0; k < file.size(); ++k) EXPECT_NE(r->body[k], file[k]) << "byte " << k;
        // Fetching the manifest between the two downloads does not use up the count, as the second
        // download is still damaged.
        EXPECT_EQ(c.http_.Get("/AssetBundles/Android/8/sniperrifle_2.manifest")->body, "CRC: 1\n") << "its manifest is whole";
    }
    // The two damaged servings are spent, so the third request gets the file as it is on disk.
    EXPECT_EQ(c.http_.Get("/AssetBundles/Android/8/sniperrifle_2")->body, file);

    DevServerOptions noRoot;
    noRoot.damagedBundles = {{"x", 1}};
    DevServer refused(noRoot);
    // Without a content root there are no bundles to damage, so the server refuses to start and
    // does not ignore the option.
    EXPECT_FALSE(refused.Start());
    testsupport::RemoveTestFolder(root);
}

TEST(DevServerTest, DamagedBundleOptionsAreRead) {
    // The text is a bundle name, optionally followed by a colon and a count. A missing count means
    // 1; one that is given must be a number of at least 1. The name may not be empty, contain a
    // slash or be "..".
    struct Row {
        const char* text;
        bool ok;
        const char* name;
        int times;
    } rows[] = {
        {"chapter_1", true, "chapter_1", 1},
        {"sniperrifle_2:3", true, "sniperrifle_2", 3},
        {"", false, "", 0},
        {":2", false, "", 0},
        {"a/b", false, "", 0},
        {"..", false, "", 0},
        {"x:0", false, "", 0},
        {"x:two", false, "", 0},
        {"x:", false, "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        std::string name, error;
        int times = 0;
        EXPECT_EQ(ParseDamagedBundle(row.text, &name, &times, &error), row.ok);
        // Name and count are compared only on success. A refusal is checked for an error message,
        // and nothing is expected of the other outputs.
        if (row.ok) {
            EXPECT_EQ(name, row.name);
            EXPECT_EQ(times, row.times);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

}  // namespace
