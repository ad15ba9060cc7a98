// The prison-escape stage streaming inmates out of its run-time pool: each benchmark iteration plays 20
// spawn ticks (1 s apart, 5 inmates a tick, 0.1 s between them) from the briefing's start button and then
// the inmates' way out, 45 s on the test clock. Reports the cost of one frame; the most instances the pool
// held at once and the copies out at that moment; free_most, the most returned instances it kept at once
// (the cull count, 10, plus the returns of the last second, which the 1 s cull delay has not reached), over
// the whole run and while the 20 ticks spawn (free_most_ticking);
// and pool_end, what it holds at the end, every inmate gone (the cull count).
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "actors/GameWaveManager.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/ui/UIPopUpManager.h"
#include "devtools/RunnerMission.h"
#include "engine/core/Engine.h"
#include "engine/log/EventLog.h"
#include "engine/object/Paths.h"
#include "engine/pool/Pool.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "mission/Mission_X.h"
#include "player/Player.h"

namespace {

constexpr float kDt = 1.0f / 30.0f;
constexpr int kCull = 10;
constexpr const char* kRow =
    R"([{"SpawnNumber":"0","TargetHPType":"0","TickDelayTime":"1.0","TickTargetCount":"5","TickTargetSpawnDelay":"0.1","MaxSpawnTick":"19"}])";

bool StepUntil(bool (*done)(), int frames = 600) {
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        engine::Engine::Step(kDt);
    }
    return done();
}

bool RigReady() {
    const Mission_X* m = Mission_X::Instance();
    return m && m->player && m->player->isGameReadyComplete && MainCore::Instance()->uiPopUpManager &&
           MainCore::Instance()->uiPopUpManager->FindButton("UI_MissionInfoMenu", "Button_MissionStart");
}

// The stage loaded and started, its spawn row replaced; false when any step did not happen.
bool StartStage(const std::filesystem::path& folder) {
    engine::Engine::Reset();
    engine::EventLog::SetKeepEntries(false);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::Paths::SetDataRoot(KESTRANE_BUILD_DIR "/data");
    engine::Paths::SetPersistentDataPath(folder.string());
    engine::Clock::SetUtcNow(engine::DateTime::FromYMDHMS(2026, 12, 26, 10, 0, 0));
    if (!LoadMissionForChecks("Mission_00_PrisonEscape_000") || !StepUntil(RigReady)) return false;
    MainCore::Instance()->balanceDataManager_v2->SetData("Spawn_C0_M2_0", kRow);
    return MainCore::Instance()->uiPopUpManager->FindButton("UI_MissionInfoMenu", "Button_MissionStart")->Click();
}

void BM_PrisonEscapeSpawnTicks(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kestrane_bench_wave_spawn";
    int most = 0, outAtMost = 0, frames = 0;
    double stepping = 0;
    int atEnd = 0;
    int freeMost = 0, freeMostTicking = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!StartStage(folder)) {
            state.SkipWithError("the prison-escape stage did not start");
            break;
        }
        WaveEvent* wave = GameWaveManager::Current()->wave[0].Get();
        state.ResumeTiming();
        const engine::Ref<engine::SpawnPool> kept = wave->pool;
        for (int f = 0; f < static_cast<int>(45.0 / kDt); ++f) {
            const auto t0 = std::chrono::steady_clock::now();
            engine::Engine::Step(kDt);
            stepping += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            ++frames;
            const engine::SpawnPool* pool = wave->pool.Get();
            if (!pool) continue;
            const int all = pool->CountAll(), out = pool->CountSpawned();
            if (all > most) {
                most = all;
                outAtMost = out;
            }
            freeMost = std::max(freeMost, all - out);
            if (f * kDt <= 20.0f) freeMostTicking = std::max(freeMostTicking, all - out);
        }
        atEnd = kept ? kept->CountAll() : -1;
    }
    engine::Engine::Reset();
    std::filesystem::remove_all(folder);
    state.counters["frame_us"] = frames ? stepping / frames * 1e6 : 0;
    state.counters["pool_most"] = most;
    state.counters["out_at_most"] = outAtMost;
    state.counters["cull"] = kCull;
    state.counters["free_most"] = freeMost;
    state.counters["free_most_ticking"] = freeMostTicking;
    state.counters["pool_end"] = atEnd;
}
BENCHMARK(BM_PrisonEscapeSpawnTicks)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
