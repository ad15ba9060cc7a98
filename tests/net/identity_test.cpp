/*
 * Checks who the game says the player is: the device id, the nickname and account number, the
 * session and the guest sign-in. Values are written through the managers of the running core, and
 * a second Boot over the same save folder then shows what was really stored. The last test asks
 * the local server for an account and depends on the device id staying the same between its two
 * requests.
 */
#include "NetFixture.h"
#include "engine/platform/CommunityForum.h"
#include "net/Protocols.h"

namespace {

class IdentityTest : public NetFixture {};

TEST_F(IdentityTest, DeviceIdIsMadeOnceAndReadBackOnTheNextStart) {
    InstantDeviceID& id = *Core().instantDeviceID;
    const std::string made = id.GetDeviceID();
    ASSERT_EQ(made.substr(0, 4), "d3v1");
    // Making the id is purely local: it is written to the save file and no request is queued.
    EXPECT_EQ(QueueFile().size(), 0u);
    auto file = engine::SaveFile::Open(folder.string(), InstantDeviceID::savePath);
    EXPECT_EQ(file.Load("InstantDeviceID"), made);
    EXPECT_EQ(file.Load("RealDeviceID"), "d3v1c3-os-id");
    // The default nickname is handed out by the getter without being saved.
    EXPECT_FALSE(file.KeyExists("NickName"));

    // The system now reports another id, which would show up after the restart if either id were
    // made anew.
    engine::Device::SetUniqueIdentifier("another");
    Boot();
    EXPECT_EQ(Core().instantDeviceID->GetDeviceID(), made);
    // The stored OS id wins over what the system says now.
    EXPECT_EQ(Core().instantDeviceID->GetRealDeviceID(), "d3v1c3-os-id");
}

TEST_F(IdentityTest, ShortOsIdIsTakenWhole) {
    // The saved id would win over the new system id, so the file has to go before the restart.
    std::filesystem::remove(folder / InstantDeviceID::savePath);
    engine::Device::SetUniqueIdentifier("ab");
    Boot();
    const std::string id = Core().instantDeviceID->GetDeviceID();
    EXPECT_EQ(id.substr(0, 2), "ab");
    // The id is up to four characters of the system id followed by 18 more. "ab" has just two, so
    // the total is 20 where a longer system id gives 22.
    EXPECT_EQ(id.size(), 2u + 18u);
}

TEST_F(IdentityTest, DefaultsAndWrites) {
    InstantDeviceID& id = *Core().instantDeviceID;
    SessionManager& session = *Core().sessionManager;
    EXPECT_EQ(id.GetNickName(), "Guest");
    EXPECT_EQ(id.GetUniqueID(), 0);
    EXPECT_EQ(id.temporaryUniqueID, -1);
    EXPECT_EQ(session.GetSessionType(), "Guest");
    EXPECT_EQ(session.GetSessionID(), "");

    id.SetUniqueID(4711);
    id.SetNickName("Marksman");
    session.SetSessionType("Google");
    session.SetSessionID("g-123");
    Boot();
    EXPECT_EQ(Core().instantDeviceID->GetUniqueID(), 4711);
    EXPECT_EQ(Core().instantDeviceID->GetNickName(), "Marksman");
    EXPECT_EQ(Core().sessionManager->GetSessionType(), "Google");
    EXPECT_EQ(Core().sessionManager->GetSessionID(), "g-123");
    // Zero is also the default, yet it must replace a stored number and not be skipped as empty.
    Core().instantDeviceID->SetUniqueID(0);
    EXPECT_EQ(Core().instantDeviceID->GetUniqueID(), 0);
}

TEST_F(IdentityTest, TheForumLearnsTheIdOnlyOnKoreanAndroidDevices) {
    engine::CommunityForum::Reset();
    Core().instantDeviceID->SetUniqueID(5);
    // The device language is not Korean yet, so the number 5 is kept from the forum.
    EXPECT_EQ(engine::CommunityForum::GameUserId(), "");
    engine::Application::SetSystemLanguage("Korean");
    Core().instantDeviceID->SetUniqueID(6);
    EXPECT_EQ(engine::CommunityForum::GameUserId(), "6");
    engine::Application::SetPlatform("IPhonePlayer");
    Core().instantDeviceID->SetUniqueID(7);
    // On the other platform the number 7 is not passed on, and the forum keeps the 6 it had.
    EXPECT_EQ(engine::CommunityForum::GameUserId(), "6");
    engine::CommunityForum::Reset();
}

TEST_F(IdentityTest, GuestSignInRegistersTheDeviceOnce) {
    int calls = 0;
    RES_CreateOrLogin res;
    auto login = [&](DefineType::ResponseCode code, const std::string& json) {
        ++calls;
        EXPECT_EQ(code, DefineType::ResponseCode::Success);
        engine::json::Read(json, res);
    };
    Protocol_CreateOrLogin::Request(login);
    // The first reply is awaited before the second request goes out, since the second has to find
    // the account the first one created.
    ASSERT_TRUE(StepUntil([&] { return calls == 1; }));
    EXPECT_TRUE(res.IsCreate);
    const int32_t userID = res.UserInfoData.UniqueID;
    EXPECT_GT(userID, 0);
    Protocol_CreateOrLogin::Request(login);
    ASSERT_TRUE(StepUntil([&] { return calls == 2; }));
    // Both replies are read into the same record, so this false comes from the second reply
    // overwriting the earlier true.
    EXPECT_FALSE(res.IsCreate);
    EXPECT_EQ(res.UserInfoData.UniqueID, userID);
    EXPECT_EQ(server->AccountCount(), 1);
}

}  // namespace
