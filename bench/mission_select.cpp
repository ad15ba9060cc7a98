// The mission selection in the booted lobby: showing "UI_MissionMenu" (restore, unlock rule, panel, check
// and items), and one stage change (the panel's refresh with its requirement check and item rebuild). The
// medians are the figures to read. A third run changes the stage 1,000 times and reports the objects alive
// before and after, which must not grow.
#include <benchmark/benchmark.h>

#include "bench/BenchLobby.h"
#include "core/data/UserSecureDataManager.h"
#include "lobby/UI_MissionMenu.h"

namespace {

using benchlobby::kDt;

// The lobby with chapter 0's first five stages cleared, so the arrows step over several stages.
UI_MissionMenu* Menu() {
    UIPopUpManager* ui = benchlobby::Lobby("kestrane_bench_mission_select");
    if (!ui) return nullptr;
    static bool prepared = [] {
        MainCore::Instance()->userSecureDataManager->SetUserMaxStage(GameDefine::MissionType::Normal, 0, 4);
        return true;
    }();
    (void)prepared;
    ui->Show("UI_MissionMenu");
    return ui->Get<UI_MissionMenu>("UI_MissionMenu");
}

void ShowMissionMenu(benchmark::State& state) {
    UI_MissionMenu* menu = Menu();
    if (!menu) return state.SkipWithError("the lobby did not boot");
    UIPopUpManager* ui = MainCore::Instance()->uiPopUpManager;
    for (auto _ : state) {
        ui->Show("UI_MissionMenu");
        state.PauseTiming();
        engine::Engine::Step(kDt);
        state.ResumeTiming();
    }
}

void OneStageChange(benchmark::State& state) {
    UI_MissionMenu* menu = Menu();
    if (!menu) return state.SkipWithError("the lobby did not boot");
    int level = 0;
    for (auto _ : state) {
        menu->SetLevel(level);
        level = (level + 1) % 5;
        state.PauseTiming();
        engine::Engine::Step(kDt);
        state.ResumeTiming();
    }
}

void ThousandStageChanges(benchmark::State& state) {
    UI_MissionMenu* menu = Menu();
    if (!menu) return state.SkipWithError("the lobby did not boot");
    for (int i = 0; i < 5; ++i) menu->SetLevel(i);
    engine::Engine::StepFrames(5, kDt);
    const int before = benchlobby::ObjectCount();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            menu->SetLevel(i % 5);
            if (i % 10 == 0) engine::Engine::Step(kDt);
        }
        engine::Engine::StepFrames(5, kDt);
    }
    state.counters["objects_before"] = before;
    state.counters["objects_after"] = benchlobby::ObjectCount();
}

}  // namespace

BENCHMARK(ShowMissionMenu)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(OneStageChange)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ThousandStageChanges)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
