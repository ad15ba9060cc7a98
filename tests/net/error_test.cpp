#include "NetFixture.h"

namespace {

class ErrorReportTest : public NetFixture {
protected:
    void TearDown() override {
        engine::Settings::Erase(VelkErrorManager::kPasswordSetting);
        NetFixture::TearDown();
    }
};

TEST_F(ErrorReportTest, ReportReachesTheServerWithItsTenStrings) {
    VelkErrorManager::SendLog(VelkErrorManager::ErrorTitle::EasySave2, "disk full: x12iG.es");
    Core().instantDeviceID->SetUniqueID(812);
    Core().instantDeviceID->SetNickName("Sniper \"One\" & co");
    VelkErrorManager::SendLog(VelkErrorManager::ErrorTitle::LoginManager, "banned", std::vector<std::string>{"a=b", "c"});
    ASSERT_TRUE(StepUntil([&] { return server->ErrorReports().size() == 2; }));
    const auto reports = server->ErrorReports();
    const auto& guest = reports[0].fields;
    ASSERT_EQ(guest.size(), 10u);
    EXPECT_EQ(guest[0], "53");
    EXPECT_EQ(guest[1], Core().staticSet->AppVersion);
    EXPECT_EQ(guest[2], "Android");
    EXPECT_EQ(guest[3], "0");
    EXPECT_EQ(guest[4], "Guest");
    EXPECT_EQ(guest[5], "53_EasySave2");
    EXPECT_EQ(guest[6], "[]");
    EXPECT_EQ(guest[7], "disk full: x12iG.es");
    EXPECT_FALSE(guest[8].empty());
    EXPECT_EQ(guest[9], "English");
    const auto& named = reports[1].fields;
    EXPECT_EQ(named[3], "812");
    EXPECT_EQ(named[4], "Sniper \"One\" & co");  // survives the query escaping
    EXPECT_EQ(named[5], "53_LoginManager");
    EXPECT_EQ(named[6], R"(["a=b","c"])");
    EXPECT_EQ(server->RefusedErrorReports(), 0u);
}

TEST_F(ErrorReportTest, WrongPasswordIsRefusedAndNothingFailsTheCaller) {
    engine::Settings::Set(VelkErrorManager::kPasswordSetting, "wrongwrongwrongwrong");
    VelkErrorManager::SendLog(VelkErrorManager::ErrorTitle::NetworkManager, "x");
    ASSERT_TRUE(StepUntil([&] { return server->RefusedErrorReports() == 1; }));
    EXPECT_TRUE(server->ErrorReports().empty());
    engine::Settings::Erase(VelkErrorManager::kPasswordSetting);

    // Nowhere to send to: once the transfer has failed, the report is gone and nothing else happened.
    engine::Settings::Set(VelkErrorManager::kUrlSetting, "http://127.0.0.1:1/Utils/clientErrorlog.aspx");
    VelkErrorManager::SendLog(VelkErrorManager::ErrorTitle::NetworkManager, "y");
    const size_t sent = VelkErrorManager::Instance()->SentRecords().size();
    ASSERT_TRUE(StepUntil([] { return engine::HttpClient::Shared().Pending() == 0; }));
    engine::Engine::StepFrames(2);
    EXPECT_EQ(VelkErrorManager::Instance()->SentRecords().size(), sent) << "its failure is not reported in turn";
    EXPECT_FALSE(Core().networkError && Core().networkError->IsShown());
    EXPECT_EQ(server->RefusedErrorReports(), 1u);
    EXPECT_TRUE(server->ErrorReports().empty());
}

}  // namespace
