// A coin write (analytics, store image, the save file synced at once) beside a bare write-flush-rename of
// the same bytes, in the same run and on the same folder. Target: the coin write costs at most 1.5 times
// the bare write.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/GameDataManager.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/core/Engine.h"
#include "engine/log/EventLog.h"
#include "engine/object/GameObject.h"
#include "engine/object/Paths.h"
#include "engine/platform/Analytics.h"
#include "engine/time/Clock.h"
#include "net/AppEventManager.h"
#include "tests/support/TestRoot.h"

namespace {

struct Core {
    Core() {
        engine::Engine::Reset();
        engine::EventLog::SetKeepEntries(false);
        folder = testsupport::MakeTestFolder("kestrane_bench_coin_write");
        engine::Paths::SetDataRoot(KESTRANE_BUILD_DIR "/data");
        engine::Paths::SetPersistentDataPath(folder.string());
        engine::Clock::SetUtcNow(engine::DateTime::FromYMDHMS(2026, 12, 26, 10, 0, 0));
        engine::GameObject* go = engine::GameObject::Create("MainCore");
        go->SetActive(false);
        go->AddComponent<StaticSet>()->AppVersionCode = 1;
        go->AddComponent<GameDataManager>();
        progress = go->AddComponent<UserSecureDataManager>();
        go->AddComponent<BalanceDataManager_v2>();
        go->AddComponent<AppEventManager>();
        go->AddComponent<MainCore>();
        go->SetActive(true);
        engine::Engine::Step(1.0f / 30.0f);
        // A player some hours in: owned weapons with their parts, stage progress, mode records.
        for (int w = 0; w < 8; ++w) {
            const std::string key = "Key_SniperRifle_T" + std::to_string(w) + "-1";
            progress->AddBuyWeaponList(key);
            for (int t = 1; t <= 7; ++t)
                progress->SetSelectedWeaponParts(key, static_cast<GameDefine::PartsType>(t), 3);
        }
        for (int c = 0; c < 2; ++c) {
            progress->SetUserMaxStage(GameDefine::MissionType::Normal, c, 9);
            progress->GetModeProgressData(c, GameDefine::MissionType::Wanted);
        }
        progress->SetUserXp(4000);
        progress->SetDiamond(CurrencyUtils::GetNumberStringToCurrency("120"));
        progress->SetCoin(CurrencyUtils::GetNumberStringToCurrency("48250"));
    }
    ~Core() {
        engine::Engine::Reset();
        engine::EventLog::SetKeepEntries(true);
        testsupport::FinishTestFolder(folder, true);
    }

    // Earning and spending in turn, as rewards and purchases do; analytics reports every change.
    void CoinWrite(int64_t i) {
        CurrencyAmount coins = progress->GetCoin();
        if (i % 2 == 0)
            CurrencyUtils::Plus(coins, "350");
        else
            CurrencyUtils::Subtract(coins, "350");
        progress->SetCoin(coins);
        if (i % 4096 == 0) engine::Analytics::Clear();
    }

    // The same bytes as the progress file, written the plain way: temporary file, flush, rename.
    bool BareWrite(const std::string& bytes) const {
        const std::string path = (folder / "bare.es").string();
        const std::string tmp = path + ".tmp";
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return false;
        bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ok = ::fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
        return ok && ::rename(tmp.c_str(), path.c_str()) == 0;
    }

    std::filesystem::path folder;
    UserSecureDataManager* progress = nullptr;
};

void BM_CoinWriteWithSync(benchmark::State& state) {
    Core core;
    int64_t i = 0;
    for (auto _ : state) core.CoinWrite(i++);
    state.counters["file_bytes"] = static_cast<double>(core.progress->Store().File().Serialize().size());
}
BENCHMARK(BM_CoinWriteWithSync)->Unit(benchmark::kMicrosecond);

void BM_BareWriteFlushRename(benchmark::State& state) {
    Core core;
    const std::string bytes = core.progress->Store().File().Serialize();
    for (auto _ : state)
        if (!core.BareWrite(bytes)) state.SkipWithError("bare write failed");
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_BareWriteFlushRename)->Unit(benchmark::kMicrosecond);

// Both in turn within one loop, so the disk's mood affects them alike; reports the ratio.
void BM_CoinWriteVsBare(benchmark::State& state) {
    Core core;
    const std::string bytes = core.progress->Store().File().Serialize();
    using Clock = std::chrono::steady_clock;
    Clock::duration coin{}, bare{};
    int64_t i = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        core.CoinWrite(i++);
        const auto t1 = Clock::now();
        if (!core.BareWrite(bytes)) state.SkipWithError("bare write failed");
        const auto t2 = Clock::now();
        coin += t1 - t0;
        bare += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    const double coinUs = std::chrono::duration<double, std::micro>(coin).count() / n;
    const double bareUs = std::chrono::duration<double, std::micro>(bare).count() / n;
    state.counters["coin_us"] = coinUs;
    state.counters["bare_us"] = bareUs;
    state.counters["ratio"] = bareUs > 0 ? coinUs / bareUs : 0;
}
BENCHMARK(BM_CoinWriteVsBare)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
