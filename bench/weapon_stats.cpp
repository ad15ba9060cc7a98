// Effective weapon stats of every weapon of the shipped table (the weapons of the armory's five gun lists),
// computed as the lobby's stage check does, with parts selected at mid levels. Reports microseconds per
// weapon (target: at most 5) and the share of a 33 ms frame that a lobby list of 30 weapons takes.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/DataWeapon.h"
#include "core/data/GameDataManager.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Paths.h"
#include "engine/time/Clock.h"
#include "tests/support/TestRoot.h"

namespace {

// Builds a core object with only the components the stat calculation is given here, on a fresh
// engine and a folder of its own, then reads the weapon names and selects parts for each.
struct Core {
    Core() {
        engine::Engine::Reset();
        folder = testsupport::MakeTestFolder("kestrane_bench_weapon_stats");
        engine::Paths::SetDataRoot(KESTRANE_BUILD_DIR "/data");
        engine::Paths::SetPersistentDataPath(folder.string());
        engine::Clock::SetUtcNow(engine::DateTime::FromYMDHMS(2026, 12, 26, 10, 0, 0));
        engine::GameObject* go = engine::GameObject::Create("MainCore");
        // Kept inactive until every component is attached and the version code is set; activation
        // and the first step come after that, and the tables are read last.
        go->SetActive(false);
        go->AddComponent<StaticSet>()->AppVersionCode = 1;
        go->AddComponent<GameDataManager>();
        progress = go->AddComponent<UserSecureDataManager>();
        balance = go->AddComponent<BalanceDataManager_v2>();
        go->AddComponent<MainCore>();
        go->SetActive(true);
        engine::Engine::Step(1.0f / 30.0f);
        for (const char* list : {"Gun_SniperRifle_List", "Gun_AssaultRifle_List", "Gun_ShotGun_List",
                                 "Gun_Pistol_List", "Gun_Special_List"}) {
            const auto text = balance->GetData(list);
            // A missing list gives a null value and broken text a discarded one. Neither is an
            // array, so both are skipped below without an exception.
            const auto keys = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
            if (!keys.is_array()) continue;
            for (const auto& k : keys)
                if (k.is_string()) weapons.push_back(k.get<std::string>());
        }
        // Every weapon gets the same selection, value 2 for part types 1 to 7, so that no weapon
        // is measured bare.
        for (const std::string& w : weapons)
            for (int t = 1; t <= 7; ++t)
                progress->SetSelectedWeaponParts(w, static_cast<GameDefine::PartsType>(t), 2);
    }
    // The engine is reset first, as its persistent data path still points into the folder that is
    // finished next.
    ~Core() {
        engine::Engine::Reset();
        testsupport::FinishTestFolder(folder, true);
    }
    std::filesystem::path folder;
    // Plain pointers to components of the core object, which is gone after the reset in the
    // destructor.
    UserSecureDataManager* progress = nullptr;
    BalanceDataManager_v2* balance = nullptr;
    std::vector<std::string> weapons;
};

void BM_CalcWeaponData_EveryShippedWeapon(benchmark::State& state) {
    Core core;
    if (core.weapons.empty()) {
        state.SkipWithError("no weapons in the shipped table");
        return;
    }
    // Taken after the fixture is built, so loading tables and selecting parts is not in the
    // figure.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        for (const std::string& key : core.weapons) {
            auto w = GameUtils::CalcWeaponData(key);
            // Keeps the compiler from dropping a calculation whose result nobody reads.
            benchmark::DoNotOptimize(w);
        }
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    // Calculations in the whole run: 1000 iterations over 40 weapons make 40000, and 200000 us
    // spent on them give 5 us per weapon.
    const double weapons = static_cast<double>(state.iterations()) * static_cast<double>(core.weapons.size());
    state.SetItemsProcessed(static_cast<int64_t>(weapons));
    state.counters["weapons"] = static_cast<double>(core.weapons.size());
    state.counters["us_per_weapon"] = us / weapons;
    // A fraction, not a percentage: at 5 us per weapon it is 150 / 33333, about 0.0045 of a frame.
    state.counters["list30_share_of_frame"] = 30.0 * (us / weapons) / (1e6 / 30.0);
}
BENCHMARK(BM_CalcWeaponData_EveryShippedWeapon)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
