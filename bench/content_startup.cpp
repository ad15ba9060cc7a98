// Start-up download of the start bundles from the content server on loopback, with a cold and a warm
// cache (wall time), and the boot up to the moment the start bundles are in, for the warm start's share.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <filesystem>
#include <thread>

#include "content/GameAssetBundleManager.h"
#include "core/MainCore.h"
#include "devserver/ContentServer.h"
#include "engine/config/Settings.h"
#include "engine/core/Engine.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Paths.h"
#include "engine/object/SceneManager.h"
#include "engine/time/Clock.h"
#include "tests/support/TestRoot.h"

namespace {

// Times the start-up download by running the engine's frame loop on the benchmark thread while a
// second thread serves the files over HTTP. Each run owns one server, which publishes its port
// through the settings, and FreshWorld rebuilds the engine state before every iteration with the
// timer paused. StepUntil then drives frames until the manager reports that it is no longer
// downloading. The cold and warm forms differ only in whether FreshWorld empties the data folder,
// which all runs share.
struct Server {
    httplib::Server http;
    std::thread thread;
    int port = 0;
    Server() {
        // One request per connection, so no server thread sits waiting on an idle kept-alive
        // connection.
        http.set_keep_alive_max_count(1);
        devserver::MountContent(http, KESTRANE_BUILD_DIR "/content-server");
        // Binding comes before the thread starts, so the system-chosen free port is already known
        // when the URL is built below.
        port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
        while (!http.is_running()) std::this_thread::yield();
        engine::Settings::Set("content.serverUrl", "http://127.0.0.1:" + std::to_string(port) + "/");
    }
    ~Server() {
        // Stopping makes the listening call return, which lets join finish; destroying a thread
        // that is still joinable would end the program.
        http.stop();
        thread.join();
    }
};

// Must stay above kRemoveAtExit: statics are destroyed in reverse order, so the path still exists
// when that destructor uses it.
const std::filesystem::path kFolder = testsupport::TestRoot() / "kestrane_bench_content";
// The data folder goes when the program ends.
const struct RemoveAtExit {
    ~RemoveAtExit() { testsupport::FinishTestFolder(kFolder, true); }
} kRemoveAtExit;

void FreshWorld(bool clearData) {
    // The old world goes first, before the folder it was using is removed.
    engine::Engine::Reset();
    engine::EventLog::Clear();
    if (clearData) std::filesystem::remove_all(kFolder);
    std::filesystem::create_directories(kFolder);
    engine::Paths::SetDataRoot(KESTRANE_BUILD_DIR "/data");
    engine::Paths::SetPersistentDataPath(kFolder.string());
    engine::Clock::SetUtcNow(engine::DateTime::FromYMDHMS(2026, 12, 26, 10, 0, 0));
}

// Steps before it tests, so at least one frame runs. The limit is 200,000 frames, about 6,667
// seconds of engine time at 30 frames a second; false means it ran out.
bool StepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 200000; ++i) {
        engine::Engine::Step(1.0f / 30.0f);
        if (done()) return true;
        std::this_thread::yield();
    }
    return false;
}

// The catalogue's start-up download alone.
void RunStartDownload(benchmark::State& state, bool cold) {
    engine::Log::SetLevel(engine::Log::Level::Off);
    engine::EventLog::SetKeepEntries(false);
    Server server;
    FreshWorld(true);
    for (auto _ : state) {
        state.PauseTiming();
        FreshWorld(cold);
        auto* manager = engine::GameObject::Create("Content")->AddComponent<GameAssetBundleManager>();
        manager->SetAssetBundleList();
        state.ResumeTiming();
        manager->DownloadStart();
        // The flag is first read after one step, so the wait relies on DownloadStart having raised
        // it by then.
        if (!StepUntil([&] { return !manager->isDownloading; }))
            state.SkipWithError("start bundles did not arrive");
    }
    // The world is torn down while the server still runs, since the local server is destroyed only
    // on return.
    engine::Engine::Reset();
    engine::EventLog::SetKeepEntries(true);
}

void BM_StartBundles_Cold(benchmark::State& state) { RunStartDownload(state, true); }
void BM_StartBundles_Warm(benchmark::State& state) { RunStartDownload(state, false); }

// From the first scene until the start-up download is done, warm cache.
void BM_BootToStartBundles_Warm(benchmark::State& state) {
    engine::Log::SetLevel(engine::Log::Level::Off);
    Server server;
    FreshWorld(true);
    for (auto _ : state) {
        state.PauseTiming();
        FreshWorld(false);
        state.ResumeTiming();
        engine::SceneManager::LoadScene("00_BlankLoader");
        // Not downloading is also true before the download begins, so a non-empty list is needed
        // as the sign that it was set up. Both pointers may still be null in the early frames.
        const bool ok = StepUntil([] {
            MainCore* core = MainCore::Instance();
            GameAssetBundleManager* m = core ? core->gameAssetBundleManager : nullptr;
            return m && !m->downloadList.empty() && !m->isDownloading;
        });
        if (!ok) state.SkipWithError("boot did not finish its start bundles");
    }
    engine::Engine::Reset();
}

BENCHMARK(BM_StartBundles_Cold)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartBundles_Warm)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BootToStartBundles_Warm)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
