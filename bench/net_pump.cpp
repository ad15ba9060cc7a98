// The request pump's costs: queue write + consume as they reach the disk, and one request through the pump
// to the loopback server and back against its floor: a bare libcurl POST of the same body to the same server
// plus two flushed appends of the request's size on the same disk (counter "x_floor": pump / floor).
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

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
#include "engine/storage/JournaledFile.h"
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

size_t Sink(char*, size_t size, size_t n, void*) { return size * n; }

// What a request cannot cost less than: the POST itself and the two flushed writes that keep it across a
// kill (its record on the way out, its consumption on the way back).
struct Floor {
    explicit Floor(World& world) {
        // The body and the record the pump keeps for the same request.
        const std::string slot = std::to_string(MainCore::Instance()->networkDataQueue->GetSavePoint());
        Protocol_SimpleLog::Request(nullptr, "bench", 1);
        const auto file = engine::JournaledFile::Open(world.folder.string(), NetworkDataQueue::savePath);
        const std::string stored = file.Image().Load(slot).value_or("");
        NetworkData data;
        engine::json::Read(stored, data);
        body = ProtocolUtil::EncryptString(data.JSONString.value_or(""));
        record.assign(engine::JournaledFile::Record({{slot, stored}}).size(), 'r');
        url = world.server.ProtocolUrl();
        easy = curl_easy_init();
        headers = curl_slist_append(nullptr, "Content-Type: application/json;charset=UTF-8");
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, long(body.size()));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Sink);
        const std::string path = (world.folder / "floor.append").string();
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    ~Floor() {
        if (fd >= 0) ::close(fd);
        curl_slist_free_all(headers);
        curl_easy_cleanup(easy);
    }
    bool Post() { return curl_easy_perform(easy) == CURLE_OK; }
    bool Append() {
        return ::write(fd, record.data(), record.size()) == ssize_t(record.size()) && ::fdatasync(fd) == 0;
    }
    bool Once() { return Append() && Post() && Append(); }

    std::string body, record, url;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    int fd = -1;
};

using Clock = std::chrono::steady_clock;

void BM_PumpRoundTrip(benchmark::State& state) {
    World world(state.range(0) != 0);
    Floor floor(world);
    int replies = 0;
    double pumpSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        const int want = replies + 1;
        const auto start = Clock::now();
        Protocol_SimpleLog::Request([&](DefineType::ResponseCode, const std::string&) { ++replies; }, "bench", 1);
        // Frames of 0.1 s of game time: the pump looks at its request on every frame.
        while (replies < want) engine::Engine::Step(0.1f);
        const auto pumped = Clock::now();
        // The floor right after, each round, so both meet the same state of a shared disk.
        if (!floor.Once()) state.SkipWithError("floor round failed");
        floorSeconds += std::chrono::duration<double>(Clock::now() - pumped).count();
        const double pump = std::chrono::duration<double>(pumped - start).count();
        pumpSeconds += pump;
        state.SetIterationTime(pump);
    }
    const double rounds = double(std::max<int64_t>(state.iterations(), 1));
    state.counters["floor_us"] = floorSeconds / rounds * 1e6;
    state.counters["x_floor"] = floorSeconds > 0 ? pumpSeconds / floorSeconds : 0;
}

void BM_BareCurlPost(benchmark::State& state) {
    World world;
    Floor floor(world);
    for (auto _ : state)
        if (!floor.Post()) state.SkipWithError("POST failed");
}

void BM_Floor(benchmark::State& state) {
    World world;
    Floor floor(world);
    for (auto _ : state)
        if (!floor.Once()) state.SkipWithError("floor round failed");
}

// Argument 0: save files on the disk; 1: on tmpfs.
BENCHMARK(BM_QueuePutAndConsume)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PumpRoundTrip)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_BareCurlPost)->Unit(benchmark::kMicrosecond)->UseRealTime();
// A bare POST between two flushed appends of the request's size, on the disk.
BENCHMARK(BM_Floor)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
