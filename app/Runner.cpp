#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include "app/Runner.h"
#include "app/Script.h"
#include "app/PlatformSteps.h"
#include "app/ServerCheck.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <chrono>
#include <thread>

#include "content/GameAssetBundleManager.h"
#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "devserver/ContentServer.h"
#include "devserver/DevServer.h"
#include "devserver/RoomRelay.h"
#include "devserver/TableDataServer.h"
#include "devserver/WebhookReceiver.h"
#include "devtools/DeveloperOptions.h"
#include "devtools/MakeEasySaveDatas.h"
#include "devtools/RunnerGrants.h"
#include "devtools/RunnerMission.h"
#include "devtools/RunnerPlay.h"
#include "devtools/RunnerStage.h"
#include "devtools/RunnerTargets.h"
#include "devtools/RunnerArmory.h"
#include "core/data/UserSecureDataManager.h"
#include "mission/MissionLoadManager.h"
#include "devtools/RunnerInput.h"
#include "core/ui/UIPopUpManager.h"
#include "core/TutorialManager.h"
#include "engine/input/Touch.h"
#include "player/Player.h"
#include "player/PlayerMission.h"
#include "player/PlayerZoomControoller.h"
#include "engine/time/LaunchSeed.h"
#include "engine/ui/UIRaycast.h"
#include "net/ProtocolUtil.h"
#include "net/NetworkManager.h"
#include "net/VelkErrorManager.h"
#include "engine/config/Settings.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/http/HttpClient.h"
#include "engine/log/EventLog.h"
#include "engine/object/Paths.h"
#include "engine/object/SceneManager.h"
#include "engine/storage/SaveFile.h"
#include "engine/physics/Gizmos.h"
#include "engine/time/Clock.h"
#include "engine/rooms/RoomClient.h"
#include "core/GameUtils.h"
#include "mission/Mission_X.h"
#include "range/ShootingMark.h"
#include "range/ShootingMarkManager.h"
#include "range/ShootingRangeModeManager.h"

namespace fs = std::filesystem;

namespace {
constexpr double kDefaultSeconds = kRunnerSceneSeconds;
// A script runs to its end unless a frame or time limit is given; this bounds a script that never ends.
constexpr double kScriptLimitSeconds = kRunnerScriptLimitSeconds;

void Error(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "kestrane: %s\n", message.c_str());
}

// Ctrl-C or a TERM ends the run as leaving the game would (the stores write, a --fresh folder goes).
volatile std::sig_atomic_t g_stopSignal = 0;
void OnStopSignal(int signal) { g_stopSignal = signal; }
struct StopSignals {
    StopSignals() {
        g_stopSignal = 0;
        std::signal(SIGINT, OnStopSignal);
        std::signal(SIGTERM, OnStopSignal);
    }
    ~StopSignals() {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
    }
};

std::string FindDataRoot() { return RunnerDataRoot(); }

// The data folder a run plays in; a --fresh one is removed when the run ends, unless kept.
class DataFolder {
public:
    DataFolder() = default;
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    ~DataFolder() {
        if (lock_ >= 0) ::close(lock_);
        if (!temporary_ || path_.empty()) return;
        if (keep_) {
            // On stderr, beside the errors: --quiet keeps stdout empty.
            Error("kept the data folder " + path_);
            return;
        }
        std::error_code ec;
        fs::remove_all(path_, ec);
        if (ec) Error("could not remove the data folder " + path_ + ": " + ec.message());
    }

    bool Open(const RunnerOptions& options, std::string& error) {
        if (options.fresh) return MakeTemporary(options.keep, error);
        path_ = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
        if (path_.empty()) {
            error = "no data folder: neither XDG_DATA_HOME nor HOME is set; give --data-dir DIR or --fresh";
            return false;
        }
        std::error_code ec;
        fs::create_directories(path_, ec);
        if (ec || !fs::is_directory(path_, ec)) {
            error = "cannot use the data folder '" + path_ + "': " + (ec ? ec.message() : "not a folder");
            return false;
        }
        return Lock(error);
    }
    const std::string& Path() const { return path_; }

private:
    bool MakeTemporary(bool keep, std::string& error) {
        // TMPDIR as the platform has it, /tmp when unset; a TMPDIR that is not a folder is reported, not
        // replaced by a guess.
        const char* env = std::getenv("TMPDIR");
        const std::string tmp = env && *env ? env : "/tmp";
        std::error_code ec;
        if (!fs::is_directory(tmp, ec)) {
            error = "the temporary folder '" + tmp + "'" + (env && *env ? " (TMPDIR)" : "") +
                    " does not exist; create it, point TMPDIR at a folder, or give --data-dir DIR";
            return false;
        }
        std::string tmpl = (fs::path(tmp) / "kestrane-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            error = "cannot make a data folder in '" + tmp + "': " + std::strerror(errno);
            return false;
        }
        path_ = tmpl;
        temporary_ = true;
        keep_ = keep;
        return Lock(error);
    }

    // One game per data folder: two would write the same save files. The lock goes with the process, so
    // one left by a killed run does not hold the next.
    bool Lock(std::string& error) {
        const std::string file = (fs::path(path_) / kLockFile).string();
        lock_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (lock_ < 0) {
            error = "cannot lock the data folder " + path_ + ": " + std::strerror(errno);
            return false;
        }
        if (::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
            const int why = errno;
            std::string holder;
            char text[32] = {};
            if (::pread(lock_, text, sizeof text - 1, 0) > 0) holder = text;
            while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
            ::close(lock_);
            lock_ = -1;
            if (why != EWOULDBLOCK) {
                error = "cannot lock the data folder " + path_ + ": " + std::strerror(why);
                return false;
            }
            std::string name;
            std::ifstream comm("/proc/" + holder + "/comm");
            std::getline(comm, name);
            error = "the data folder " + path_ + " is in use by another game (process " +
                    (holder.empty() ? std::string("unknown") : holder) + (name.empty() ? "" : " " + name) +
                    "); one game per data folder: wait for it to end, or give --data-dir DIR or --fresh";
            return false;
        }
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(lock_, 0) != 0 || ::pwrite(lock_, pid.data(), pid.size(), 0) < 0) {
            // The lock holds without the note; only the message of a second run would lack the process.
        }
        return true;
    }

    static constexpr const char* kLockFile = "kestrane.lock";
    std::string path_;
    int lock_ = -1;
    bool temporary_ = false;
    bool keep_ = false;
};

// With no script, the built-in run: the first run on a folder with no cleared stage; else it plays on from
// the saved progress (title, lobby, the next uncleared stage).
struct BuiltInRun {
    std::string scriptFile;
    std::string line;
    nlohmann::json fields;
};

BuiltInRun ChooseBuiltInRun(const std::string& dataDir, const RunnerOptions& options) {
    const std::string scripts = engine::Paths::DataRoot() + "/scripts/";
    const int maxStage = SavedMaxStageForChecks(dataDir);
    const int stage = maxStage < 0 ? -1 : PlayOnStage(maxStage);
    if (SavedProgressDamaged(dataDir)) {
        const std::string file = UserSecureDataManager::kSavePath;
        const std::string damaged = "the saved progress " + file + " cannot be read (the game keeps its bytes in " +
                                    file + ".damaged)";
        // A registered player's uploads are on the game server: the title offers them back.
        if (SavedPlayerRegistered(dataDir))
            return {scripts + "restore_progress.json",
                    damaged + ": the built-in run takes back the game server's copy in the title's account choice",
                    {{"run", "restore"}, {"saveDamaged", true}}};
        return {scripts + "first_run.json",
                damaged + " and no account holds a copy: the built-in run plays the first run from " +
                    PlayOnSceneName(0),
                {{"run", "first run"}, {"stagesCleared", 0}, {"saveDamaged", true}}};
    }
    if (stage < 0)
        return {scripts + "first_run.json",
                std::string("the built-in run plays the first run") +
                    (maxStage < 0 ? " (no stage cleared in this folder)" : "") +
                    ": the title, the lobby and the opening stages from " + PlayOnSceneName(0),
                {{"run", "first run"}, {"stagesCleared", maxStage + 1}}};
    const int special = SavedMaxStageForChecks(dataDir, GameDefine::MissionType::Special) + 1;
    std::string cleared = std::to_string(maxStage + 1) + (maxStage == 0 ? " stage" : " stages");
    if (special > 0) cleared += " and " + std::to_string(special) + (special == 1 ? " special operation" : " special operations");
    cleared += " cleared";
    // Judged as the lobby will judge it, with what the saved files hold; the lobby's own line says when it
    // plays another after all.
    const std::optional<PlayOnPlan> plan = ForecastPlayOn(dataDir, options.grants);
    if (plan && plan->choice.stage >= 0) {
        const std::string scene = plan->choice.Scene();
        SetPlayOnForecast(scene);
        nlohmann::json fields = {{"run", "play on"}, {"stagesCleared", maxStage + 1}, {"specialCleared", special},
                                 {"stage", scene}, {"replay", plan->choice.replay}, {"why", plan->choice.why}};
        if (plan->armory) fields["armory"] = plan->armory->line;
        return {scripts + "play_on.json",
                "the built-in run plays on from the saved progress (" + cleared + "): " + scene + ", " + plan->choice.why,
                fields};
    }
    const std::string scene = PlayOnSceneName(stage);
    std::string line = stage > maxStage
                           ? "the built-in run plays on from the saved progress (" + cleared + "): " + scene +
                                 ", the next uncleared stage, if the equipped weapon meets it"
                           : "the built-in run replays the last stage (" + cleared + ", all there are): " + scene;
    return {scripts + "play_on.json", line,
            {{"run", "play on"}, {"stagesCleared", maxStage + 1}, {"specialCleared", special}, {"stage", scene},
             {"replay", stage <= maxStage}}};
}

// Every draw of the launch comes from one seed: "random.seed" when the settings fix it, else one drawn from
// the clock and set, so the first line can name it and a failed run can be replayed with it.
uint64_t FixLaunchSeed() {
    if (const std::optional<std::string> fixed = engine::Settings::Find("random.seed")) {
        try {
            size_t used = 0;
            const uint64_t seed = std::stoull(*fixed, &used, 0);
            if (used == fixed->size()) return seed;
        } catch (const std::exception&) {
        }
        Error("warning: random.seed '" + *fixed + "' is not a whole number; the draws are seeded from the clock");
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Nine digits: short enough to type into a settings file, and launches a nanosecond apart differ.
    const uint64_t seed =
        static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) % 1'000'000'000ull;
    engine::Settings::Set("random.seed", std::to_string(seed));
    return seed;
}

// The faults the settings ask of the runner's own devserver (the failure journeys); false with a message
// for a value it cannot read.
bool ReadFaultSettings(devserver::DevServerOptions& o, std::string* error) {
    o.spoilReplies = int(engine::Settings::GetInt("runner.spoilReplies", 0));
    o.failReplies = int(engine::Settings::GetInt("runner.failReplies", 0));
    std::stringstream list(engine::Settings::Get("runner.damageBundles", ""));
    for (std::string item; std::getline(list, item, ',');) {
        std::string name;
        int times = 0;
        if (item.empty()) continue;
        if (!devserver::ParseDamagedBundle(item, &name, &times, error)) return false;
        o.damagedBundles[name] = times;
    }
    return true;
}

// The server addresses the devserver stands in for.
constexpr const char* kServerKeys[] = {"net.protocolUrl", "net.timeUrl", "net.errorLogUrl", "content.serverUrl",
                                       "tools.dataServerUrl"};

// Points the game at a devserver started in this process for every server address the settings leave
// unset, so a settings file that names one server does not send the rest to a built-in address.
std::unique_ptr<devserver::DevServer> StartDevServer(const std::string& dataDir, std::string& failure) {
    if (!engine::Settings::GetBool("runner.devserver", true)) return nullptr;
    bool anyUnset = false;
    for (const char* key : kServerKeys) anyUnset |= !engine::Settings::Find(key);
    if (!anyUnset) return nullptr;
    devserver::DevServerOptions o;
    std::string error;
    o.dataFolder = (fs::path(dataDir) / "devserver").string();
    // The stand-in must speak with the same key and password the game is set to.
    o.cipherKeyHex = engine::Settings::Get("net.cipherKey", ProtocolUtil::kShippedKey);
    o.errorLogPassword = engine::Settings::Get("net.errorLogPassword", VelkErrorManager::kShippedPassword);
    o.contentRoot = engine::Settings::Get("runner.contentRoot", std::string(KESTRANE_BUILD_DIR) + "/content-server");
    if (!ReadFaultSettings(o, &error)) {
        failure = error;
        return nullptr;
    }
    std::error_code ec;
    fs::create_directories(o.dataFolder, ec);
    auto server = std::make_unique<devserver::DevServer>(o);
    // The team-chat copies go to the stand-in's webhook unless the settings name one.
    const std::string webhookToken = devserver::MakeWebhookToken();
    devserver::MountWebhook(server->Http(), webhookToken);
    // The table build tool's data server, serving the shipped tables' sources.
    devserver::MountTableData(server->Http(), {FindDataRoot() + "/tables", o.cipherKeyHex, o.errorLogPassword});
    if (!server->Start(&error)) {
        failure = error;
        return nullptr;
    }
    const std::string urls[] = {server->ProtocolUrl(), server->TimeUrl(), server->ErrorLogUrl(), server->BaseUrl(),
                                server->BaseUrl()};
    for (size_t i = 0; i < std::size(kServerKeys); ++i)
        if (!engine::Settings::Find(kServerKeys[i])) engine::Settings::Set(kServerKeys[i], urls[i]);
    if (!engine::Settings::Find("analytics.teamChatWebhookUrl"))
        engine::Settings::Set("analytics.teamChatWebhookUrl", devserver::WebhookUrl(server->BaseUrl(), 1, webhookToken));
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
        Error("the room relay did not start: " + error);
        return nullptr;
    }
    engine::Settings::Set("rooms.address", relay->Address());
    engine::EventLog::Emit("rooms_started", {{"address", relay->Address()}}, "rooms on " + relay->Address());
    return relay;
}

// The servers the game will talk to, by settings key, as the game reads them (the setting, else the shipped
// address); the table tool's data server only for the tool's scene.
std::vector<ServerAddress> GameServers(const RunnerOptions& options) {
    std::vector<ServerAddress> servers = {
        {NetworkManager::kUrlSetting, engine::Settings::Get(NetworkManager::kUrlSetting, NetworkManager::kShippedUrl)},
        {NetworkManager::kTimeUrlSetting,
         engine::Settings::Get(NetworkManager::kTimeUrlSetting, NetworkManager::kShippedTimeUrl)},
        {VelkErrorManager::kUrlSetting, engine::Settings::Get(VelkErrorManager::kUrlSetting, VelkErrorManager::kShippedUrl)},
        {GameAssetBundleManager::kServerUrlSetting,
         engine::Settings::Get(GameAssetBundleManager::kServerUrlSetting, GameAssetBundleManager::kShippedServerUrl)}};
    if (options.scene == "Tool_MakeEasySaveDatas")
        servers = {{MakeEasySaveDatas::kDataServerSetting, engine::Settings::Get(MakeEasySaveDatas::kDataServerSetting, "")}};
    return servers;
}

// While in touch with the room service, frames keep the wall clock's pace and the game clock is the wall
// clock: a peer and the relay keep real time. Otherwise frames run as fast as the machine allows and the
// game clock follows them from the wall clock's value when they left it, so a wait of simulated seconds
// moves energy, deliveries and countdowns as it would for a player.
class WallClockPace {
public:
    WallClockPace() { engine::Clock::SetUtcNow(engine::Clock::UtcNow(), true); }
    ~WallClockPace() { engine::Clock::UseSystem(); }
    void Frame(float dt) {
        const auto now = std::chrono::steady_clock::now();
        const bool paced = engine::RoomClient::Shared().GetState() != engine::RoomClient::State::Disconnected;
        if (paced != paced_) {
            paced_ = paced;
            const engine::DateTime before = engine::Clock::UtcNow();
            if (paced) engine::Clock::UseSystem();
            else engine::Clock::SetUtcNow(before, true);
            KeepGameClock(engine::Clock::UtcNow().TicksSince(before));
        }
        if (!paced) {
            next_ = now;
            return;
        }
        next_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(dt));
        if (next_ > now) std::this_thread::sleep_until(next_);
        else next_ = now;  // behind: no burst of frames to catch up
    }

private:
    // The game clock is the server's time at the last reply plus the device clock's time since: the reply's
    // device time moves with the device clock, or a runner whose simulated time ran ahead of the wall
    // clock before a match would play it that far behind its peer.
    static void KeepGameClock(int64_t jumpTicks) {
        MainCore* core = MainCore::Instance();
        if (!core || !core->staticSet || jumpTicks == 0) return;
        StaticSet& set = *core->staticSet;
        set.ClientDateTime = engine::DateTime::FromTicks(set.ClientDateTime.Ticks() + jumpTicks);
    }

    std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now();
    bool paced_ = false;
};

// Simulated time stands still while a transfer is on the wire, so a run reads the same on a fast machine
// and a slow one: frames go as fast as the machine allows, never ahead of the network. A request is pending
// from its Send, counted on the sender's thread before it is queued, and the pump sends in the same step that
// writes "request_sent": none is on its way unseen when this runs between frames.
void WaitForTransfers() {
    auto& http = engine::HttpClient::Shared();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    while (http.Pending() > 0 && std::chrono::steady_clock::now() < until && !g_stopSignal)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}
}  // namespace

void AddRunnerStepKinds(Script& script, RunnerAim& aim) {
    using T = Script::Type;
    script.AddStepKind("aim", T::Text, {{"offset", T::Point}, {"fire", T::Flag}},
                       [&aim](const nlohmann::json& step, double elapsed, std::string& error) {
                           return aim.Step(step, elapsed, error);
                       });
    // Aims by drags at the range target that stays up longest, the way "aim" aims at a named object.
    auto rangeTarget = std::make_shared<std::string>();
    script.AddStepKind("aim_range", T::Flag, {{"fire", T::Flag}},
                       [&aim, rangeTarget](const nlohmann::json& step, double elapsed, std::string& error) {
                           Mission_X* m = Mission_X::Instance();
                           const ShootingRangeModeManager* match = m ? m->ShootingRangeModeManager.Get() : nullptr;
                           const ShootingMarkManager* range = match ? match->SpawnManager.Get() : nullptr;
                           const engine::GameObject* held =
                               rangeTarget->empty() ? nullptr : engine::GameObject::Find(*rangeTarget);
                           if (!held) {
                               const ShootingMark* up =
                                   range ? range->LongestWaitingTarget(GameUtils::GetServerTimeMs()) : nullptr;
                               // Its body collider: the aim checks that the ray meets what it aims at.
                               *rangeTarget = up ? up->GetGameObject()->Name() + "/Colliders/Body" : "";
                           }
                           if (rangeTarget->empty()) {
                               if (elapsed >= step.value("timeout", 30.0))
                                   error = "no target came up on the range in " + RunnerSeconds(step.value("timeout", 30.0));
                               return false;
                           }
                           nlohmann::json named = step;
                           named.erase("aim_range");
                           named["aim"] = *rangeTarget;
                           if (!aim.Step(named, elapsed, error)) return false;
                           rangeTarget->clear();
                           return true;
                       });
    script.AddStepKind("progress", T::Text, {}, [](const nlohmann::json& step, double, std::string& error) {
        return RunnerReportProgress(step, error);
    });
    script.AddStepKind("start_stage", T::Text, {}, [&script](const nlohmann::json& step, double elapsed, std::string& error) {
        RunnerStageStart outcome = RunnerStageStart::Started;
        if (!RunnerStartStage(step, elapsed, error, outcome)) return false;
        if (outcome == RunnerStageStart::WaitForEnergy) script.Finish();
        if (outcome == RunnerStageStart::RefillWithDiamonds)
            return script.InsertNext({{{"tap", "Panel/Item_Refill/Button"}, {"screen", "UI_PopUp_Energy"}, {"timeout", 5}},
                                      {{"wait", 0.5}},
                                      {{"tap", "Panel/Button_Close"}, {"screen", "UI_PopUp_Energy"}, {"timeout", 1}, {"optional", true}},
                                      step},
                                     error);
        return true;
    });
    // Drags a list of a screen until the named object in it can be tapped (a cell the list has not made
    // yet, further along): {"show": "BottomScroll/ScrollView/Content/KEY/Tab_Weapon_Off", "screen":
    // "UI_ArmoryMenu_2", "list": "BottomScroll/ScrollView", "by": [-300, 0]}.
    auto nextDrag = std::make_shared<double>(0.0);
    script.AddStepKind("show", T::Text, {{"screen", T::Text}, {"list", T::Text}, {"by", T::Point}},
                       [nextDrag](const nlohmann::json& step, double elapsed, std::string& error) {
        if (elapsed == 0.0) *nextDrag = 0.0;
        engine::GameObject* root = engine::GameObject::Find(step.value("screen", ""));
        engine::Transform* target = root ? root->GetTransform().Find(step["show"].get<std::string>()) : nullptr;
        glm::vec2 point;
        if (target && target->GetGameObject()->ActiveInHierarchy() && engine::UIRaycast::TapPoint(target->GetGameObject(), point))
            for (engine::GameObject* g = engine::UIRaycast::TopAt(point); g;) {
                if (g == target->GetGameObject()) return true;
                engine::Transform* parent = g->GetTransform().Parent();
                g = parent ? parent->GetGameObject() : nullptr;
            }
        const double timeout = step.value("timeout", 15.0);
        if (elapsed >= timeout) {
            error = "gave up after " + RunnerSeconds(timeout) + " dragging " + step.value("list", "") + " to show " +
                    step["show"].get<std::string>();
            return false;
        }
        engine::Transform* list = root ? root->GetTransform().Find(step.value("list", "")) : nullptr;
        glm::vec2 by{-300.0f, 0.0f};
        if (step.contains("by")) by = {step["by"][0].get<float>(), step["by"][1].get<float>()};
        if (elapsed >= *nextDrag && list && engine::UIRaycast::TapPoint(list->GetGameObject(), point) &&
            RunnerQueueDrag(point, by.x, by.y, 10)) {
            engine::EventLog::Emit("drag", {{"dx", by.x}, {"dy", by.y}, {"frames", 10}, {"from", {point.x, point.y}}},
                                   "drag " + step.value("list", "") + " by (" + std::to_string(int(by.x)) + ", " +
                                       std::to_string(int(by.y)) + ") over 10 frames");
            *nextDrag = elapsed + 1.0;  // the drag, and the list settling after it
        }
        return false;
    });
    // The terms screen of the languages that show one: taken as a player would (read both, start); passed
    // over once the title goes on without it.
    script.AddStepKind("consent", T::Flag, {}, [&script](const nlohmann::json& step, double elapsed, std::string& error) {
        MainCore* core = MainCore::Instance();
        bool agreement = false, past = engine::SceneManager::IsLoaded("04_MainMenu");
        if (core && core->uiPopUpManager)
            for (const auto& s : core->uiPopUpManager->ShownScreens()) {
                agreement |= s == "UI_Agreement";
                past |= s == "UI_SocialLogin";
            }
        if (agreement) {
            std::vector<nlohmann::json> taps;
            for (const char* button : {"Panel/Button_UserAgreement", "Panel/Button_PrivacyStatement",
                                       "Panel/Button_ViewAll_TOS", "Panel/Button_Start"})
                taps.push_back({{"tap", button}, {"screen", "UI_Agreement"}});
            return script.InsertNext(taps, error);
        }
        if (past) return true;
        const double timeout = step.value("timeout", 60.0);
        if (elapsed >= timeout) error = "gave up after " + RunnerSeconds(timeout) + " waiting for the title";
        return false;
    });
    // The lobby's play button: past the first-run phase it opens the play hub, which offers the first-rifle
    // choice once; in that phase it would start the next stage itself, so the step passes it over.
    script.AddStepKind("play_hub", T::Flag, {}, [&script](const nlohmann::json&, double, std::string& error) {
        MainCore* core = MainCore::Instance();
        if (!core || !core->tutorialManager || core->tutorialManager->IsFirstRunPhase()) return true;
        return script.InsertNext(
            {{{"tap", "Button_Play"}, {"screen", "UI_MainMenu"}},
             {{"expect_screen", "UI_PlayMenu"}, {"timeout", 10}},
             {{"tap", "Panel/Button_OK"}, {"screen", "UI_SelectionReward_Tutorial"}, {"timeout", 1}, {"optional", true}},
             {{"tap", "Panel/Button_Right"}, {"screen", "UI_PopUp_SelectionReward"}, {"timeout", 3}, {"optional", true}},
             {{"tap", "Button_OK"}, {"screen", "UI_PopUp_ArmoryMenu_BuyComplete"}, {"timeout", 3}, {"optional", true}},
             // The rating question some visits bring: five stars, as a player who keeps playing would give.
             {{"tap", "Panel/Button_Star_4"}, {"screen", "User_Comment_Check"}, {"timeout", 1}, {"optional", true}},
             {{"tap", "Panel/Button_OK"}, {"screen", "User_Comment_Check"}, {"timeout", 1}, {"optional", true}},
             {{"tap", "Panel/Button_OK"}, {"screen", "User_Comment_GiftDiamond"}, {"timeout", 2}, {"optional", true}},
             {{"tap", "Panel/Button_No"}, {"screen", "User_Comment_Share"}, {"timeout", 1}, {"optional", true}}},
            error);
    });
    // Before the play-on's start: when the equipped weapon falls short of the stage it means to play (the
    // next uncleared one, else the next special operation), what the armory can do about it with what the
    // player owns and has, through its screens from the play hub.
    script.AddStepKind("armory", T::Flag, {}, [&script](const nlohmann::json&, double, std::string& error) {
        const PlayOnPlan plan = PlanPlayOn();
        if (!plan.armory) return true;
        engine::EventLog::Emit("armory_plan",
                               {{"scene", plan.choice.Scene()}, {"plan", plan.armory->line}, {"shortfall", plan.shortfall}},
                               "armory: " + plan.armory->line + ", which asks for " + plan.shortfall);
        return script.InsertNext(plan.armory->steps, error);
    });
    // Shoots the stage's targets, nearest in sight first, until the success screen shows: a stage of one
    // target and one of several waves play the same, and so does a draw that one volley wins.
    struct Clear {
        std::unique_ptr<RunnerAim> aim;
        engine::Ref<engine::GameObject> target;
        std::string path;
        double since = 0;
        double busyUntil = 0;
        double unseenSince = -1;
        std::string hidden;  // why no target could be shot at, for the time-out's message
    };
    auto clear = std::make_shared<Clear>();
    script.AddStepKind("clear_stage", T::Flag, {}, [clear](const nlohmann::json& step, double elapsed, std::string& error) {
        auto shown = [](const std::string& prefix) {
            MainCore* core = MainCore::Instance();
            if (!core || !core->uiPopUpManager) return false;
            for (const auto& s : core->uiPopUpManager->ShownScreens())
                if (s.rfind(prefix, 0) == 0) return true;
            return false;
        };
        auto drop = [&] {
            if (clear->aim) engine::Touches::Up(kRunnerDragFinger);
            clear->aim.reset();
            clear->target.Reset();
            clear->path.clear();
        };
        if (shown("UI_MissionResultSuccessMenu")) {
            *clear = Clear{};
            return true;
        }
        if (shown("UI_MissionResultFailMenu")) {
            error = "the stage was lost";
            return false;
        }
        const double timeout = step.value("timeout", 60.0);
        if (elapsed >= timeout) {
            error = "gave up after " + RunnerSeconds(timeout) + " shooting at the stage's targets" +
                    (clear->hidden.empty() ? "" : " (" + clear->hidden + ")");
            drop();
            return false;
        }
        Player* rig = PlayerMission::GetPlayer();
        // Another shot (a piercing one) got it first.
        if (clear->target.WasDestroyed() || (clear->target && !RunnerTargetAlive(clear->target.Get()))) drop();
        // One that walks behind a building is left for another in sight, as a player would.
        if (clear->target && rig) {
            if (RunnerInSight(*rig, clear->target.Get())) {
                clear->unseenSince = -1;
            } else if (clear->unseenSince < 0) {
                clear->unseenSince = elapsed;
            } else if (elapsed - clear->unseenSince > 0.5) {
                drop();
            }
        }
        if (elapsed < clear->busyUntil) return false;  // a zoom drag in flight, or the bolt after a shot
        if (!clear->target) {
            if (!rig) return false;
            const glm::vec3 from = rig->GetTransform().Position();
            engine::GameObject* head =
                RunnerNearestTargetHead(from, [rig](engine::GameObject* h) { return RunnerInSight(*rig, h); });
            if (!head) {
                // The next wave, or the result, is on its way; or every target is out of sight for now.
                std::string blocker;
                engine::GameObject* nearest = RunnerNearestTargetHead(from);
                if (nearest && !RunnerInSight(*rig, nearest, &blocker))
                    clear->hidden = "none in sight: " + nearest->GetTransform().Path() + " is behind " +
                                    (blocker.empty() ? std::string("nothing a shot meets") : blocker);
                return false;
            }
            clear->hidden.clear();
            // A stage that moves the player on zooms out: zoom in again, as the first shot did.
            const PlayerZoomControoller* zoom = rig->playerZoomControoller;
            engine::GameObject* knob = engine::GameObject::Find("ControlUI/ZoomUI/Button_Slider");
            glm::vec2 point;
            if (zoom && zoom->zoomCount < 1.5f && knob && knob->ActiveInHierarchy() &&
                engine::UIRaycast::TapPoint(knob, point) && RunnerQueueDrag(point, 0.0f, 300.0f, 15)) {
                engine::EventLog::Emit("drag", {{"dx", 0}, {"dy", 300}, {"frames", 15}, {"from", {point.x, point.y}}},
                                       "drag by (0, 300) over 15 frames");
                clear->busyUntil = elapsed + 1.0;
                return false;
            }
            clear->target = head;
            clear->path = head->GetTransform().Path();
            clear->aim = std::make_unique<RunnerAim>(head);
            clear->since = elapsed;
            clear->unseenSince = -1;
        }
        std::string aimError;
        const nlohmann::json shot = {{"aim", clear->path}, {"fire", true}, {"timeout", timeout - clear->since}};
        if (clear->aim->Step(shot, elapsed - clear->since, aimError)) {
            clear->aim.reset();
            clear->target.Reset();
            clear->busyUntil = elapsed + 1.5;
        }
        if (!aimError.empty()) error = aimError;
        return false;
    });
}

void AddDeveloperStepKinds(Script& script) {
    using T = Script::Type;
    script.AddStepKind("dev_action", T::Text, {}, [](const nlohmann::json& step, double, std::string& error) {
        return RunDeveloperAction(step["dev_action"].get<std::string>(), error);
    });
    script.AddStepKind("dev_property", T::Text, {{"value", T::Number}},
                       [](const nlohmann::json& step, double, std::string& error) {
                           if (!step.contains("value")) {
                               error = "dev_property needs a \"value\"";
                               return false;
                           }
                           return SetDeveloperProperty(step["dev_property"].get<std::string>(),
                                                       step["value"].get<double>(), error);
                       });
    // The development view repaints: the test tools draw, each shape logged as `gizmo`.
    script.AddStepKind("repaint", T::Flag, {}, [](const nlohmann::json&, double, std::string&) {
        engine::Gizmos::Repaint();
        return true;
    });
}

int RunGame(const RunnerOptions& options) {
    const StopSignals stopSignals;
    std::string error;
    // What the command line names is checked before anything is made.
    if (!options.settingsFile.empty() && !engine::Settings::LoadFile(options.settingsFile, &error)) {
        Error(error);
        return kExitFailed;
    }
    // A key or a language the game does not know is most likely a typing slip: say so, then play on.
    if (!options.settingsFile.empty()) {
        std::ifstream in(options.settingsFile);
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        for (auto it = doc.is_object() ? doc.begin() : doc.end(); it != doc.end(); ++it) {
            const auto& keys = RunnerSettingKeys();
            if (std::none_of(keys.begin(), keys.end(), [&](const RunnerSettingKey& k) { return it.key() == k.key; }))
                Error("warning: the settings key '" + it.key() + "' is not one the game reads (kestrane --help lists them)");
        }
        if (doc.is_object())
            for (const std::string& warning : CheckSettingTypes(doc.dump())) Error("warning: " + warning);
    }
    const uint64_t seed = FixLaunchSeed();
    if (!options.language.empty() && !IsKnownLanguage(options.language))
        Error("warning: unknown language '" + options.language + "'; the game shows its texts in English");
    Script script;
    RunnerAim aim;
    AddRunnerStepKinds(script, aim);
    if (options.dev) {
        AddDeveloperStepKinds(script);
    } else {
        // Known, but only in a development build: say so rather than "no known kind".
        for (const char* kind : {"dev_action", "dev_property", "repaint"})
            script.AddRefusedKind(kind, std::string(kind) + " steps need --dev (a development build)");
    }
    std::unique_ptr<devserver::DevServer> server;  // started once the data folder is there
    AddPlatformSteps(script, [&server] { return server.get(); });
    if (!options.script.empty() && !script.LoadFile(options.script, error)) {
        Error(error);
        return kExitFailed;
    }

    DataFolder folder;
    if (!folder.Open(options, error)) {
        Error(error);
        return kExitFailed;
    }
    const std::string& dataDir = folder.Path();
    // The first run clears the opening stages; a script made for the lobby after it would fail a minute on.
    const bool afterFirstRun = script.Needs() == kNeedsFirstRun || script.Needs() == kNeedsFirstRunOnly;
    if (afterFirstRun && SavedMaxStageForChecks(dataDir) < 2) {
        Error("script '" + options.script + "' plays from the lobby a first run leaves: play the first run in this folder first: scripts/play --data-dir " + dataDir);
        return kExitFailed;
    }
    // One that takes the offers a first run leaves (the first-rifle choice, the fourth stage) finds them gone
    // once the player has played on.
    if (script.Needs() == kNeedsFirstRunOnly &&
        (SavedMaxStageForChecks(dataDir) > 2 || SavedMaxStageForChecks(dataDir, GameDefine::MissionType::Special) >= 0)) {
        Error("script '" + options.script + "' plays from the lobby just as a first run leaves it, and " + dataDir +
              " has played on past it: play a first run in a new folder first (scripts/play --data-dir NEWDIR), "
              "then the script with --data-dir NEWDIR");
        return kExitFailed;
    }
    // One that signs in anew and plays the first stage would meet a signed-in title and a lobby past it.
    if (script.Needs() == kNeedsNewFolder && engine::SaveFile::ReadBytes(dataDir, UserSecureDataManager::kSavePath)) {
        Error("script '" + options.script + "' plays from a new folder, and " + dataDir +
              " holds a game's progress: give --fresh (a new folder for this run) or --data-dir with a new folder");
        return kExitFailed;
    }

    if (!options.roomsAddress.empty()) engine::Settings::Set("rooms.address", options.roomsAddress);

    engine::EventLog::SetPrintLines(!options.quiet);
    engine::EventLog::SetVerbose(options.verbose);
    engine::EventLog::SetKeepEntries(false);
    if (!options.eventsFile.empty() && !engine::EventLog::OpenFile(options.eventsFile, &error)) {
        Error(error);
        return kExitFailed;
    }

    engine::Engine::Reset();
    engine::Paths::SetDataRoot(FindDataRoot());

    // Without a script, the boot plays the built-in run; --frames or --seconds bound it. It is chosen
    // before the game's objects exist: its judgement builds stores of its own and ends with an engine reset.
    std::string scriptFile = options.script;
    BuiltInRun builtIn;
    if (scriptFile.empty() && options.scene == "00_BlankLoader" && options.mission.empty()) {
        builtIn = ChooseBuiltInRun(dataDir, options);
        scriptFile = builtIn.scriptFile;
        if (!script.LoadFile(scriptFile, error)) {
            Error(error);
            engine::EventLog::CloseFile();
            return kExitFailed;
        }
    }
    engine::Paths::SetPersistentDataPath(dataDir);
    engine::Application::SetSystemLanguage(LanguageName(options.language));
    engine::Application::SetTargetFrameRate(kRunnerFrameRate);

    const std::string first = options.mission.empty() ? options.scene : options.mission;
    nlohmann::json started = {{"dataDir", dataDir}, {"scene", first}, {"seed", seed}};
    if (!builtIn.line.empty()) started.update(builtIn.fields);
    engine::EventLog::Emit("run_started", started,
                           "Kestrane starts in " + dataDir + " with seed " + std::to_string(seed) +
                               (builtIn.line.empty() ? "" : "; " + builtIn.line));

    if (options.dev) ListDeveloperOptions();
    std::string serverFailure;
    server = StartDevServer(dataDir, serverFailure);
    auto relay = server ? StartRoomRelay() : nullptr;
    // The boot signs in and downloads before its title: with a server out of reach it cannot get there,
    // so the run says which ones at once, before the first frame. The table tool's scene goes on after a
    // warning, and fails with its own lines on what it could not fetch.
    const bool boot = options.mission.empty() && options.scene == "00_BlankLoader";
    if (boot || options.scene == "Tool_MakeEasySaveDatas") {
        const std::vector<UnreachableServer> unreachable = FindUnreachableServers(GameServers(options));
        std::vector<std::string> parts;
        if (!unreachable.empty()) {
            bool loopback = false;
            for (const UnreachableServer& u : unreachable)
                loopback |= u.server.address.find("127.0.0.1") != std::string::npos ||
                            u.server.address.find("localhost") != std::string::npos;
            parts.push_back("cannot reach " + DescribeUnreachable(unreachable) +
                            (loopback ? " (is loopback, 127.0.0.1, up?)" : ""));
        }
        if (!serverFailure.empty())
            parts.push_back("the runner's devserver, which stands in for every server address the settings leave "
                            "unset, did not start: " + serverFailure +
                            (serverFailure.find("cannot bind") != std::string::npos ? " (is loopback, 127.0.0.1, up?)" : ""));
        std::string message;
        for (const std::string& p : parts) message += (message.empty() ? "" : "; ") + p;
        if (!message.empty() && boot) {
            Error(message + "; the title cannot sign in without them (--settings FILE names other addresses; "
                            "kestrane --help lists the keys)");
            engine::EventLog::CloseFile();
            if (relay) relay->Stop();
            if (server) server->Stop();
            return kExitFailed;
        }
        if (!message.empty()) Error("warning: " + message);
    }
    // Without its room service the rest of the game plays; only a match's start would wait in vain.
    if (boot && engine::Settings::Find("rooms.address")) {
        const auto rooms = FindUnreachableServers({{"rooms.address", engine::Settings::Get("rooms.address", "")}});
        if (!rooms.empty())
            Error("warning: cannot reach " + DescribeUnreachable(rooms) +
                  ": a match's start will not begin (the ranking screen stays); the rest of the game plays");
    }
    WallClockPace pace;

    std::shared_ptr<engine::AsyncOperation> load;
    if (!options.mission.empty()) {
        if (!LoadMissionForChecks(options.mission)) {
            Error("'" + options.mission + "' is not a mission scene");
            engine::EventLog::CloseFile();
            if (relay) relay->Stop();
            if (server) server->Stop();
            return kExitFailed;
        }
    } else {
        load = engine::SceneManager::LoadScene(options.scene, engine::LoadMode::Single);
    }

    const float dt = 1.0f / kRunnerFrameRate;
    const bool scripted = !scriptFile.empty();
    double seconds = options.seconds ? *options.seconds : (scripted ? kScriptLimitSeconds : kDefaultSeconds);
    long long frames = options.frames ? *options.frames : static_cast<long long>(seconds * kRunnerFrameRate + 0.5);
    int exitCode = kExitDone;
    // Check grants go in once the core's stores are up: on the boot, when the data loader has come (the
    // frame after the core scene loaded); on the mission path, once the core is there.
    bool grantsPending = !options.grants.empty();
    auto storesUp = [&] {
        MainCore* core = MainCore::Instance();
        return core && core->userSecureDataManager && core->IsInitialized() &&
               (!options.mission.empty() || engine::SceneManager::IsLoaded("02_DataLoader"));
    };
    engine::Ref<MakeEasySaveDatas> tool;
    for (long long i = 0; i < frames && !engine::Application::IsQuitting(); ++i) {
        if (g_stopSignal) {
            const bool interrupt = g_stopSignal == SIGINT;
            Error(std::string("stopped by ") + (interrupt ? "an interrupt" : "a termination request"));
            exitCode = interrupt ? kExitInterrupted : kExitTerminated;
            break;
        }
        if (grantsPending && storesUp()) {
            for (const auto& [kind, amount] : options.grants) {
                if (!TryGrantForChecks(kind, amount, &error)) {
                    // A key the game's tables do not hold is a bad option, found once the tables are in.
                    Error("--grant " + kind + "=" + amount + ": " + error);
                    exitCode = kExitBadOptions;
                }
            }
            grantsPending = false;
            if (exitCode) break;
        }
        if (scripted) {
            script.Tick(dt);
            if (script.Failed()) {
                Error(script.Error());
                exitCode = kExitFailed;
                break;
            }
            if (script.Done()) break;
        }
        WaitForTransfers();
        pace.Frame(dt);
        engine::Engine::Step(dt);
        if (load && load->IsDone()) {
            if (load->HasError()) {
                Error(load->Error());
                exitCode = kExitFailed;
                break;
            }
            load.reset();
            // A tool scene played without a script lasts as long as its job, not a fixed time.
            if (!scripted) tool = engine::Ref<MakeEasySaveDatas>(engine::GameObject::FindObjectOfType<MakeEasySaveDatas>());
            if (tool && !options.frames && !options.seconds)
                frames = static_cast<long long>(kScriptLimitSeconds * kRunnerFrameRate);
        }
        if (tool && tool->Done()) {
            if (!tool->AllWritten()) {
                Error("the table build did not write both tables (the warnings above say why)");
                exitCode = kExitFailed;
            }
            break;
        }
    }
    if (exitCode == kExitDone && scripted && !script.Done() && !options.frames && !options.seconds) {
        Error(script.CurrentStep() + ": still waiting when the run's limit of " + RunnerSeconds(seconds) + " was up");
        exitCode = kExitFailed;
    }
    if (exitCode == kExitDone && grantsPending) {
        Error("the run ended before the stores were up; no --grant was made");
        exitCode = kExitFailed;
    }

    // As a phone would on leaving the game: the stores write what they hold.
    if (!engine::Application::IsQuitting()) engine::Application::Quit();
    engine::Engine::Step(dt);
    engine::EventLog::PrintSettled(true);
    engine::EventLog::Emit("run_ended", {{"exitCode", exitCode}}, "Kestrane stops");
    engine::EventLog::CloseFile();
    engine::Engine::Reset();
    if (relay) relay->Stop();
    if (server) server->Stop();
    return exitCode;
}
