#include "app/Runner.h"
#include "app/Script.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <chrono>
#include <thread>

#include "core/MainCore.h"
#include "devserver/DevServer.h"
#include "devserver/RoomRelay.h"
#include "devtools/RunnerGrants.h"
#include "devtools/RunnerMission.h"
#include "devtools/RunnerPlay.h"
#include "net/ProtocolUtil.h"
#include "net/VelkErrorManager.h"
#include "engine/config/Settings.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/http/HttpClient.h"
#include "engine/log/EventLog.h"
#include "engine/object/Paths.h"
#include "engine/object/SceneManager.h"
#include "engine/rooms/RoomClient.h"

namespace fs = std::filesystem;

namespace {
constexpr int kFrameRate = 30;
constexpr double kDefaultSeconds = 10.0;
// A script runs to its end unless a frame or time limit is given; this bounds a script that never ends.
constexpr double kScriptLimitSeconds = 1800.0;

// Shipped content beside the executable, else the build tree's copy.
std::string FindDataRoot() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path beside = exe.parent_path() / "data";
        if (fs::is_directory(beside / "scenes", ec)) return beside.string();
    }
    return std::string(KESTRANE_BUILD_DIR) + "/data";
}

std::string MakeFreshDataDir() {
    std::string tmpl = (fs::temp_directory_path() / "kestrane-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return {};
    return tmpl;
}

// Points the game at a devserver started in this process, unless the settings name a server.
std::unique_ptr<devserver::DevServer> StartDevServer(const std::string& dataDir) {
    if (engine::Settings::Find("net.protocolUrl") || !engine::Settings::GetBool("runner.devserver", true))
        return nullptr;
    devserver::DevServerOptions o;
    o.dataFolder = (fs::path(dataDir) / "devserver").string();
    // The stand-in must speak with the same key and password the game is set to.
    o.cipherKeyHex = engine::Settings::Get("net.cipherKey", ProtocolUtil::kShippedKey);
    o.errorLogPassword = engine::Settings::Get("net.errorLogPassword", VelkErrorManager::kShippedPassword);
    o.contentRoot = engine::Settings::Get("runner.contentRoot", std::string(KESTRANE_BUILD_DIR) + "/content-server");
    std::error_code ec;
    fs::create_directories(o.dataFolder, ec);
    auto server = std::make_unique<devserver::DevServer>(o);
    std::string error;
    if (!server->Start(&error)) {
        std::fprintf(stderr, "kestrane: the devserver did not start: %s\n", error.c_str());
        return nullptr;
    }
    engine::Settings::Set("net.protocolUrl", server->ProtocolUrl());
    engine::Settings::Set("net.timeUrl", server->TimeUrl());
    engine::Settings::Set("net.errorLogUrl", server->ErrorLogUrl());
    if (!engine::Settings::Find("content.serverUrl")) engine::Settings::Set("content.serverUrl", server->BaseUrl());
    engine::EventLog::Emit("devserver_started", {{"port", server->Port()}},
                           "devserver on 127.0.0.1:" + std::to_string(server->Port()));
    return server;
}
// The room relay beside the runner's own devserver, unless the settings name a room service.
std::unique_ptr<devserver::RoomRelay> StartRoomRelay() {
    if (engine::Settings::Find("rooms.address") || !engine::Settings::GetBool("runner.devserver", true)) return nullptr;
    auto relay = std::make_unique<devserver::RoomRelay>();
    std::string error;
    if (!relay->Start(&error)) {
        std::fprintf(stderr, "kestrane: the room relay did not start: %s\n", error.c_str());
        return nullptr;
    }
    engine::Settings::Set("rooms.address", relay->Address());
    engine::EventLog::Emit("rooms_started", {{"address", relay->Address()}}, "rooms on " + relay->Address());
    return relay;
}

// While in touch with the room service, frames keep the wall clock's pace: a peer and the relay keep real
// time. Otherwise frames run as fast as the machine allows.
class WallClockPace {
public:
    void Frame(float dt) {
        const auto now = std::chrono::steady_clock::now();
        if (engine::RoomClient::Shared().GetState() == engine::RoomClient::State::Disconnected) {
            next_ = now;
            return;
        }
        next_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(dt));
        if (next_ > now) std::this_thread::sleep_until(next_);
        else next_ = now;  // behind: no burst of frames to catch up
    }

private:
    std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now();
};

// Simulated time stands still while a transfer is on the wire, so a run reads the same on a fast machine
// and a slow one: frames go as fast as the machine allows, never ahead of the network.
void WaitForTransfers() {
    auto& http = engine::HttpClient::Shared();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    while (http.Pending() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}
}  // namespace

int RunGame(const RunnerOptions& options) {
    std::string dataDir = options.dataDir;
    std::error_code ec;
    if (dataDir.empty()) {
        dataDir = MakeFreshDataDir();
        if (dataDir.empty()) {
            std::fprintf(stderr, "kestrane: cannot make a data folder\n");
            return 1;
        }
    } else if (!fs::create_directories(dataDir, ec) && ec) {
        std::fprintf(stderr, "kestrane: cannot use data folder '%s': %s\n", dataDir.c_str(),
                     ec.message().c_str());
        return 1;
    }

    if (!options.settingsFile.empty()) {
        std::string error;
        if (!engine::Settings::LoadFile(options.settingsFile, &error)) {
            std::fprintf(stderr, "kestrane: %s\n", error.c_str());
            return 1;
        }
    }

    if (!options.roomsAddress.empty()) engine::Settings::Set("rooms.address", options.roomsAddress);

    engine::EventLog::SetPrintLines(!options.quiet);
    engine::EventLog::SetKeepEntries(false);
    if (!options.eventsFile.empty()) {
        std::string error;
        if (!engine::EventLog::OpenFile(options.eventsFile, &error)) {
            std::fprintf(stderr, "kestrane: %s\n", error.c_str());
            return 1;
        }
    }

    engine::Engine::Reset();
    engine::Paths::SetDataRoot(FindDataRoot());
    engine::Paths::SetPersistentDataPath(dataDir);
    engine::Application::SetSystemLanguage(LanguageName(options.language));
    engine::Application::SetTargetFrameRate(kFrameRate);

    // With neither a script nor a length, the runner plays the built-in first run.
    std::string scriptFile = options.script;
    if (scriptFile.empty() && !options.frames && !options.seconds && options.scene == "00_BlankLoader" &&
        options.mission.empty())
        scriptFile = engine::Paths::DataRoot() + "/scripts/first_run.json";
    Script script;
    RunnerAim aim;
    script.AddStepKind("aim", [&aim](const nlohmann::json& step, double elapsed, std::string& error) {
        return aim.Step(step, elapsed, error);
    });
    script.AddStepKind("progress", [](const nlohmann::json& step, double, std::string& error) {
        return RunnerReportProgress(step, error);
    });
    if (!scriptFile.empty()) {
        std::string error;
        if (!script.LoadFile(scriptFile, error)) {
            std::fprintf(stderr, "kestrane: %s\n", error.c_str());
            return 1;
        }
    }

    auto server = StartDevServer(dataDir);
    auto relay = server ? StartRoomRelay() : nullptr;
    WallClockPace pace;

    const std::string first = options.mission.empty() ? options.scene : options.mission;
    engine::EventLog::Emit("run_started", {{"dataDir", dataDir}, {"scene", first}}, "Kestrane starts in " + dataDir);
    std::shared_ptr<engine::AsyncOperation> load;
    if (!options.mission.empty()) {
        if (!LoadMissionForChecks(options.mission)) {
            std::fprintf(stderr, "kestrane: '%s' is not a mission scene\n", options.mission.c_str());
            engine::EventLog::CloseFile();
            return 1;
        }
    } else {
        load = engine::SceneManager::LoadScene(options.scene, engine::LoadMode::Single);
    }

    const float dt = 1.0f / kFrameRate;
    const bool scripted = !scriptFile.empty();
    double seconds = options.seconds ? *options.seconds : (scripted ? kScriptLimitSeconds : kDefaultSeconds);
    long long frames = options.frames ? *options.frames : static_cast<long long>(seconds * kFrameRate + 0.5);
    int exitCode = 0;
    // Check grants go in once the core's stores are up (the frame after the core scene loaded).
    bool grantsPending = !options.grants.empty();
    for (long long i = 0; i < frames && !engine::Application::IsQuitting(); ++i) {
        if (grantsPending && MainCore::Instance() && engine::SceneManager::IsLoaded("02_DataLoader")) {
            for (const auto& [kind, amount] : options.grants) {
                std::string error;
                if (!TryGrantForChecks(kind, amount, &error)) {
                    std::fprintf(stderr, "kestrane: --grant %s=%s: %s\n", kind.c_str(), amount.c_str(),
                                 error.c_str());
                    exitCode = 1;
                }
            }
            grantsPending = false;
            if (exitCode) break;
        }
        if (scripted) {
            script.Tick(dt);
            if (script.Failed()) {
                std::fprintf(stderr, "kestrane: %s\n", script.Error().c_str());
                exitCode = 1;
                break;
            }
            if (script.Done()) break;
        }
        WaitForTransfers();
        pace.Frame(dt);
        engine::Engine::Step(dt);
        if (load && load->IsDone()) {
            if (load->HasError()) {
                std::fprintf(stderr, "kestrane: %s\n", load->Error().c_str());
                engine::EventLog::CloseFile();
                return 1;
            }
            load.reset();
        }
    }

    // As a phone would on leaving the game: the stores write what they hold.
    if (!engine::Application::IsQuitting()) engine::Application::Quit();
    engine::Engine::Step(dt);
    engine::EventLog::Emit("run_ended", nlohmann::json::object(), "Kestrane stops");
    engine::EventLog::CloseFile();
    engine::Engine::Reset();
    if (relay) relay->Stop();
    if (server) server->Stop();
    return exitCode;
}
