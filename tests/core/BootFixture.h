#pragma once
// Runs the game as the engine would: a fresh world, a fixed wall clock, a private data folder per test,
// the real data/ of the build and the devserver on loopback serving the protocol and the content.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/GameSceneManager.h"
#include "core/MainCore.h"
#include "devserver/DevServer.h"
#include "net/NetworkManager.h"
#include "engine/config/Settings.h"
#include "engine/core/Application.h"
#include "engine/platform/Analytics.h"

#include "engine/core/Engine.h"
#include "engine/http/HttpClient.h"
#include "engine/log/EventLog.h"
#include "engine/object/Paths.h"
#include "engine/object/SceneManager.h"
#include "engine/storage/SaveFile.h"
#include "engine/time/Clock.h"
#include "tests/support/DevServerSettings.h"
#include "tests/support/TestWorld.h"

class BootFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::EventLog::Clear();
        engine::Analytics::Clear();
        folder = testsupport::FreshTestFolder("kestrane_boot_");
        engine::Paths::SetDataRoot(KESTRANE_BUILD_DIR "/data");
        engine::Paths::SetPersistentDataPath(folder.string());
        engine::Clock::SetUtcNow(engine::DateTime::FromYMDHMS(2026, 12, 26, 10, 0, 0));

        if (!withServer) return;
        devserver::DevServerOptions options;
        options.contentRoot = KESTRANE_BUILD_DIR "/content-server";
        server = std::make_unique<devserver::DevServer>(options);
        ASSERT_TRUE(server->Start());
        server->SetBalanceValue("ArmoryMenuSaleGun", R"(["Key_AssaultRifle_T1-1"])");
        server->SetBalanceValue("ArmoryMenuSalePercentage", R"(["0.3"])");
        server->SetBalanceValue("Daily_AD_Video_CountLimit", "12");
        engine::Settings::Set("content.serverUrl", server->BaseUrl());
        testsupport::UseDevServerUrls(*server);
    }

    void TearDown() override {
        engine::SaveFile::SetFaultHook(nullptr);
        engine::Engine::Reset();
        server.reset();
        engine::Settings::Erase("content.serverUrl");
        testsupport::ForgetDevServerUrls();
        testsupport::RemoveTestFolder(folder);
    }

    // The app is closed (the stores write what they hold) and started again on the same device.
    void Restart() {
        engine::Application::Quit();
        engine::Engine::Step(1.0f / 30.0f);
        Kill();
    }

    // The process is killed and started again: nothing is written on the way out.
    void Kill() {
        engine::Engine::Reset();
        engine::Analytics::Clear();
        engine::EventLog::Clear();
        engine::Paths::SetPersistentDataPath(folder.string());
        engine::Clock::SetUtcNow(engine::DateTime::FromYMDHMS(2026, 12, 27, 10, 0, 0));
    }

    // Steps frames, with a little real time for the sockets, until `done` holds.
    static bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
        return testsupport::StepUntilRealTime(done, seconds);
    }

    // Loads the first scene and steps frames until the data loader has started.
    bool BootToDataLoader() {
        engine::SceneManager::LoadScene("00_BlankLoader");
        return StepUntil([] {
            MainCore* core = MainCore::Instance();
            return !ScenesLoaded("02_DataLoader").empty() && core && core->gameSceneManager &&
                   !core->gameSceneManager->isLoadScene;
        });
    }

    // Boots on until the title scene stands still: loaded, and no request on its way. The start bundles ship
    // with the app, so the data loader goes straight on; a test that needs a quiet world waits for this.
    bool BootToTitle() {
        if (!BootToDataLoader()) return false;
        return StepUntil([] {
            MainCore* core = MainCore::Instance();
            return !ScenesLoaded("03_StartMenu").empty() && core && core->gameSceneManager &&
                   !core->gameSceneManager->isLoadScene && core->networkManager &&
                   !core->networkManager->IsNetwork() && engine::HttpClient::Shared().Pending() == 0;
        });
    }

    // Boots until the data loader's balance-values request has gone out.
    bool BootToBalanceRequest() {
        if (!BootToDataLoader()) return false;
        return StepUntil([] { return BalanceRequestsSent() > 0; });
    }

    static int BalanceRequestsSent() {
        int n = 0;
        for (const auto& e : engine::EventLog::Find("request_sent"))
            if (e.fields.value("protocol", "") == "Protocol_GetServerBalanceData") ++n;
        return n;
    }

    static std::vector<std::string> ScenesLoaded(const std::string& only = {}) {
        std::vector<std::string> names;
        for (const auto& e : engine::EventLog::Find("scene_loaded")) {
            const std::string name = e.fields.value("name", "");
            if (only.empty() || name == only) names.push_back(name);
        }
        return names;
    }

    // Tests of the core alone run without the loopback servers.
    bool withServer = true;
    std::filesystem::path folder;
    std::unique_ptr<devserver::DevServer> server;
};
