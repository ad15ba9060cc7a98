// A lobby frame, booted against the devserver on loopback: the bare lobby (play hub, display hidden) and
// the armory's weapon list open with the 3D display turning and a finger dragging the weapon every frame.
// The median of the repetitions is the figure to read; the ratio of the two medians is the display's cost.
// A third run switches weapons and scrolls the list 1,000 times and reports the objects alive and the
// list's cells made before and after, which must not grow.
#include <benchmark/benchmark.h>

#include "bench/BenchLobby.h"

#include "armory/UI_ArmoryMenu_2.h"
#include "armory/Weapon3DManager.h"
#include "core/MainMenu.h"
#include "engine/input/Touch.h"
#include "engine/ui/ListView.h"
#include "player/Gun.h"

namespace {

using benchlobby::kDt;
using benchlobby::ObjectCount;
using benchlobby::StepUntil;

UIPopUpManager* Lobby() { return benchlobby::Lobby("kestrane_bench_lobby"); }

Weapon3DManager* Display() { return MainMenu::Instance() ? MainMenu::Instance()->weapon3DManager.Get() : nullptr; }

// The weapon list on the rifles, with the equipped rifle mounted on the display.
UI_ArmoryMenu_2* OpenRifleList(UIPopUpManager* ui) {
    ui->Show("UI_ArmoryMenu_2");
    auto* list = ui->Get<UI_ArmoryMenu_2>("UI_ArmoryMenu_2");
    list->SetGunType(GameDefine::GunType::SniperRifle);
    StepUntil([] { return Display() && Display()->gun; });
    return list;
}

void BareLobbyFrame(benchmark::State& state) {
    UIPopUpManager* ui = Lobby();
    if (!ui) return state.SkipWithError("the lobby did not boot");
    ui->Show("UI_PlayMenu");
    engine::Engine::StepFrames(10, kDt);
    if (Weapon3DManager* d = Display()) d->weapon3D->SetActive(false);
    for (auto _ : state) engine::Engine::Step(kDt);
}

void ArmoryListFrameWithDisplayAndDrag(benchmark::State& state) {
    UIPopUpManager* ui = Lobby();
    if (!ui) return state.SkipWithError("the lobby did not boot");
    OpenRifleList(ui);
    glm::vec2 finger{900.0f, 500.0f};
    engine::Touches::Down(0, finger);
    engine::Engine::Step(kDt);
    int step = 0;
    for (auto _ : state) {
        finger.x += (++step / 60) % 2 == 0 ? 3.0f : -3.0f;
        engine::Touches::MoveTo(0, finger);
        engine::Engine::Step(kDt);
    }
    engine::Touches::Up(0);
    engine::Engine::Step(kDt);
    ui->Hide("UI_ArmoryMenu_2");
}

void ThousandSwitchesAndScrolls(benchmark::State& state) {
    UIPopUpManager* ui = Lobby();
    if (!ui) return state.SkipWithError("the lobby did not boot");
    UI_ArmoryMenu_2* list = OpenRifleList(ui);
    engine::Engine::StepFrames(10, kDt);
    UI_ArmoryMenu_2_BottomScroll* scroll = list->ui_ArmoryMenu_2_BottomScroll.Get();
    engine::ListView* view = scroll->ScrollView_ArmoryMenu2.Get();
    // One pass first: the window's widest spread of cells is made once, then reused.
    for (int i = 0; i < 100; ++i) view->SetScrollPosition(static_cast<float>((i * 97) % 2000));
    engine::Engine::StepFrames(5, kDt);
    const int objectsBefore = ObjectCount();
    const int cellsBefore = view->CreatedCellCount();
    const int count = static_cast<int>(scroll->scrollList.size());
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // Loaded weapons only, so each switch mounts at once.
            scroll->SetTap_Weapon(i % 2);
            view->SetScrollPosition(static_cast<float>((i * 97) % 2000));
            if (i % 10 == 0) engine::Engine::Step(kDt);
        }
        engine::Engine::StepFrames(5, kDt);
    }
    state.counters["objects_before"] = objectsBefore;
    state.counters["objects_after"] = ObjectCount();
    state.counters["cells_before"] = cellsBefore;
    state.counters["cells_after"] = view->CreatedCellCount();
    state.counters["weapons_listed"] = count;
    ui->Hide("UI_ArmoryMenu_2");
}

}  // namespace

BENCHMARK(BareLobbyFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ArmoryListFrameWithDisplayAndDrag)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ThousandSwitchesAndScrolls)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
