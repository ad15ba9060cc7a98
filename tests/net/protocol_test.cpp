/*
 * Checks the exact text that the static Request calls put in the queue and that the server reads
 * back. Each case queues a request, compares the queued text with a hand-written record wrapped by
 * Envelope, and settles before the next, so the exchanges line up with the table. Two further
 * tests cover how an absent text is written and which callback receives the replies when one
 * operation is requested twice.
 */
#include "NetFixture.h"
#include "engine/data/Json.h"
#include "net/Protocols.h"

namespace {

class ProtocolTest : public NetFixture {
protected:
    // Returns the leading fields without braces, so a case can append its own fields before
    // closing the object. realDeviceID goes in raw, which is why the default carries its own
    // quotes.
    std::string Head(const std::string& realDeviceID = "\"d3v1c3-os-id\"") {
        const auto& set = *Core().staticSet;
        return R"("userID":0,"serverID":0,"instantID":")" + DeviceId() + R"(","realDeviceID":)" + realDeviceID +
               R"(,"socialType":"Guest","socialID":"","platform":")" + engine::Application::Platform() +
               R"(","appID":)" + std::to_string(set.AppID) + R"(,"appVersion":)" +
               std::to_string(set.AppVersionCode);
    }
    std::string DeviceId() { return Core().instantDeviceID->GetDeviceID(); }
};

TEST_F(ProtocolTest, EveryOperationsRequestByteForByte) {
    const auto& set = *Core().staticSet;
    ASSERT_EQ(set.AppID, 53);
    // The first four characters of the OS id, then the 18-digit tick count of the first start.
    ASSERT_EQ(DeviceId().size(), 22u);
    EXPECT_EQ(DeviceId().substr(0, 4), "d3v1");
    REQ_UserData_Control update;
    update.userDataControlType = DefineType::UserDataControlType::Update;
    update.userDataCategory = "Coin";
    update.userData = "[120,0,0,0,0,0,0]";
    // No userData is set here, and the expected record holds null for it, not an empty string.
    REQ_UserData_Control remove;
    remove.userDataControlType = DefineType::UserDataControlType::Delete;
    remove.userDataCategory = "Costume";
    REQ_UserData_Control blank;  // made and never filled

    struct Case {
        std::function<void()> call;
        int type;
        std::string record;
    };
    const std::string h = Head();
    const std::string app = std::to_string(set.AppID);
    // Three records do not begin with the shared head: the login and the nickname use their own
    // capitalised names, and the time request is an empty object.
    const Case cases[] = {
        {[] { Protocol_ServerCheck::Request(nullptr); }, 55, "{" + h + "}"},
        {[] { Protocol_CreateOrLogin::Request(nullptr); }, 47,
         R"({"ID":"","Type":"Guest","DeviceID":")" + DeviceId() +
             R"(","RealDeviceID":"d3v1c3-os-id","Platform":"Android","AppID":)" + app + "}"},
        {[] { Protocol_GetServerBalanceData::Request(nullptr, {"ArmoryMenuSaleGun", "Daily_AD_Video_CountLimit"}); },
         49, "{" + h + R"(,"serverBalanceKeyList":["ArmoryMenuSaleGun","Daily_AD_Video_CountLimit"]})"},
        {[] { Protocol_DownloadUserData::Request(nullptr, 77); }, 51, "{" + h + R"(,"requestUserID":77})"},
        {[&] { Protocol_UserData::Request(nullptr, {update, remove, blank}); }, 48,
         "{" + h +
             R"(,"controlDataList":[{"userDataControlType":2,"userDataCategory":"Coin","userID":0,"userData":"[120,0,0,0,0,0,0]"},)"
             R"({"userDataControlType":3,"userDataCategory":"Costume","userID":0,"userData":null},)"
             R"({"userDataControlType":0,"userDataCategory":"None","userID":0,"userData":null}]})"},
        {[] { Protocol_GameRank::Request(nullptr, REQ_GameRank_CallType_v5::GetRank, R"(["Orvane_PVP_Tier_2_Rank"])"); },
         52, "{" + h + R"(,"callType":1,"json":"[\"Orvane_PVP_Tier_2_Rank\"]"})"},
        {[] { Protocol_ServerTime::Request(nullptr); }, 53, "{}"},
        {[] { Protocol_Post::Request(nullptr, PostType::GetOnce); }, 54, "{" + h + R"(,"postType":1})"},
        {[] { Protocol_RegistNickName::Request(nullptr, "Ke\"str"); }, 17,
         R"({"AppID":)" + app + R"(,"DeviceID":")" + DeviceId() + R"(","Platform":"Android","UniqueID":0,"NickName":"Ke\"str"})"},
        {[] { Protocol_Crosspromotion::Request(nullptr); }, 56, "{" + h + "}"},
        {[] { Protocol_SimpleLog::Request(nullptr, "Crosspromotion_View", 1); }, 57,
         "{" + h + R"(,"logKey":"Crosspromotion_View","logCount":1})"},
    };
    // The queued text is compared before Settle lets the exchange finish. Settling each case also
    // keeps the server's order equal to the table's.
    for (const auto& c : cases) {
        c.call();
        EXPECT_EQ(LastQueued(), Envelope(c.type, c.record)) << c.type;
        ASSERT_TRUE(Settle());
    }
    // The server read back exactly what was queued.
    const auto seen = server->Exchanges();
    // The sizes must match first, because the loop below uses the index of an exchange to pick its
    // case.
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].requestJson, cases[i].record) << i;
}

TEST_F(ProtocolTest, AbsentTextIsNullForTheGeneralWriterAndEmptyForTheFieldWriter) {
    // iPhone requests carry no real device id.
    engine::Application::SetPlatform("IPhonePlayer");
    Protocol_ServerCheck::Request(nullptr);  // field writer
    // The 20 escaped characters end with the backslash before the value's closing quote, so a
    // non-empty value does not match.
    EXPECT_NE(LastQueued().find(Quote(R"("realDeviceID":"",)").substr(1, 20)), std::string::npos) << LastQueued();
    ASSERT_TRUE(Settle());
    Protocol_Post::Request(nullptr, PostType::GetList);  // general writer
    EXPECT_NE(LastQueued().find(R"(\"realDeviceID\":null,)"), std::string::npos) << LastQueued();
    ASSERT_TRUE(Settle());
}

// A callback belongs to the operation, not to the single request: the second Request replaces the
// first callback, and both replies then run the second one.
TEST_F(ProtocolTest, LatestCallbackWinsAndNoneClearsIt) {
    int firstCalls = 0, secondCalls = 0;
    Protocol_ServerTime::Request([&](DefineType::ResponseCode, const std::string&) { ++firstCalls; });
    Protocol_ServerTime::Request([&](DefineType::ResponseCode, const std::string&) { ++secondCalls; });
    ASSERT_TRUE(StepUntil([&] { return secondCalls == 2; }));
    EXPECT_EQ(firstCalls, 0);
    Protocol_ServerTime::Request(nullptr);
    // With the callback cleared there is no call to wait for, so an empty queue and an idle pump
    // mark the end of the exchange.
    ASSERT_TRUE(StepUntil([&] { return Queue().WaitingCount() == 0 && !pump->IsNetwork(); }));
    EXPECT_EQ(secondCalls, 2);
}

}  // namespace
