// The runner plays the match script while a flooder takes the second seat of its room on the devserver's relay,
// with a copy of the runner's own seat (so it is accepted and the start waits for its ready), and sends hits as
// fast as it can: after the start, forged hits on its own seat; before the start, hits naming a new actor number
// each. The runner once printed every refusal on a line of its own (16 MB), decoded all it read in one frame
// until the relay dropped it ("match lost: the connection is lost", 148 MB resident), and held a hit of every
// actor number before the start (140 MB). Now its match plays to the result, nothing forged scores, and under
// the flood it stays under 64 MB resident and writes under 1 MB of lines and events.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "devserver/DevServer.h"
#include "devserver/RoomRelay.h"
#include "tests/app/RelayRunnerFixture.h"
#include "tests/app/RunKestrane.h"
#include "tests/devserver/RelayPeer.h"

using nlohmann::json;

namespace {

constexpr long kMaxResidentKb = 64 * 1024;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentMeasured = false;  // the address sanitizer's shadow memory alone is ten times the bound
#else
constexpr bool kResidentMeasured = true;
#endif
constexpr uintmax_t kMaxLogBytes = 1024 * 1024;

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A run of the shipped runner as a child of its own, so its peak resident size can be read back.
struct MeasuredRun {
    int exitCode = -1;
    long maxResidentKb = 0;
    uintmax_t stdoutBytes = 0, stderrBytes = 0, eventsBytes = 0;
    std::vector<json> events;
    std::string tail;  // the end of stdout and stderr, for a failure's message

    std::vector<json> Of(const std::string& event) const {
        std::vector<json> out;
        for (const auto& e : events)
            if (e.value("event", "") == event) out.push_back(e);
        return out;
    }
};

MeasuredRun RunMeasured(const std::string& args, const fs::path& dir) {
    fs::create_directories(dir / "tmp");
    const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt", events = dir / "events.jsonl";
    // exec all the way down, so the child waited for is the runner itself.
    const std::string cmd = "exec env XDG_DATA_HOME=" + Quote(dir / "xdg") + " TMPDIR=" + Quote(dir / "tmp") +
                            " " KESTRANE_BUILD_DIR "/kestrane --events " + Quote(events) + " " + args + " > " +
                            Quote(out) + " 2> " + Quote(err);
    MeasuredRun run;
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.maxResidentKb = usage.ru_maxrss;
    run.stdoutBytes = fs::file_size(out);
    run.stderrBytes = fs::file_size(err);
    run.eventsBytes = fs::exists(events) ? fs::file_size(events) : 0;
    std::ifstream in(events);
    for (std::string line; std::getline(in, line);) {
        json e = json::parse(line, nullptr, false);
        if (e.is_object()) run.events.push_back(std::move(e));
    }
    for (const fs::path& f : {out, err}) {
        std::stringstream text;
        text << std::ifstream(f).rdbuf();
        const std::string s = text.str();
        run.tail += s.substr(s.size() > 3000 ? s.size() - 3000 : 0);
    }
    return run;
}

// The flooder, on its own thread. `flood` gets the relay client and its actor number and sends; it runs once the
// set-up is in, before the flooder's ready when `beforeStart`, else once the match has run 3 s.
struct Flooder {
    std::atomic<bool> stop{false};
    std::string stuck;  // the step it never got past
    int actor = 0;
    size_t sent = 0;

    void Play(const devserver::RoomRelay& relay, bool beforeStart, const std::function<json(int actor, size_t i)>& hit,
              double seconds, size_t most) {
        RelayPeer p;
        const auto joined = JoinTheRunnersRoom(p, relay, "Flooder", stop, stuck);
        if (!joined) return;
        actor = (*joined)["actor"].get<int>();
        const int runner = (*joined)["master"].get<int>();
        // The runner's own seat, as it publishes it, under this actor's number: a fair seat.
        const auto seat = p.WaitFor([&](const json& m) {
            return m.value("ev", "") == "propertyChanged" && m.value("actor", 0) == runner && m["props"].contains("pd");
        }, 60);
        if (!seat) return void(stuck = "the runner's seat");
        json pd = json::parse((*seat)["props"]["pd"].get<std::string>(), nullptr, false);
        if (!pd.is_object()) return void(stuck = "the runner's seat does not read");
        pd["ActorNumber"] = actor;
        pd["Nickname"] = "Flooder";
        p.Send({{"op", "setProps"}, {"target", "player"}, {"props", {{"pd", pd.dump()}}}});
        auto changed = [](const char* key, int from) {
            return [key, from](const json& m) {
                return m.value("ev", "") == "propertyChanged" && m.value("target", "") == "room" &&
                       m["props"].contains(key) && m.value("actor", 0) == from;
            };
        };
        if (!p.WaitFor(changed("gi", runner), 60)) return void(stuck = "the set-up");
        auto ready = [&] { return p.Send({{"op", "setProps"}, {"target", "room"}, {"props", {{"r", 1}}}}); };
        if (!beforeStart) {
            ready();
            if (!p.WaitFor(changed("r", runner), 60)) return void(stuck = "the runner's ready");
            p.Idle(3.0);
        }
        // As fast as the socket takes them, to the runner alone, reading whatever comes back meanwhile.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        std::string batch;
        while (sent < most && std::chrono::steady_clock::now() < end && p.Open()) {
            batch.clear();
            for (int i = 0; i < 256 && sent < most; ++i, ++sent)
                batch += engine::rooms::EncodeFrame(
                    {{"op", "call"}, {"target", "others"}, {"name", "ReceiveRPC"}, {"args", json::array({"hsm", hit(actor, sent)})}});
            if (!p.SendBytes(batch)) return void(stuck = "the relay closed the flood");
            p.Drain();
        }
        if (beforeStart) ready();
        while (!stop && p.Open()) p.Idle(0.5);
    }
};

class HostileFlood : public RelayRunnerFixture {
protected:
    void SetUp() override { StartServersAndFirstRun("hostile-flood"); }
    // Plays the match script against the flooder and checks what every flood must leave: the player's match
    // played to its result, nothing of the flooder's scored, and the runner's memory and log small.
    MeasuredRun PlayAgainst(bool beforeStart, double seconds, size_t most, const std::function<json(int, size_t)>& hit) {
        Flooder flooder;
        std::thread peer([&] { flooder.Play(relay, beforeStart, hit, seconds, most); });
        const MeasuredRun run =
            RunMeasured(common + " --script " + Quote(fs::path(KESTRANE_BUILD_DIR) / "data/scripts/match.json"), dir / "match");
        flooder.stop = true;
        peer.join();
        EXPECT_TRUE(flooder.stuck.empty()) << flooder.stuck;
        EXPECT_GT(flooder.sent, 50000u);
        EXPECT_EQ(run.exitCode, 0) << run.tail;
        EXPECT_TRUE(run.Of("match_lost").empty()) << run.Of("match_lost")[0].dump();
        const auto result = run.Of("result_screen");
        EXPECT_EQ(result.size(), 1u);
        if (!result.empty()) {
            EXPECT_EQ(result[0]["other"], 0);
        }
        for (const json& h : run.Of("match_hit")) EXPECT_NE(h["shooter"], flooder.actor) << h.dump();
        if (kResidentMeasured) {
            EXPECT_LT(run.maxResidentKb, kMaxResidentKb);
        }
        EXPECT_LT(run.stdoutBytes + run.eventsBytes, kMaxLogBytes);
        EXPECT_LT(run.stderrBytes, kMaxLogBytes);
        size_t refused = 0;
        for (const json& r : run.Of("call_refused")) refused += r["sender"] == flooder.actor ? r["count"].get<size_t>() : 0;
        EXPECT_GT(refused, 1000u);
        EXPECT_LE(refused, flooder.sent);
        return run;
    }

};

TEST_F(HostileFlood, AFloodOfForgedHitsAfterTheStartIsCountedAndTheMatchPlaysToItsResult) {
    const int64_t start = NowMs();
    PlayAgainst(false, 5.0, 600000, [start](int actor, size_t i) {
        // Far more damage than any weapon, or a target the range lacks.
        return i % 2 ? json::array({actor, static_cast<int>(i / 2 % 80), 1e9, false, start})
                     : json::array({actor, 100000, 100.0, false, start});
    });
}

TEST_F(HostileFlood, AFloodOfHitsNamingNewActorsBeforeTheStartIsNotHeld) {
    // Long enough that holding one hit of each actor would pass the memory bound.
    const MeasuredRun run = PlayAgainst(true, 8.0, 2000000, [](int, size_t i) {
        return json::array({1000 + static_cast<int64_t>(i), 0, 100.0, false, NowMs()});
    });
    EXPECT_EQ(run.Of("match_start").size(), 1u);
}

}  // namespace
