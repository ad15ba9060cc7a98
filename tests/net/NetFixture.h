#pragma once
// The shipped core object ("01_MainCore"), a private data folder and the devserver on loopback; frames
// are stepped on the engine's clock while the transfers run on their own thread.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/GameSceneManager.h"
#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "core/data/GameDataManager.h"
#include "devserver/DevServer.h"
#include "engine/config/Settings.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "engine/http/HttpClient.h"
#include "engine/log/EventLog.h"
#include "engine/object/GameObject.h"
#include "engine/object/Paths.h"
#include "engine/object/SceneManager.h"
#include "engine/platform/Device.h"
#include "engine/platform/Reachability.h"
#include "engine/storage/SaveFile.h"
#include "engine/time/Clock.h"
#include "net/AppEventManager.h"
#include "net/AppSwitch.h"
#include "net/IRVManager.h"
#include "net/InstantDeviceID.h"
#include "net/NetworkDataQueue.h"
#include "net/NetworkError.h"
#include "net/NetworkLoadingUI.h"
#include "net/NetworkManager.h"
#include "net/SessionManager.h"
#include "net/VelkErrorManager.h"
#include "tests/support/DevServerSettings.h"
#include "tests/support/TestWorld.h"

class NetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        folder = testsupport::FreshTestFolder("kestrane_net_");
        server = std::make_unique<devserver::DevServer>();
        ASSERT_TRUE(server->Start());
        testsupport::UseDevServerUrls(*server);
        engine::Settings::Set("net.requestTimeoutSeconds", "5");
        engine::Device::SetUniqueIdentifier(kDeviceId);
        Boot();
    }

    void TearDown() override {
        engine::Engine::Reset();
        client.reset();
        engine::Reachability::Reset();
        server.reset();
        testsupport::ForgetDevServerUrls();
        engine::Settings::Erase("net.requestTimeoutSeconds");
        // A test may have given the device another id.
        engine::Device::SetUniqueIdentifier(kDeviceId);
        testsupport::RemoveTestFolder(folder);
    }
    static constexpr const char* kDeviceId = "d3v1c3-os-id";

    // A fresh process on the same device: new world, same data folder; the device in `language` if given.
    void Boot(const std::string& language = "") {
        engine::Engine::Reset();
        if (!language.empty()) engine::Application::SetSystemLanguage(language);
        engine::EventLog::Clear();
        engine::Application::SetPlatform("Android");
        engine::Paths::SetPersistentDataPath(folder.string());
        engine::Clock::SetUtcNow(engine::DateTime::FromYMDHMS(2026, 12, 26, 10, 0, 0));
        client = std::make_unique<engine::HttpClient>();
        // The core object as it ships, reporter and dialog included; its pump talks through this test's client.
        engine::Paths::SetDataRoot(KESTRANE_BUILD_DIR "/data");
        engine::SceneManager::LoadScene("01_MainCore");
        ASSERT_TRUE(StepUntil([] { return MainCore::Instance() && MainCore::Instance()->IsInitialized(); }));
        core = MainCore::Instance()->GetGameObject();
        pump = Core().networkManager;
        pump->SetHttpClient(client.get());
    }

    MainCore& Core() { return *MainCore::Instance(); }
    NetworkDataQueue& Queue() { return *Core().networkDataQueue; }
    NetworkError& Dialog() { return *Core().networkError; }

    // Steps 30 fps frames, letting real time pass for the transfers, until `done` or `seconds` of wall time.
    bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            engine::Engine::Step(1.0f / 30);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Waits for the current exchange to end (reply handled or failure shown).
    bool Settle(double seconds = 10) {
        return StepUntil([&] { return !pump->IsNetwork(); }, seconds);
    }

    // Steps `frames` frames, then on until every request handed to a client meanwhile has been answered and
    // delivered: a "nothing more was sent" check after it sees every send that was made.
    void StepFramesAndDrain(int frames) {
        engine::Engine::StepFrames(frames);
        ASSERT_TRUE(StepUntil([&] { return client->Pending() == 0 && engine::HttpClient::Shared().Pending() == 0; }));
    }

    // The envelope text queued by the last builder call (the newest slot), and an envelope as it should be.
    std::string LastQueued() {
        auto file = QueueFile();
        const int slot = std::stoi(file["NDQ_SavePoint"]) - 1;
        NetworkData d;
        engine::json::Read(file[std::to_string(slot)], d);
        return d.JSONString.value_or("<none>");
    }
    static std::string Quote(const std::string& inner) {
        std::string out;
        engine::json::Writer::AppendEscaped(out, inner);
        return out;
    }
    static std::string Envelope(int type, const std::string& record) {
        return R"({"ProtocolType":)" + std::to_string(type) + R"(,"JSONProtocol":)" + Quote(record) + "}";
    }

    // The queue as it is on disk: the file with its journal replayed.
    engine::SaveFile::Table QueueFile() {
        return engine::JournaledFile::Open(folder.string(), NetworkDataQueue::savePath).Image().Entries();
    }

    std::filesystem::path folder;
    std::unique_ptr<devserver::DevServer> server;
    std::unique_ptr<engine::HttpClient> client;
    engine::GameObject* core = nullptr;
    NetworkManager* pump = nullptr;
};
