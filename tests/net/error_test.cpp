#include "NetFixture.h"
#include "core/data/LocalizationDataManager.h"
#include "engine/pool/Pool.h"
#include "net/Protocols.h"
#include "player/PlayerDecalController.h"
#include "tests/support/DebugLogCapture.h"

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

// The reporter of the shipped core object: the debug line carries the record as sent, and the record's
// last string is the language the game took from the device when it started, not the device's current one.
TEST_F(ErrorReportTest, TheDebugLineCarriesTheRecordAndItsLanguageIsTheGames) {
    Boot("Korean");
    engine::Application::SetSystemLanguage("English");
    ASSERT_TRUE(VelkErrorManager::Instance());
    ASSERT_EQ(Core().localizationDataManager->language, "Korean");
    testsupport::DebugLogCapture log;
    VelkErrorManager::SendLog(VelkErrorManager::ErrorTitle::EasySave2, "disk full: x12iG.es");
    const std::string out = log.Take();
    const std::string record = VelkErrorManager::Instance()->SentRecords().back();
    EXPECT_NE(out.find("[info] Error SendLog = " + record + "\n"), std::string::npos) << out;
    ASSERT_TRUE(StepUntil([&] { return server->ErrorReports().size() == 1; }));
    EXPECT_EQ(server->ErrorReports()[0].fields.at(9), "Korean");
}

// The pump's debug lines name the request envelope and the deciphered reply themselves.
TEST_F(ErrorReportTest, ThePumpsDebugLinesCarryTheEnvelopes) {
    testsupport::DebugLogCapture log;
    Protocol_ServerTime::Request(nullptr);
    ASSERT_TRUE(Settle());
    const std::string out = log.Take();
    EXPECT_NE(out.find("[info] Start_HTTPRequest / Protocol_ServerTime / " + Envelope(53, "{}") + "\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("[info] NetworkManager / Response_OK / Protocol_ServerTime / {\"rCode\":0,"), std::string::npos)
        << out;
}

// An impact particle the pool no longer holds when its 5 s are up (given back early): the return's missing
// key goes to the reporter under AdmobManager, and later particles go back as usual.
TEST_F(ErrorReportTest, AnImpactParticleThePoolHoldsNoKeyForIsReported) {
    engine::GameObject* poolObject = engine::GameObject::Create("GamePoolManager");
    auto* pool = poolObject->AddComponent<engine::SpawnPool>();
    ASSERT_TRUE(pool->AddTemplate("InGame/Pools/VFX_Impact000"));
    // No rig here: the pool and the impact particle the rig would set from its gun type stand in for it.
    auto* decals = engine::GameObject::Create("Rig")->AddComponent<PlayerDecalController>();
    decals->particle = "VFX_Impact000";
    engine::Engine::Step(1.0f / 30);
    auto spawnedOne = [&]() -> engine::GameObject* {
        engine::Transform& group = pool->Group();
        for (int i = 0; i < group.ChildCount(); ++i)
            if (engine::GameObject* go = group.GetChild(i)->GetGameObject(); go->ActiveSelf()) return go;
        return nullptr;
    };
    decals->PlayHitEffect({0, 0, 0}, {0, 1, 0}, nullptr);
    engine::GameObject* early = spawnedOne();
    ASSERT_TRUE(early);
    ASSERT_TRUE(pool->Despawn(early));
    decals->PlayHitEffect({1, 0, 0}, {0, 1, 0}, nullptr);
    ASSERT_EQ(pool->CountSpawned("VFX_Impact000"), 1);
    for (int i = 0; i < 5 * 30 + 5; ++i) engine::Engine::Step(1.0f / 30);
    EXPECT_EQ(pool->CountSpawned("VFX_Impact000"), 0) << "the other particle went back";
    ASSERT_TRUE(StepUntil([&] { return server->ErrorReports().size() == 1; }));
    const auto fields = server->ErrorReports()[0].fields;
    EXPECT_EQ(fields[5], "53_AdmobManager");
    EXPECT_EQ(fields[6], "[]");
    EXPECT_NE(fields[7].find("GamePoolManager"), std::string::npos) << fields[7];
}

}  // namespace
