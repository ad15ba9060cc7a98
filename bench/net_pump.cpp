// The request pump's costs: queue write + consume with the file synced, and one request through the pump
// to the loopback server and back against a bare libcurl POST of the same body to the same server.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <filesystem>
#include <memory>

#include "core/GameSceneManager.h"
#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "core/data/GameDataManager.h"
#include "devserver/DevServer.h"
#include "engine/config/Settings.h"
#include "engine/core/Engine.h"
#include "engine/http/HttpClient.h"
#include "engine/log/EventLog.h"
#include "engine/object/GameObject.h"
#include "engine/object/Paths.h"
#include "net/AppEventManager.h"
#include "net/AppSwitch.h"
#include "net/IRVManager.h"
#include "net/InstantDeviceID.h"
#include "net/NetworkDataQueue.h"
#include "net/NetworkError.h"
#include "net/NetworkLoadingUI.h"
#include "net/NetworkManager.h"
#include "net/ProtocolUtil.h"
#include "net/Protocols.h"
#include "net/SessionManager.h"
#include "net/VelkErrorManager.h"
#include "tests/support/DevServerSettings.h"
#include "tests/support/NetCore.h"

namespace {

struct World {
    std::filesystem::path folder;
    devserver::DevServer server;
    std::unique_ptr<engine::HttpClient> client;

    // `inMemoryFolder`: keep the save files on tmpfs, so syncing costs no device flush.
    explicit World(bool inMemoryFolder = false) {
        folder = (inMemoryFolder && std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                                : std::filesystem::temp_directory_path()) /
                 "kestrane_bench_net_pump";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        server.Start();
        testsupport::UseDevServerUrls(server);
        engine::Engine::Reset();
        engine::EventLog::SetKeepEntries(false);
        engine::Paths::SetPersistentDataPath(folder.string());
        client = std::make_unique<engine::HttpClient>();
        testsupport::CreateNetCore(client.get());
        engine::Engine::Step(0.1f);
    }
    ~World() {
        engine::Engine::Reset();
        client.reset();
        std::filesystem::remove_all(folder);
    }
};

void BM_QueuePutAndConsume(benchmark::State& state) {
    World world(state.range(0) != 0);
    NetworkDataQueue& queue = *MainCore::Instance()->networkDataQueue;
    const NetworkData item{std::string("Protocol_UserData"), std::string(512, 'x')};
    for (auto _ : state) {
        queue.Put(item);
        auto got = queue.Get();
        benchmark::DoNotOptimize(got);
        queue.Next();
    }
}

void BM_PumpRoundTrip(benchmark::State& state) {
    World world(state.range(0) != 0);
    int replies = 0;
    for (auto _ : state) {
        const int want = replies + 1;
        Protocol_SimpleLog::Request([&](DefineType::ResponseCode, const std::string&) { ++replies; }, "bench", 1);
        // Frames of 0.1 s of game time: the pump looks at its request on every frame.
        while (replies < want) engine::Engine::Step(0.1f);
    }
}

size_t Sink(char*, size_t size, size_t n, void*) { return size * n; }

void BM_BareCurlPost(benchmark::State& state) {
    World world;
    // The body the pump sends for the same request.
    Protocol_SimpleLog::Request(nullptr, "bench", 1);
    const auto file = engine::SaveFile::Open(world.folder.string(), NetworkDataQueue::savePath);
    NetworkData data;
    engine::json::Read(*file.Load("0"), data);
    const std::string body = ProtocolUtil::EncryptString(*data.JSONString);
    CURL* easy = curl_easy_init();
    const std::string url = world.server.ProtocolUrl();
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json;charset=UTF-8");
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, long(body.size()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Sink);
    for (auto _ : state) {
        if (curl_easy_perform(easy) != CURLE_OK) state.SkipWithError("POST failed");
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
}

// Argument 0: save files on the disk; 1: on tmpfs.
BENCHMARK(BM_QueuePutAndConsume)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PumpRoundTrip)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BareCurlPost)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
