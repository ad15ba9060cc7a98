#pragma once
// Content tests run the loader as the engine would, against the content server on loopback: a copy of
// the packed content-server tree (so a test may change a bundle), a private data folder and a fixed clock.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "content/AssetBundleManager.h"
#include "devserver/ContentServer.h"
#include "engine/config/Settings.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/http/HttpClient.h"
#include "engine/log/EventLog.h"
#include "engine/object/Paths.h"
#include "engine/time/Clock.h"
#include "tests/support/TestWorld.h"

class ContentFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::EventLog::Clear();
        folder = testsupport::FreshTestFolder("kestrane_content_");
        std::filesystem::create_directories(folder / "data");
        serverRoot = folder / "server";
        std::filesystem::copy(KESTRANE_BUILD_DIR "/content-server", serverRoot,
                              std::filesystem::copy_options::recursive);
        engine::Paths::SetDataRoot(KESTRANE_BUILD_DIR "/data");
        engine::Paths::SetPersistentDataPath((folder / "data").string());
        engine::Clock::SetUtcNow(engine::DateTime::FromYMDHMS(2026, 12, 26, 10, 0, 0));

        http.set_keep_alive_max_count(1);  // no connection outlives its request, so stop is quick
        content = devserver::MountContent(http, serverRoot.string());
        port = http.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        serverThread = std::thread([this] { http.listen_after_bind(); });
        while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine::Settings::Set("content.serverUrl", BaseUrl());
    }

    void TearDown() override {
        engine::Engine::Reset();
        http.stop();
        if (serverThread.joinable()) serverThread.join();
        engine::Settings::Erase("content.serverUrl");
        engine::Settings::Erase("content.cipherPassword");
        engine::Settings::Erase("content.startTableBundles");
        engine::Settings::Erase(engine::Bundle::kBudgetSetting);
        testsupport::RemoveTestFolder(folder);
    }

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    std::string AndroidBase() const { return BaseUrl() + "AssetBundles/Android/"; }

    // A restart of the app on the same device: a fresh world, the same data folder.
    void Restart() {
        engine::Engine::Reset();
        engine::EventLog::Clear();
        engine::Paths::SetPersistentDataPath((folder / "data").string());
        engine::Clock::SetUtcNow(engine::DateTime::FromYMDHMS(2026, 12, 27, 10, 0, 0));
        content->ClearRecords();
    }

    // Steps frames (with a little real time between them, for the sockets) until `done` holds.
    static bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
        return testsupport::StepUntilRealTime(done, seconds);
    }
    // Steps `frames` frames with a little real time each, then on until every transfer started meanwhile has
    // been answered and delivered: a negative check after it sees every request that was made.
    static void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::Engine::Step(1.0f / 30.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(StepUntil([] { return engine::HttpClient::Shared().Pending() == 0; }));
    }

    static std::vector<std::string> EventNames(const std::string& event) {
        std::vector<std::string> names;
        for (const auto& e : engine::EventLog::Find(event)) names.push_back(e.fields.value("name", ""));
        return names;
    }

    // Replaces a bundle on the server with `bytes` and a manifest carrying `crc`.
    void ReplaceOnServer(const std::string& platformFolder, const std::string& name,
                         const std::vector<uint8_t>& bytes, uint32_t crc) {
        const auto path = serverRoot / "AssetBundles" / platformFolder / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        std::ofstream(path.string() + ".manifest") << "ManifestFileVersion: 0\nCRC: " << crc << "\nAssets:\n";
    }

    std::filesystem::path folder;
    std::filesystem::path serverRoot;
    httplib::Server http;
    std::shared_ptr<devserver::ContentServer> content;
    std::thread serverThread;
    int port = 0;
};
