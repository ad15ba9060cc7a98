// The upload of changed progress keys: what one request carries, and what each reply does.
#include "net/NetworkDataQueue.h"
#include "net/NetworkManager.h"
#include "net/Protocols.h"  // Protocol_UserData
#include "tests/core/data/StoresFixture.h"

namespace {

class UploadTest : public StoresFixture {
protected:
    void SetUp() override {
        StoresFixture::SetUp();
        // Nothing listens there: the request stays in the queue, which is what these tests read.
        engine::Settings::Set(NetworkManager::kUrlSetting, "http://127.0.0.1:9/Pellor_Protocol.aspx");
        MakeCore(1, "English", [this](engine::GameObject* go) {
            queue = go->AddComponent<NetworkDataQueue>();
            go->AddComponent<NetworkManager>();
        });
    }
    void TearDown() override {
        engine::Settings::Erase(NetworkManager::kUrlSetting);
        StoresFixture::TearDown();
    }

    // The items of the user-data request waiting in the queue.
    std::vector<REQ_UserData_Control> QueuedItems() {
        auto data = queue->Get();
        if (!data || data->ProtocolName.value_or("") != "Protocol_UserData") return {};
        Protocol_Request_Root root;
        REQ_UserData request;
        EXPECT_TRUE(engine::json::Read(data->JSONString.value_or(""), root));
        EXPECT_TRUE(engine::json::Read(root.JSONProtocol.value_or(""), request));
        return request.controlDataList;
    }

    NetworkDataQueue* queue = nullptr;
};

}  // namespace

TEST_F(UploadTest, AnEmptyChangeListSendsNothing) {
    // The list in a spelling the store never writes, so that any rewrite of it shows.
    settings->SetData(UserSecureDataManager::kUpdateKeyListKey, std::string("[ ]"));
    const auto settingsOnDisk = OnDisk(GameDataManager::kSavePath);
    const auto progressOnDisk = OnDisk(UserSecureDataManager::kSavePath);
    progress->CommitToServer();
    EXPECT_EQ(queue->WaitingCount(), 0);
    // Nothing is written either: not the change list, not a save file.
    EXPECT_EQ(settings->GetData(UserSecureDataManager::kUpdateKeyListKey).value_or(""), "[ ]");
    EXPECT_EQ(OnDisk(GameDataManager::kSavePath), settingsOnDisk);
    EXPECT_EQ(OnDisk(UserSecureDataManager::kSavePath), progressOnDisk);
}

TEST_F(UploadTest, OneRequestCarriesEveryChangedKeyAndTheListEmptiesAtOnce) {
    progress->SetData("UserCoin", std::string("[5,0,0,0,0,0,0]"));
    progress->SetData("UserLevel", int64_t{2});
    // After a wipe the listed keys hold nothing: they go up as deletions.
    progress->ResetAllData();
    progress->SetData("UserLevel", int64_t{3});
    progress->CommitToServer();

    const auto items = QueuedItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].userDataCategory.value_or(""), "UserCoin");
    EXPECT_EQ(items[0].userDataControlType, DefineType::UserDataControlType::Delete);
    EXPECT_FALSE(items[0].userData);
    EXPECT_EQ(items[1].userDataCategory.value_or(""), "UserLevel");
    EXPECT_EQ(items[1].userDataControlType, DefineType::UserDataControlType::Update);
    EXPECT_EQ(items[1].userData.value_or(""), "3");
    EXPECT_TRUE(progress->updateKeyList->empty());
    EXPECT_EQ(settings->GetData("updateKeyList").value_or(""), "[]");
}

TEST_F(UploadTest, OnlyASuccessfulReplyCommitsTheStores) {
    struct Case {
        DefineType::ResponseCode code;
        bool commits;
    };
    for (const Case c : {Case{DefineType::ResponseCode::SessionFail, false}, Case{DefineType::ResponseCode::LoginFail, false},
                         Case{DefineType::ResponseCode::Success, true}}) {
        SCOPED_TRACE(static_cast<int>(c.code));
        const std::string mark = std::to_string(static_cast<int>(c.code));
        progress->SetData("UserXp", mark);
        settings->SetData("GraphicLevel", mark);
        balance->SetData("Daily_AD_Video_CountLimit", mark);
        texts->SetData("EnglishUploadMark", mark);
        progress->CommitToServer();
        Protocol_UserData::Response(c.code, "{\"userDataList\":[]}");
        EXPECT_EQ(OnDisk("arbszPsOCg.es")["USD_UserXp"] == mark, c.commits);
        EXPECT_EQ(OnDisk("cpuofzjACp.es")["GraphicLevel"] == mark, c.commits);
        EXPECT_EQ(OnDisk("B2GVHaBkxC.es")["DataBalance_Daily_AD_Video_CountLimit"] == mark, c.commits);
        EXPECT_EQ(OnDisk("L2xXieoJDX.es")["LocalizationData_EnglishUploadMark"] == mark, c.commits);
    }
}
