/*
 * Plays the start of the game from the boot scene to the title against a local development server,
 * with real requests and no shortcuts into the managers. The fixture starts the server, points the
 * network settings at it and gives the engine a fresh save folder and a fixed clock. Tests then
 * load the first scene and step frames until the event log or the core shows the state they wait
 * for. The server must be running before the settings are written, because the addresses come from
 * it.
 */
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "core/MainCore.h"
#include "core/ui/UIPopUpManager.h"
#include "devserver/DevServer.h"
#include "engine/config/Settings.h"
#include "engine/core/Engine.h"
#include "engine/log/EventLog.h"
#include "engine/object/Paths.h"
#include "engine/object/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "net/NetworkError.h"
#include "net/NetworkManager.h"
#include "tests/support/TestFolder.h"

namespace {

// The first run from the boot scene against the loopback server, as the runner plays it.
class BootToTitleTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = testsupport::FreshTestFolder("kestrane_net_boot_");
        // Content is served from the build folder, so the content has to be built before these
        // tests can pass.
        devserver::DevServerOptions options;
        options.contentRoot = KESTRANE_BUILD_DIR "/content-server";
        server = std::make_unique<devserver::DevServer>(options);
        ASSERT_TRUE(server->Start());
        engine::Settings::Set("content.serverUrl", server->BaseUrl());
        engine::Settings::Set("net.protocolUrl", server->ProtocolUrl());
        engine::Settings::Set("net.timeUrl", server->TimeUrl());
        engine::Settings::Set("net.errorLogUrl", server->ErrorLogUrl());
        // The engine is reset before the paths and the clock are set, so that the run begins
        // without objects of an earlier test and with the save folder just made.
        engine::Engine::Reset();
        engine::EventLog::Clear();
        engine::Paths::SetDataRoot(KESTRANE_BUILD_DIR "/data");
        engine::Paths::SetPersistentDataPath(folder.string());
        engine::Clock::SetUtcNow(engine::DateTime::FromYMDHMS(2026, 12, 26, 10, 0, 0));
    }
    void TearDown() override {
        // The engine stops first, while the server still exists and the save folder is still
        // there; the server itself goes with the fixture afterwards.
        engine::Engine::Reset();
        for (const char* k : {"content.serverUrl", "net.protocolUrl", "net.timeUrl", "net.errorLogUrl"}) engine::Settings::Erase(k);
        testsupport::RemoveTestFolder(folder);
    }
    // The limit is wall-clock time, while each step advances the game by 1/30 s. The condition is
    // tested before the first step, so one that already holds costs no frame. The short sleep
    // gives the server's replies time to arrive between frames.
    bool StepUntil(const std::function<bool()>& done, double seconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            engine::Engine::Step(1.0f / 30);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    static bool Loaded(const std::string& scene) {
        for (const auto& e : engine::EventLog::Find("scene_loaded"))
            if (e.fields.value("name", "") == scene) return true;
        return false;
    }
    std::filesystem::path folder;
    std::unique_ptr<devserver::DevServer> server;
};

TEST_F(BootToTitleTest, BalanceValuesFromTheServerThenTheTitle) {
    engine::SceneManager::LoadScene("00_BlankLoader");
    ASSERT_TRUE(StepUntil([] { return !engine::EventLog::Find("managed_start").empty(); }));
    EXPECT_TRUE(Loaded("03_StartMenu"));
    const auto sent = engine::EventLog::Find("request_sent");
    const auto replies = engine::EventLog::Find("reply");
    ASSERT_FALSE(sent.empty());
    // The balance request has to be the first one sent, and the count below shows that the server
    // was asked once, without a repeat.
    EXPECT_EQ(sent[0].fields["protocol"], "Protocol_GetServerBalanceData");
    ASSERT_FALSE(replies.empty());
    EXPECT_EQ(replies[0].fields["rCode"], 0);
    EXPECT_EQ(server->ExchangesOf(devserver::Op::GetServerBalanceData).size(), 1u);
}

TEST_F(BootToTitleTest, AFailedBalanceRequestOpensTheDialogAndRetryGoesOn) {
    server->SetFault(devserver::Op::GetServerBalanceData, devserver::Fault{devserver::FaultKind::Http500});
    engine::SceneManager::LoadScene("00_BlankLoader");
    ASSERT_TRUE(StepUntil([] {
        MainCore* core = MainCore::Instance();
        return core && core->networkError && core->networkError->IsShown();
    }));
    // A second more of play shows that the game waits at the dialog and does not go on to the
    // title by itself.
    engine::Engine::RunFor(1.0);
    EXPECT_FALSE(Loaded("03_StartMenu"));
    // The fault stays in force until it is cleared, so this must come before the click or the
    // retry would meet the same error.
    server->ClearFaults();
    // The player's way on: the dialog's own Retry button, found among the open screens.
    UIPopUpManager* screens = MainCore::Instance()->uiPopUpManager;
    engine::Button* retry = screens ? screens->FindButton("NetworkError", "Button_Retry") : nullptr;
    ASSERT_TRUE(retry);
    ASSERT_TRUE(retry->Click());
    ASSERT_TRUE(StepUntil([] { return !engine::EventLog::Find("managed_start").empty(); }));
    EXPECT_TRUE(Loaded("03_StartMenu"));
}

}  // namespace
