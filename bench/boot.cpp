// Boot to the data loader's balance-values request: frames stepped as fast as possible from
// "00_BlankLoader", against the devserver on loopback (protocol and content), on a cold data folder
// (first start on a device) and a warm one (a later start). Reports wall time per boot, the process's
// peak resident memory, the shipped tables' sizes, and separately the time the two tables take to load,
// so the share of the boot that is reading them can be read off.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <benchmark/benchmark.h>

#include "bench/BenchServer.h"
#include "bench/Ratio.h"

#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/GameDataManager.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "devserver/DevServer.h"
#include "engine/config/Settings.h"
#include "engine/core/Engine.h"
#include "engine/log/EventLog.h"
#include "engine/object/GameObject.h"
#include "engine/object/Paths.h"
#include "engine/object/SceneManager.h"
#include "engine/storage/SaveFile.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "tests/support/TestRoot.h"

namespace {

namespace fs = std::filesystem;


fs::path Folder(const char* name) { return testsupport::TestRoot() / (std::string("kestrane_bench_boot_") + name); }

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double FileKb(const fs::path& p) {
    std::error_code ec;
    const auto size = fs::file_size(p, ec);
    return ec ? 0.0 : static_cast<double>(size) / 1024.0;
}

bool BalanceRequestSent() {
    for (const auto& e : engine::EventLog::Find("request_sent"))
        if (e.fields.value("protocol", "") == "Protocol_GetServerBalanceData") return true;
    return false;
}

void Prepare(const fs::path& folder, bool cold) {
    engine::Engine::Reset();
    engine::EventLog::Clear();
    if (cold) {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    engine::Paths::SetDataRoot(KESTRANE_BUILD_DIR "/data");
    engine::Paths::SetPersistentDataPath(folder.string());
    engine::Clock::SetUtcNow(engine::DateTime::FromYMDHMS(2026, 12, 26, 10, 0, 0));
}

// One boot, from the first scene to the balance request; false when it did not get there.
bool Boot() {
    engine::SceneManager::LoadScene("00_BlankLoader");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        engine::Engine::Step(1.0f / 30.0f);
        if (BalanceRequestSent()) return true;
    }
    return false;
}

// "MainCore" with the two tables and what they need.
std::pair<BalanceDataManager_v2*, LocalizationDataManager_v2*> CreateTablesCore() {
    engine::GameObject* go = engine::GameObject::Create("MainCore");
    go->AddComponent<StaticSet>()->AppVersionCode = 530;
    go->AddComponent<GameDataManager>();
    auto* balance = go->AddComponent<BalanceDataManager_v2>();
    auto* texts = go->AddComponent<LocalizationDataManager_v2>();
    go->AddComponent<MainCore>();
    return {balance, texts};
}

// One start-up load of the two tables as the core runs it: the stores open their files as they wake, then
// check the version (LoadData).
void LoadTablesOnce() {
    auto [balance, texts] = CreateTablesCore();
    balance->LoadData();
    texts->LoadData();
    benchmark::DoNotOptimize(balance->GetData("Energy_PremiumMax"));
}

// CPU seconds of one start-up load of the two tables on a warm folder, as LoadTables times it.
double WarmTableLoadSeconds() {
    const fs::path folder = Folder("tables_ratio");
    Prepare(folder, true);
    LoadTablesOnce();
    Prepare(folder, false);
    const double seconds = benchratio::CpuSecondsOf(LoadTablesOnce);
    engine::Engine::Reset();
    testsupport::FinishTestFolder(folder, true);
    return seconds;
}

// CPU seconds of reading and parsing the two tables' save files once, in `folder`: the least any load of
// them costs, whatever the stores do around it.
double OpenTablesSeconds(const fs::path& folder) {
    return benchratio::CpuSecondsOf([&] {
        for (const char* name : {BalanceDataManager_v2::kSavePath, LocalizationDataManager_v2::kSavePath})
            benchmark::DoNotOptimize(engine::SaveFile::Open(folder.string(), name).Count());
    });
}

// The warm boot also reports `vs_LoadTables`: its CPU time (this thread, the game's) over a warm load of the
// two tables timed between its iterations (goal at most 3); and `vs_OpenTables`, over one plain open of the
// two save files it boots on.
void BootToBalanceRequest(benchmark::State& state) {
    const bool cold = state.range(0) == 0;
    if (!TheServer().dev || !TheServer().dev->Running()) {
        state.SkipWithError("the devserver did not start");
        return;
    }
    const fs::path folder = Folder(cold ? "cold" : "warm");
    engine::EventLog::SetPrintLines(false);
    if (!cold) {  // a first start that leaves the folder warm
        Prepare(folder, true);
        Boot();
    }
    int frames = 0;
    double boots = 0.0, tables = 0.0, opens = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!cold) {
            tables += WarmTableLoadSeconds();
            opens += OpenTablesSeconds(folder);
        }
        Prepare(folder, cold);
        state.ResumeTiming();
        bool booted = false;
        boots += benchratio::CpuSecondsOf([&] { booted = Boot(); });
        if (!booted) {
            state.SkipWithError("the boot did not reach the balance request");
            break;
        }
        frames = static_cast<int>(engine::Time::FrameCount());
    }
    if (!cold && tables > 0) state.counters["vs_LoadTables"] = boots / tables;
    if (!cold && opens > 0) state.counters["vs_OpenTables"] = boots / opens;
    state.counters["frames"] = frames;
    state.counters["peakRssMB"] = PeakRssMb();
    state.counters["balanceTableKB"] = FileKb(fs::path(KESTRANE_BUILD_DIR "/data/B2GVHaBkxC.txt"));
    state.counters["localizationTableKB"] = FileKb(fs::path(KESTRANE_BUILD_DIR "/data/L2xXieoJDX.txt"));
    state.counters["balanceSaveKB"] = FileKb(folder / "B2GVHaBkxC.es");
    state.counters["localizationSaveKB"] = FileKb(folder / "L2xXieoJDX.es");
    engine::Engine::Reset();
    testsupport::FinishTestFolder(folder, true);
}
BENCHMARK(BootToBalanceRequest)->Arg(0)->Arg(1)->ArgNames({"warm"})->Unit(benchmark::kMillisecond)->Iterations(20);

// The two tables' start-up load alone, as the core runs it: the stores' open as they wake, then the copy of
// the shipped tables into their save files on a cold folder, the version check on a warm one.
void LoadTables(benchmark::State& state) {
    const bool cold = state.range(0) == 0;
    const fs::path folder = Folder(cold ? "tables_cold" : "tables_warm");
    Prepare(folder, true);
    for (auto _ : state) {
        state.PauseTiming();
        Prepare(folder, cold);
        state.ResumeTiming();
        LoadTablesOnce();
    }
    engine::Engine::Reset();
    testsupport::FinishTestFolder(folder, true);
}
BENCHMARK(LoadTables)->Arg(0)->Arg(1)->ArgNames({"warm"})->Unit(benchmark::kMillisecond)->Iterations(20);

// The other table work of every start: the tables that arrive in the start-up bundles replace the
// save files (the same texts as the shipped ones here).
void ReplaceTablesFromBundles(benchmark::State& state) {
    const fs::path folder = Folder("tables_bundle");
    const auto balanceText = engine::SaveFile::ReadBytes(KESTRANE_BUILD_DIR "/data", "B2GVHaBkxC.txt");
    const auto textsText = engine::SaveFile::ReadBytes(KESTRANE_BUILD_DIR "/data", "L2xXieoJDX.txt");
    if (!balanceText || !textsText) {
        state.SkipWithError("the shipped tables are missing");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        Prepare(folder, true);
        auto [balance, texts] = CreateTablesCore();
        balance->LoadData();
        texts->LoadData();
        state.ResumeTiming();
        balance->Store().ReplaceWith(*balanceText);
        texts->Store().ReplaceWith(*textsText);
        benchmark::DoNotOptimize(balance->GetData("Energy_PremiumMax"));
    }
    engine::Engine::Reset();
    testsupport::FinishTestFolder(folder, true);
}
BENCHMARK(ReplaceTablesFromBundles)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
