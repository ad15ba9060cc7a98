// How a run ends, as a maintainer meets it: the codes --help lists, a tool scene that stops with its job,
// a script step that cannot succeed failing at once, and a devserver on a busy port.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/app/RunKestrane.h"

namespace {
// Starts `program` with `args` (stdout and stderr into `out`), in the environment RunKestrane gives.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const fs::path& dir, const fs::path& out) {
    fs::create_directories(dir / "tmp");
    const pid_t pid = fork();
    if (pid != 0) return pid;
    setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    setenv("TMPDIR", (dir / "tmp").c_str(), 1);
    FILE* file = std::fopen(out.c_str(), "w");
    dup2(fileno(file), 1);
    dup2(fileno(file), 2);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

// The exit code, or -1 when the process neither exits nor is killed by a signal within `seconds`.
int WaitExit(pid_t pid, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

std::string ReadAll(const fs::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// A loopback port held by a listening socket of the test, so nobody else can take it.
struct BusyPort {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    BusyPort() {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(fd, 1) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port = ntohs(addr.sin_port);
    }
    ~BusyPort() { close(fd); }
};
}  // namespace

// Fixes Ctrl-C exiting 1, the code --help gives "the game failed": an interrupt and a termination request
// end the run with the codes --help lists for them, after the stores wrote and the --fresh folder went.
TEST(RunnerEnds, AnInterruptAndATerminationExitWithTheCodesHelpLists) {
    const fs::path dir = TempDir("signals");
    const std::string help = RunKestrane("--help", dir).output;
    struct Case {
        int signal;
        int code;
        const char* line;
        const char* said;
    };
    for (const Case c : {Case{SIGINT, 130, "  130  stopped by Ctrl-C (SIGINT)", "stopped by an interrupt"},
                         Case{SIGTERM, 143, "  143  stopped by a termination request (SIGTERM)",
                              "stopped by a termination request"}}) {
        SCOPED_TRACE(c.said);
        EXPECT_NE(help.find(std::string("\n") + c.line), std::string::npos) << help;
        const fs::path events = dir / "events.jsonl", out = dir / "out.txt";
        fs::remove(events);
        const pid_t pid = Spawn(KESTRANE_BUILD_DIR "/kestrane",
                                {"--quiet", "--fresh", "--mission", "Mission_00_Normal_000", "--seconds", "30000",
                                 "--events", events.string()},
                                dir, out);
        // Once the mission plays (frames are being stepped), the signal comes.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (ReadAll(events).find("\"event\":\"scene_loaded\"") == std::string::npos &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        kill(pid, c.signal);
        EXPECT_EQ(WaitExit(pid, 60), c.code) << ReadAll(out);
        EXPECT_NE(ReadAll(out).find(c.said), std::string::npos) << ReadAll(out);
        EXPECT_NE(ReadAll(events).find("\"event\":\"run_ended\""), std::string::npos);
        EXPECT_TRUE(fs::is_empty(dir / "tmp")) << "the --fresh folder is left behind";
    }
}

// Fixes the table tool's scene idling to the run's time limit: without a bound it ends the frame its
// two tables are written (exit 0), and with a data server out of reach it fails at once, naming it.
TEST(RunnerEnds, TheTableToolEndsWhenItsJobIsDone) {
    const fs::path dir = TempDir("table-tool");
    std::ofstream(dir / "settings.json") << nlohmann::json{{"tools.tableOutputFolder", (dir / "out").string()}}.dump();
    const RunResult done = RunKestrane("--scene Tool_MakeEasySaveDatas --settings " + Quote(dir / "settings.json") +
                                           " --data-dir " + Quote(dir / "data"),
                                       dir);
    ASSERT_EQ(done.exitCode, 0) << done.output;
    const auto written = Of(done, "table_written");
    ASSERT_EQ(written.size(), 2u) << done.output;
    const auto& ended = Of(done, "run_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_LE(ended[0]["frame"].get<int>() - written.back()["frame"].get<int>(), 2) << done.output;

    std::ofstream(dir / "away.json") << nlohmann::json{{"tools.tableOutputFolder", (dir / "out").string()},
                                                       {"tools.dataServerUrl", "http://127.0.0.1:1/"}}
                                            .dump();
    const RunResult away = RunKestrane("--scene Tool_MakeEasySaveDatas --settings " + Quote(dir / "away.json") +
                                           " --data-dir " + Quote(dir / "data"),
                                       dir);
    EXPECT_EQ(away.exitCode, 1) << away.output;
    EXPECT_EQ(away.output.rfind("kestrane: warning: cannot reach tools.dataServerUrl (http://127.0.0.1:1/", 0), 0u)
        << away.output;
    EXPECT_NE(away.output.find("did not write both tables"), std::string::npos) << away.output;
    ASSERT_FALSE(Of(away, "run_ended").empty());
    EXPECT_LT(Of(away, "run_ended")[0]["frame"].get<int>(), 30 * 5) << away.output;
}

// Fixes an aim at a name the stage lacks waiting out its 30 s time-out: it fails in the step's first frame
// with the stage's actors named; an actor a wave shows later is still waited for.
TEST(RunnerEnds, AnAimAtAMissingObjectFailsAtOnce) {
    const fs::path dir = TempDir("aim-missing");
    std::ofstream(dir / "aim.json") << R"({"steps": [
        {"expect_screen": "UI_MissionInfoMenu", "timeout": 30},
        {"tap": "Panel/Button_MissionStart", "screen": "UI_MissionInfoMenu"},
        {"wait": 1},
        {"aim": "Actors/Target_Bos/Head", "fire": true}]})";
    const RunResult run = RunKestrane("--mission Mission_00_Normal_000 --script " + Quote(dir / "aim.json") +
                                          " --data-dir " + Quote(dir / "data"),
                                      dir);
    EXPECT_EQ(run.exitCode, 1);
    const auto failed = Of(run, "script_failed");
    ASSERT_EQ(failed.size(), 1u) << run.output;
    const std::string error = failed[0]["error"];
    EXPECT_NE(error.find("aim at Actors/Target_Bos/Head: Mission_00_Normal_000 has no such object"), std::string::npos)
        << error;
    EXPECT_NE(error.find("Actors/Target_Boss"), std::string::npos) << error;  // what it has instead
    const auto taps = Of(run, "tap");
    ASSERT_FALSE(taps.empty());
    // The tap, the wait of 1 s, then the aim's first frame.
    EXPECT_LT(failed[0]["time"].get<double>() - taps.back()["time"].get<double>(), 1.5) << run.output;
}

// Fixes "listening" printed before the devserver exits on a busy rooms port: a busy port, of the server
// or of the rooms, ends it with exit 1 and a message naming the port, before any line on stdout.
TEST(RunnerEnds, TheDevserverOnABusyPortExitsNamingItBeforeListening) {
    const fs::path dir = TempDir("busy-port");
    const BusyPort busy;
    ASSERT_GT(busy.port, 0);
    const std::string port = std::to_string(busy.port);
    for (const char* option : {"--rooms-port", "--port"}) {
        SCOPED_TRACE(option);
        const fs::path out = dir / "out.txt", err = dir / "err.txt";
        const std::string cmd = std::string(KESTRANE_BUILD_DIR "/kestrane-devserver ") + option + " " + port + " > " +
                                Quote(out) + " 2> " + Quote(err);
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(ReadAll(out), "");
        EXPECT_NE(ReadAll(err).find("127.0.0.1:" + port + ": Address already in use"), std::string::npos) << ReadAll(err);
        EXPECT_NE(ReadAll(err).find(std::string(option) == "--port" ? "--port" : "--rooms-port " + port),
                  std::string::npos)
            << ReadAll(err);
    }
}

// The devserver's start-up lines say what to put where, and nothing secret. (They printed the webhook's
// access token, and the table data route, which put into tools.dataServerUrl gave "answered 404".)
TEST(RunnerEnds, TheDevserverStartUpLinesHoldNoTokenAndATableServerTheToolTakes) {
    const fs::path dir = TempDir("devserver-lines");
    const std::string token = "5f0e1d2c3b4a69788796a5b4c3d2e1f0";
    const fs::path out = dir / "devserver.txt";
    const pid_t pid = Spawn(KESTRANE_BUILD_DIR "/kestrane-devserver",
                            {"--tables", KESTRANE_BUILD_DIR "/data/tables", "--webhook-token", token}, dir, out);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ReadAll(out).find("team-chat webhook") == std::string::npos && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string lines = ReadAll(out);
    EXPECT_EQ(lines.find(token), std::string::npos) << lines;
    EXPECT_NE(lines.find("team-chat webhook: http://127.0.0.1:"), std::string::npos) << lines;
    const std::string head = "table data (tools.dataServerUrl): ";
    const size_t at = lines.find(head);
    const std::string tables =
        at == std::string::npos ? "" : lines.substr(at + head.size(), lines.find('\n', at) - at - head.size());

    // The printed value, put into the setting, is a server the table build tool fetches from.
    std::ofstream(dir / "settings.json") << nlohmann::json{{"tools.tableOutputFolder", (dir / "out").string()},
                                                           {"tools.dataServerUrl", tables}}
                                                .dump();
    const RunResult run = tables.empty() ? RunResult{}
                                         : RunKestrane("--scene Tool_MakeEasySaveDatas --settings " +
                                                           Quote(dir / "settings.json") + " --data-dir " +
                                                           Quote(dir / "data"),
                                                       dir);
    kill(pid, SIGTERM);
    WaitExit(pid, 10);
    ASSERT_EQ(tables.rfind("http://127.0.0.1:", 0), 0u) << lines;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Of(run, "table_written").size(), 2u) << run.output;
}
