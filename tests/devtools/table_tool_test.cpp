// The table build tool in its scene against the devserver's data route: what it writes, and what it leaves
// alone when the data server fails.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "core/data/BalanceDataManager_v2.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "devserver/TableDataServer.h"
#include "devtools/MakeEasySaveDatas.h"
#include "engine/http/HttpClient.h"
#include "engine/object/GameObject.h"
#include "net/ProtocolUtil.h"
#include "net/VelkErrorManager.h"
#include "tests/core/BootFixture.h"

namespace fs = std::filesystem;

namespace {
// Runs the table build tool's scene against an in-process data server and checks the files and
// events it leaves. The fixture passes the server address and output folder to the tool through
// settings; a run then loads the scene, waits for two requests and for the HTTP client to go idle,
// and steps a few more frames so the tool's routines can finish. Each table ends up in a save file
// and an asset copy, which the tests compare through Bytes or seed with stale text to see whether
// a failed run touches them. Bytes reads in binary and gives an empty string for a file it cannot
// open.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

// Each table has two files: a .es save file in the test folder and a .txt asset in the output
// project. Names starting with B2GV belong to the balance table, those starting with L2xX to the
// localization table.
class TableToolTest : public BootFixture {
  protected:
    void SetUp() override {
        // Set before the base SetUp runs, as this fixture starts a server of its own just below.
        withServer = false;
        BootFixture::SetUp();
        server = std::make_unique<devserver::DevServer>();
        // The route is mounted before the server starts. The returned object records the requests
        // and takes the faults that tests set per table type.
        data = devserver::MountTableData(server->Http(), {KESTRANE_BUILD_DIR "/data/tables", "", "", 53, 3});
        ASSERT_TRUE(server->Start());
        output = folder / "project";
        // Both settings must be in place before the tool scene loads. Tests that replace the
        // server have to set the address again.
        engine::Settings::Set(MakeEasySaveDatas::kDataServerSetting, server->BaseUrl());
        engine::Settings::Set(MakeEasySaveDatas::kOutputFolderSetting, output.string());
    }
    void TearDown() override {
        // Done first, while the server is still up, for the test that leaves its replies
        // unanswered.
        data->ReleaseHeld();
        // Includes the timeout and password settings that single tests add, so those tests need no
        // cleanup of their own, even when an assertion ends them early.
        for (const char* key :
             {MakeEasySaveDatas::kDataServerSetting, MakeEasySaveDatas::kOutputFolderSetting,
              MakeEasySaveDatas::kTimeoutSetting, VelkErrorManager::kPasswordSetting})
            engine::Settings::Erase(key);
        BootFixture::TearDown();
    }

    // Runs the tool scene until both downloads have ended.
    void RunTool() {
        engine::SceneManager::LoadScene("Tool_MakeEasySaveDatas");
        // Waits for exactly two requests, so this helper suits a data object that has seen none
        // yet. The row-driven tests below count from an earlier total instead.
        ASSERT_TRUE(StepUntil([this] { return data->Requests().size() == 2; }));
        // A request seen by the server may still be waiting for its reply on the client, so the
        // client has to go idle too.
        ASSERT_TRUE(StepUntil([] { return engine::HttpClient::Shared().Pending() == 0; }));
        // Ten frames of 1/30 s are about 0.33 s of engine time, enough for a routine that looks
        // every 0.1 s to notice its finished download and write the files.
        for (int i = 0; i < 10; ++i) engine::Engine::Step(1.0f / 30);  // the routines' last 0.1 s look
    }
    fs::path Asset(const char* name) const { return output / "00_Orvane" / "Resources" / name; }
    fs::path SaveFile(const char* name) const { return folder / name; }
    // Stale files from an earlier run, which a failed download must leave as they are.
    void PlaceStaleFiles() {
        // The name "x" is never created; it just gives a path whose parent is the asset folder.
        fs::create_directories(Asset("x").parent_path());
        for (const fs::path& p : {Asset("B2GVHaBkxC.txt"), Asset("L2xXieoJDX.txt"), SaveFile("B2GVHaBkxC.es"),
                                  SaveFile("L2xXieoJDX.es")})
            std::ofstream(p) << R"({"stale":"kept"})";
    }
    // Names come in the order the events were logged, and the two downloads may end in either
    // order. Tests therefore compare exact lists only when one table is expected.
    std::vector<std::string> TablesWritten() const {
        std::vector<std::string> tables;
        for (const auto& e : engine::EventLog::Find("table_written")) tables.push_back(e.fields["table"]);
        return tables;
    }

    std::shared_ptr<devserver::TableDataServer> data;
    fs::path output;
};

TEST_F(TableToolTest, WritesBothTablesAsAssetsTheStoresRead) {
    // The client takes its password from this setting and the new server takes the same one when
    // its route is mounted, so both have to agree.
    engine::Settings::Set(VelkErrorManager::kPasswordSetting, "devdatapassword12345");
    // The old route's state is let go before its server is replaced; the fixture's address setting
    // then points at a server that is gone, so it is set again below.
    data.reset();
    server = std::make_unique<devserver::DevServer>();
    data = devserver::MountTableData(server->Http(),
                                     {KESTRANE_BUILD_DIR "/data/tables", "", "devdatapassword12345"});
    ASSERT_TRUE(server->Start());
    engine::Settings::Set(MakeEasySaveDatas::kDataServerSetting, server->BaseUrl());
    PlaceStaleFiles();
    // The log is captured to check that the password is not written to it; the event fields are
    // checked for the same thing.
    testing::internal::CaptureStderr();
    RunTool();
    const std::string logged = testing::internal::GetCapturedStderr();

    for (const auto& r : data->Requests()) EXPECT_TRUE(r.passwordAccepted) << r.type;
    EXPECT_EQ(logged.find("devdatapassword12345"), std::string::npos) << logged;
    auto written = engine::EventLog::Find("table_written");
    ASSERT_EQ(written.size(), 2u);
    for (const auto& e : written) {
        SCOPED_TRACE(e.fields.dump());
        EXPECT_EQ(e.fields.dump().find("devdatapassword12345"), std::string::npos);
        EXPECT_GT(e.fields["entries"].get<int>(), 100);
        // The count is what the file holds: every key but the store's marker and version map.
        const bool balance = e.fields["table"] == "balance";
        const auto file = engine::SaveFile::Open(folder.string(), balance ? "B2GVHaBkxC.es" : "L2xXieoJDX.es");
        // The store adds two keys of its own, so a table reported with 150 entries must give a
        // file with 152.
        EXPECT_EQ(e.fields["entries"].get<size_t>() + 2, file.Count());
    }
    // Keyed by table name, so the comparison does not depend on which download finished first.
    std::map<std::string, std::string> paths;  // the two downloads end in either order
    for (const auto& e : written) paths[e.fields["table"]] = e.fields["path"];
    EXPECT_EQ(paths,
              (std::map<std::string, std::string>{{"balance", Asset("B2GVHaBkxC.txt").string()},
                                                  {"localization", Asset("L2xXieoJDX.txt").string()}}));
    // The asset is the store's save file, byte for byte, and holds nothing stale.
    EXPECT_EQ(Bytes(Asset("B2GVHaBkxC.txt")), Bytes(SaveFile("B2GVHaBkxC.es")));
    EXPECT_EQ(Bytes(Asset("L2xXieoJDX.txt")), Bytes(SaveFile("L2xXieoJDX.es")));
    EXPECT_EQ(Bytes(Asset("B2GVHaBkxC.txt")).find("stale"), std::string::npos);

    // Stores opened on the assets read them as the game reads its shipped tables.
    engine::Engine::Reset();
    // A folder holding nothing but the two assets, renamed to the stores' file names. What the
    // stores read below can therefore come from no earlier save file.
    const fs::path fresh = folder / "fresh";
    fs::create_directories(fresh);
    fs::copy_file(Asset("B2GVHaBkxC.txt"), fresh / "B2GVHaBkxC.es");
    fs::copy_file(Asset("L2xXieoJDX.txt"), fresh / "L2xXieoJDX.es");
    // Has to come before the stores are created, so that they open their files in the fresh
    // folder.
    engine::Paths::SetPersistentDataPath(fresh.string());
    engine::GameObject* go = engine::GameObject::Create("Stores");
    // The data is read right after the components are added, with no frame stepped and no download
    // in between.
    auto* balance = go->AddComponent<BalanceDataManager_v2>();
    auto* localization = go->AddComponent<LocalizationDataManager_v2>();
    EXPECT_EQ(balance->GetData(BalanceDataManager_v2::kMarkerKey), "Loaded");
    EXPECT_TRUE(balance->GetWeaponData("Key_SniperRifle_T0-0").has_value());
    EXPECT_EQ(localization->GetData(LocalizationDataManager_v2::kMarkerKey), "Loaded");
    auto tier = localization->GetData("English", "UI_ArmoryMenu_Tier_Text");
    // The optional is asserted before it is dereferenced below.
    ASSERT_TRUE(tier.has_value());
    EXPECT_EQ(tier->Localization_Data, "Tier {0}");
}

TEST_F(TableToolTest, AFailedDownloadLeavesItsTableAsItWas) {
    // One kind of failure for one table while the other downloads normally. The type is the name
    // used in the request, such as "balance_v2", whereas the table_written event says "balance".
    struct Row {
        const char* name;
        const char* type;  // the table that fails; the other one is written
        devserver::FaultKind fault;
    };
    for (const Row& r : {Row{"server error", "localization_v2", devserver::FaultKind::Http500},
                         Row{"undecipherable", "balance_v2", devserver::FaultKind::BadBase64},
                         Row{"empty reply", "localization_v2", devserver::FaultKind::EmptyBody}}) {
        SCOPED_TRACE(r.name);
        engine::Engine::Reset();
        engine::EventLog::Clear();
        // Placed anew for each row, because the table that succeeded in the row before has
        // replaced its stale files.
        PlaceStaleFiles();
        // Without this the fault of an earlier row would stay: in the second row localization
        // would still fail along with balance, and nothing would be written.
        data->ClearFaults();
        data->SetFault(r.type, {r.fault});
        // The server lives through all rows and keeps counting, so the second row starts at 2 and
        // waits for 4. RunTool's fixed wait for 2 would not fit here.
        const size_t before = data->Requests().size();
        engine::SceneManager::LoadScene("Tool_MakeEasySaveDatas");
        ASSERT_TRUE(StepUntil([&] { return data->Requests().size() == before + 2; }));
        ASSERT_TRUE(StepUntil([] { return engine::HttpClient::Shared().Pending() == 0; }));
        for (int i = 0; i < 10; ++i) engine::Engine::Step(1.0f / 30);

        const bool balanceFails = std::string(r.type) == "balance_v2";
        // The list must hold exactly the other table, which shows that one failure does not stop
        // the second download.
        EXPECT_EQ(TablesWritten(), std::vector<std::string>{balanceFails ? "localization" : "balance"});
        const char* failedAsset = balanceFails ? "B2GVHaBkxC.txt" : "L2xXieoJDX.txt";
        const char* failedSave = balanceFails ? "B2GVHaBkxC.es" : "L2xXieoJDX.es";
        // Both the asset and the save file are checked, since a tool that cleared the save file
        // before judging the reply would leave the asset intact.
        EXPECT_EQ(Bytes(Asset(failedAsset)), R"({"stale":"kept"})");
        EXPECT_EQ(Bytes(SaveFile(failedSave)), R"({"stale":"kept"})");
    }
}

// The data route itself, as a start-up line used to print it, names the same server. (It gave "the data
// server answered 404".)
TEST_F(TableToolTest, TheDataRouteInTheSettingNamesItsServer) {
    // The setting already ends in the route the tool requests, so the tool has to reduce it to the
    // server's address; two written tables show that both requests arrived.
    engine::Settings::Set(MakeEasySaveDatas::kDataServerSetting, server->BaseUrl() + "utils/GetJSONData.aspx");
    RunTool();
    EXPECT_EQ(TablesWritten().size(), 2u);
}

TEST_F(TableToolTest, AWrongPasswordIsRefusedAndNothingIsWritten) {
    engine::Settings::Set(VelkErrorManager::kPasswordSetting, "notthedatapassword00");
    PlaceStaleFiles();
    RunTool();
    // RunTool has already asserted two requests, so this loop cannot pass by having nothing to
    // look at.
    for (const auto& r : data->Requests()) {
        EXPECT_FALSE(r.passwordAccepted);
        EXPECT_EQ(r.status, 403);
    }
    EXPECT_TRUE(TablesWritten().empty());
    EXPECT_EQ(Bytes(Asset("B2GVHaBkxC.txt")), R"({"stale":"kept"})");
    EXPECT_EQ(Bytes(SaveFile("L2xXieoJDX.es")), R"({"stale":"kept"})");
}

TEST_F(TableToolTest, AServerThatNeverAnswersIsPolledUntilTheClientTimesOut) {
    // Shortens the client's timeout to one second so the test can wait it out; TearDown erases the
    // setting.
    engine::Settings::Set(MakeEasySaveDatas::kTimeoutSetting, "1");
    data->SetFault("balance_v2", {devserver::FaultKind::NoAnswer});
    data->SetFault("localization_v2", {devserver::FaultKind::NoAnswer});
    PlaceStaleFiles();
    engine::SceneManager::LoadScene("Tool_MakeEasySaveDatas");
    // Still polling half a second in: nothing written, both requests open.
    const auto start = std::chrono::steady_clock::now();
    // The predicate is never true, so StepUntil runs its full half second and returns false. This
    // is how the test lets time pass while the engine keeps stepping.
    ASSERT_FALSE(StepUntil([] { return false; }, 0.5));
    EXPECT_EQ(engine::HttpClient::Shared().Pending(), 2u);
    ASSERT_TRUE(StepUntil([] { return engine::HttpClient::Shared().Pending() == 0; }, 5));
    // The 900 ms bound leaves some slack under the one-second timeout, since the clock is read
    // after the scene load and a request may have started slightly earlier.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    for (int i = 0; i < 10; ++i) engine::Engine::Step(1.0f / 30);
    EXPECT_TRUE(TablesWritten().empty());
    EXPECT_EQ(Bytes(Asset("B2GVHaBkxC.txt")), R"({"stale":"kept"})");
    EXPECT_EQ(Bytes(SaveFile("B2GVHaBkxC.es")), R"({"stale":"kept"})");
}

// Replies that decipher and parse but cannot be a table: nothing is deleted or written, and the log says
// why. (A one-entry table of nothing used to replace both tables; a repeated key emptied the save file.)
TEST_F(TableToolTest, AReplyThatCannotBeATableLeavesEveryFileAsItWas) {
    // Each row spoils both tables in the same way, so neither may be written, and the same piece
    // of text must appear in the log line of each.
    struct Row {
        const char* name;
        const char* balance;       // the clear JSON of each reply
        const char* localization;
        const char* logged;        // what the log names
    };
    const Row rows[] = {
        {"no entries", "[]", "[]", "holds no entries"},
        {"entries without keys", R"([{"foo":1}])", R"([{"foo":1}])", "has no text"},
        {"a key twice",
         R"([{"KeyData":"Energy_Max","ValueData":"1","Version":1},{"KeyData":"Energy_Max","ValueData":"2","Version":1}])",
         R"([{"Version":1,"Language":"English","Localization_Key":"A","Localization_Data":"a","Localization_Size":0,"Localization_FontIndex":0},)"
         R"({"Version":1,"Language":"English","Localization_Key":"A","Localization_Data":"b","Localization_Size":0,"Localization_FontIndex":0}])",
         "repeats the key"},
        // The reader kept the last of two members of one name; both tables were replaced.
        {"a member twice",
         R"([{"KeyData":"Energy_Max","KeyData":"Other","ValueData":"1","Version":1}])",
         R"([{"Version":1,"Language":"English","Localization_Key":"A","Localization_Data":"a","Localization_Data":"b","Localization_Size":0,"Localization_FontIndex":0}])",
         "names its member"},
        // Entries under the store's own keys overwrote its version map and marker.
        {"the store's own keys",
         R"([{"KeyData":"Energy_Max","ValueData":"1","Version":1},{"KeyData":"BalanceData_v2_Version","ValueData":"{}","Version":1}])",
         R"([{"Version":1,"Language":"","Localization_Key":"DataLocalization","Localization_Data":"x","Localization_Size":0,"Localization_FontIndex":0}])",
         "keeps for itself"},
    };
    // Shared pointers copied into the handler, because the server belongs to the fixture and
    // outlives this test body; references to locals would dangle if a request came in late. The
    // mutex and the atomic are needed as the handler runs on the server's own threads.
    auto replies = std::make_shared<std::map<std::string, std::string>>();
    auto lock = std::make_shared<std::mutex>();
    auto served = std::make_shared<std::atomic<int>>(0);
    server = std::make_unique<devserver::DevServer>();
    // Serves whatever the current row put under the requested type, encrypted as the client
    // expects. The reply therefore deciphers cleanly, and any refusal must come from judging the
    // content.
    server->Http().Get("/utils/GetJSONData.aspx", [replies, lock, served](const httplib::Request& req,
                                                                          httplib::Response& res) {
        std::lock_guard<std::mutex> hold(*lock);
        // Counted before the reply goes out, so this number means a request arrived, not that it
        // was answered; the wait for the idle client below covers the rest.
        ++*served;
        res.set_content(ProtocolUtil::EncryptString((*replies)[req.get_param_value("type")]), "text/plain");
    });
    ASSERT_TRUE(server->Start());
    engine::Settings::Set(MakeEasySaveDatas::kDataServerSetting, server->BaseUrl());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        {
            // Held just for the swap of the two replies. If it were kept while the engine steps,
            // the handler would block on it and the downloads could not end.
            std::lock_guard<std::mutex> hold(*lock);
            (*replies)["balance_v2"] = r.balance;
            (*replies)["localization_v2"] = r.localization;
        }
        engine::Engine::Reset();
        engine::EventLog::Clear();
        PlaceStaleFiles();
        // The counter runs on through all rows, so each row waits for two more than it found: 2
        // for the first, 4 for the second.
        const int before = *served;
        testing::internal::CaptureStderr();
        engine::SceneManager::LoadScene("Tool_MakeEasySaveDatas");
        ASSERT_TRUE(StepUntil([&] { return *served == before + 2; }));
        ASSERT_TRUE(StepUntil([] { return engine::HttpClient::Shared().Pending() == 0; }));
        for (int i = 0; i < 10; ++i) engine::Engine::Step(1.0f / 30);
        const std::string logged = testing::internal::GetCapturedStderr();

        EXPECT_TRUE(TablesWritten().empty());
        for (const fs::path& p : {Asset("B2GVHaBkxC.txt"), Asset("L2xXieoJDX.txt"), SaveFile("B2GVHaBkxC.es"),
                                  SaveFile("L2xXieoJDX.es")})
            EXPECT_EQ(Bytes(p), R"({"stale":"kept"})") << p;
        // Each table's own log line is cut out, from its prefix to the line break, so the reason
        // given for one table cannot stand in for the other's.
        for (const char* line : {"Make Balance: ", "Make Localization: "}) {
            const size_t at = logged.find(line);
            // Fatal because substr would throw when given npos as its start.
            ASSERT_NE(at, std::string::npos) << logged;
            const std::string said = logged.substr(at, logged.find('\n', at) - at);
            EXPECT_NE(said.find(r.logged), std::string::npos) << said;
            EXPECT_NE(said.find("left as they were"), std::string::npos) << said;
        }
    }
}
