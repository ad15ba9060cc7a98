// The room relay on loopback: a call's round trip between two clients that each send 30 calls a second,
// and what an idle client's pump costs a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "devserver/RoomRelay.h"
#include "engine/rooms/RoomClient.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Counter : engine::RoomListener {
    int calls = 0;
    bool joined = false;
    void OnJoinedRoom() override { joined = true; }
    void OnCall(const engine::RoomCall&) override { ++calls; }
};

struct Pair {
    devserver::RoomRelay relay;
    engine::RoomClient a, b;
    Counter ca, cb;
    bool ok = false;

    Pair() {
        if (!relay.Start()) return;
        a.AddListener(&ca);
        b.AddListener(&cb);
        a.Connect(relay.Address(), "A", "1");
        b.Connect(relay.Address(), "B", "1");
        if (!Until([&] { return a.IsConnected() && b.IsConnected(); })) return;
        a.CreateRoom("bench", 2, {{"C0", 1}}, {"C0"});
        if (!Until([&] { return ca.joined; })) return;
        b.JoinRandomRoom("bench", "", 2);
        ok = Until([&] { return cb.joined && a.PlayerCount() == 2; });
    }
    template <class F>
    bool Until(F done) {
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < end) {
            a.Pump();
            b.Pump();
            if (done()) return true;
        }
        return false;
    }
};

// Waits for a notice as a frame loop would, giving the processor up between pumps: a spin that never does
// keeps the relay's own thread waiting for a processor on a loaded machine, and measures that instead.
template <class F>
void PumpUntil(engine::RoomClient& c, F done) {
    while (!done()) {
        c.Pump();
        std::this_thread::yield();
    }
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * double(v.size())))];
}

// One iteration: A calls B and B answers, each at its own 30 calls a second; the time is A's wait for the answer.
void BM_RelayRoundTripAt30CallsPerSecond(benchmark::State& state) {
    Pair p;
    if (!p.ok) {
        state.SkipWithError("the relay pair did not form");
        return;
    }
    const nlohmann::json args = nlohmann::json::array({"hsm", {1, 2.5, 120}});
    std::vector<double> samples;
    auto next = Clock::now();
    for (auto _ : state) {
        std::this_thread::sleep_until(next);
        next += std::chrono::microseconds(33333);
        const int before = p.ca.calls;
        const auto t0 = Clock::now();
        p.a.Call(engine::RoomTarget::Others, "ReceiveRPC", args);
        p.a.Flush();
        const int seen = p.cb.calls;
        PumpUntil(p.b, [&] { return p.cb.calls != seen; });
        p.b.Call(engine::RoomTarget::Others, "ReceiveRPC", args);
        p.b.Flush();
        PumpUntil(p.a, [&] { return p.ca.calls != before; });
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        samples.push_back(s);
        state.SetIterationTime(s);
    }
    if (!samples.empty()) {
        state.counters["median_ms"] = Percentile(samples, 0.5) * 1e3;
        state.counters["p99_ms"] = Percentile(samples, 0.99) * 1e3;
    }
}
BENCHMARK(BM_RelayRoundTripAt30CallsPerSecond)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

// A client in a room that nothing is sent to: its pump, as the engine runs it each frame.
void BM_IdleClientPump(benchmark::State& state) {
    Pair p;
    if (!p.ok) {
        state.SkipWithError("the relay pair did not form");
        return;
    }
    for (auto _ : state) p.b.Pump();
}
BENCHMARK(BM_IdleClientPump)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
