// A mission frame while the player fires at every physics step: the first stage loaded from the lobby's
// path (devserver on loopback), its crowd grown to 100 actors with their head and body zones, the rig as
// the mission places it, and one single-ray shot per physics step through the rig's strategy with the
// shot-delay gate reset, aimed in turn at a building, the sky and a bystander's body, so bullet flights,
// muzzle flashes, shells and impact effects keep being spawned and returned. Every actor has hit points
// no shot can use up, the target's escape (timed, and its run off the stage once alarmed) is switched off
// and the police do not turn to find the player, so the mission stays undecided.
//
// One iteration is one 1/30 s frame (Engine::Step). Counters: shots per frame, the shooting frame against
// as many frames of BM_MissionFrame100's world (100 actors, no shot) run after it, in thread CPU time, and
// what one shot costs in those plain frames; and the pool's instances per kind after 100, 1,000 and 2,000
// shots. At 100 (2 s in) no flight has landed yet; from 5 s on every
// flight that lands frees a bullet for the next, so the counts at 1,000 and 2,000 must be equal.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <benchmark/benchmark.h>

#include "bench/BenchLobby.h"
#include "bench/BenchServer.h"
#include "bench/MissionWorld.h"
#include "bench/Ratio.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "actors/Actor.h"
#include "actors/ActorBoltLogic.h"
#include "actors/ActorMoveController.h"
#include "actors/PersonManager.h"
#include "core/MainCore.h"
#include "core/ui/UIPopUpManager.h"
#include "devserver/DevServer.h"
#include "devtools/RunnerMission.h"
#include "engine/config/Settings.h"
#include "engine/core/Engine.h"
#include "engine/graph/SceneGraph.h"
#include "engine/log/EventLog.h"
#include "engine/object/GameObject.h"
#include "engine/object/Paths.h"
#include "engine/object/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/pool/Pool.h"
#include "engine/time/Clock.h"
#include "engine/time/Streams.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "mission/Mission_X.h"
#include "player/BuckshotActionManager.h"
#include "player/NormalActionManager.h"
#include "player/Player.h"
#include "player/PlayerBulletController.h"
#include "player/PlayerShootController.h"
#include "tests/support/TestRoot.h"

namespace {

namespace fs = std::filesystem;
constexpr int kActors = 100;
constexpr const char* kPool = "GamePoolManager";


using benchlobby::StepUntil;  // frames with a little real time between them for the sockets

glm::vec3 BoundsCentre(engine::GameObject* go) {
    if (!go) return glm::vec3(0.0f);
    if (auto* c = go->GetComponent<engine::Collider>()) return c->ComputeWorldShape().boundsCenter;
    return go->GetTransform().Position();
}

// The pool's instances of one kind: templates whose name starts with one of the prefixes.
int CountKind(const engine::SpawnPool* pool, std::initializer_list<const char*> prefixes, bool endsWith = false) {
    if (!pool) return 0;
    int n = 0;
    std::vector<std::string> names;
    for (const std::string& path : pool->templates) names.push_back(path.substr(path.find_last_of('/') + 1));
    if (names.empty()) names.push_back("VFX_BulletShells000");  // the bench's own pool
    for (const std::string& name : names)
        for (const char* p : prefixes) {
            const std::string s(p);
            const bool match = endsWith ? name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0
                                        : name.rfind(s, 0) == 0;
            if (match) {
                n += pool->CountAll(name);
                break;
            }
        }
    return n;
}

struct PoolCounts {
    int bullets = 0, flashes = 0, shells = 0, impacts = 0;
    static PoolCounts Read() {
        const engine::SpawnPool* pool = engine::PoolManager::Get(kPool);
        PoolCounts c;
        c.bullets = CountKind(pool, {"Bullet_", "ShotgunBullet_"});
        c.flashes = CountKind(pool, {"Fire"}, true);
        c.shells = CountKind(pool, {"VFX_BulletShells"});
        c.impacts = CountKind(pool, {"VFX_Impact", "ImpactPoint"});
        return c;
    }
};

class ShootingMission {
  public:
    // With `fireEveryStep` false nothing fires on its own: the caller shoots through Aim and Shoot.
    bool Build(std::string& error, bool fireEveryStep = true) {
        engine::Engine::Reset();
        engine::EventLog::Clear();
        engine::EventLog::SetPrintLines(false);
        engine::EventLog::SetKeepEntries(false);
        folder_ = testsupport::MakeTestFolder("kestrane_bench_mission_shot");
        engine::Paths::SetDataRoot(KESTRANE_BUILD_DIR "/data");
        engine::Paths::SetPersistentDataPath(folder_.string());
        engine::Clock::SetUtcNow(engine::DateTime::FromYMDHMS(2026, 12, 26, 10, 0, 0));

        if (!LoadMissionForChecks("Mission_00_Normal_000")) return Fail(error, "the mission scene did not load");
        if (!StepUntil([] {
                Mission_X* m = Mission_X::Instance();
                return m && m->player && m->player->isGameReadyComplete;
            }))
            return Fail(error, "the rig did not get ready");
        engine::Button* start =
            MainCore::Instance()->uiPopUpManager->FindButton("UI_MissionInfoMenu", "Button_MissionStart");
        if (!start || !start->Click()) return Fail(error, "the briefing's start button did not click");
        engine::Engine::StepFrames(3, kDt);

        Mission_X* mission = Mission_X::Instance();
        rig_ = mission->player.Get();
        hub_ = rig_->playerShootController;
        bullets_ = rig_->playerBulletController;
        const auto strategies = rig_->GetGameObject()->GetComponents<NormalActionManager>();
        if (strategies.empty()) return Fail(error, "the rig has no single-ray strategy");
        strategy_ = strategies.back();

        // The target's timed escape would decide the mission, and so would its run off the stage once the
        // shots alarm it: with no way out it stays where its confusion leaves it.
        engine::GameObject* boss = engine::GameObject::Find("Actors/Target_Boss");
        if (boss) {
            for (engine::SceneGraph* g : boss->GetComponents<engine::SceneGraph>()) g->SetEnabled(false);
            if (auto* move = boss->GetComponent<ActorMoveController>()) move->runAwayPath = {};
        }

        // The crowd, grown from one of its bystanders to the full count in rows across the field.
        Orvane::PersonManager* crowd = mission->personManager.Get();
        engine::GameObject* citizen = engine::GameObject::Find("Actors/Citizen_01");
        engine::GameObject* actors = engine::GameObject::Find("Actors");
        if (!crowd || !citizen || !actors) return Fail(error, "the stage has no crowd to grow");
        const int extra = kActors - static_cast<int>(crowd->personList.size());
        for (int i = 0; i < extra; ++i) {
            engine::GameObject* clone = engine::Resources::Instantiate(citizen, &actors->GetTransform());
            if (!clone) return Fail(error, "a bystander could not be cloned");
            clone->SetName("Bystander_" + std::to_string(i));
            clone->GetTransform().SetPosition(
                {-45.0f + 10.0f * static_cast<float>(i % 10), 0.0f, 45.0f + 9.0f * static_cast<float>(i / 10)});
            crowd->personList.emplace_back(clone->GetComponent<Actor>());
            bodies_.push_back(clone->GetTransform().Find("Body")->GetGameObject());
        }
        for (const engine::Ref<Actor>& a : crowd->personList)
            if (a && a->actorEnergy) a->actorEnergy->currentEnergy = a->actorEnergy->maxEnergy = 1'000'000'000;
        // The police, alarmed by the shots, would turn, find the player and shoot: a lost mission.
        for (ActorBoltLogic* logic : engine::GameObject::FindObjectsOfType<ActorBoltLogic>(true))
            logic->isStartFindPlayer = false;
        engine::Engine::StepFrames(2, kDt);

        if (!engine::PoolManager::Get(kPool)) {
            // The stage comes without its pool yet: one with a shell, so the shells still go round.
            auto* shell = engine::GameObject::Create("ShellTemplate");
            shell->SetActive(false);
            auto* pool = engine::GameObject::Create(kPool)->AddComponent<engine::SpawnPool>();
            pool->AddTemplate(bullets_->ShellEffect.empty() ? "VFX_BulletShells000" : bullets_->ShellEffect, shell);
        }

        building_ = BoundsCentre(engine::GameObject::Find("Map/Building_01"));
        if (fireEveryStep) shots_ = engine::Streams::EveryFixedUpdate().Subscribe([this] { Fire(); });
        return true;
    }

    // Re-arms the rig with a shotgun of `rays` rays and `spread` degrees, its pellets made as the gun
    // type's set-up makes them.
    void ArmShotgun(int rays, float spread) {
        hub_->weaponType = GameDefine::GunType::ShotGun;
        hub_->oneShotQuantity = rays;
        hub_->bulletSpreadAngle = spread;
        hub_->SetShootAction();
        bullets_->SpawnBullet();
    }

    // One press at the next bystander's body, the delay gate open and the magazine full; the seconds
    // the press took.
    double TimedShot() {
        engine::Transform& t = rig_->GetTransform();
        t.LookAt(BoundsCentre(bodies_[static_cast<size_t>(shots++) % bodies_.size()]));
        bullets_->CurrentBulletCount = bullets_->MaxBulletCount > 0 ? bullets_->MaxBulletCount : 30;
        for (NormalActionManager* n : rig_->GetGameObject()->GetComponents<NormalActionManager>()) n->shootDelayTrigger = false;
        for (BuckshotActionManager* b : rig_->GetGameObject()->GetComponents<BuckshotActionManager>())
            b->shootDelayTrigger = false;
        const auto start = std::chrono::steady_clock::now();
        hub_->Shoot();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    ~ShootingMission() {
        shots_.Dispose();
        engine::Engine::Reset();
        engine::EventLog::SetKeepEntries(true);
        testsupport::FinishTestFolder(folder_, true);
    }

    void Frame() { engine::Engine::Step(kDt); }

    long shots = 0;
    PoolCounts at100, at1000, at2000;

  private:
    void Fire() {
        engine::Transform& t = rig_->GetTransform();
        const glm::vec3 eye = t.Position();
        switch (shots % 3) {
            case 0: t.LookAt(building_); break;
            case 1: t.LookAt(eye + glm::vec3(0.0f, 1.0f, 0.05f)); break;
            default: t.LookAt(BoundsCentre(bodies_[static_cast<size_t>(shots / 3) % bodies_.size()])); break;
        }
        // Every physics step fires: the delay gate is opened and the magazine kept from running dry.
        bullets_->CurrentBulletCount = bullets_->MaxBulletCount > 0 ? bullets_->MaxBulletCount : 30;
        strategy_->shootDelayTrigger = false;
        hub_->Shoot();
        ++shots;
        if (shots == 100) at100 = PoolCounts::Read();
        if (shots == 1000) at1000 = PoolCounts::Read();
        if (shots == 2000) at2000 = PoolCounts::Read();
    }

    static bool Fail(std::string& error, const char* what) {
        error = what;
        return false;
    }

    fs::path folder_;
    Player* rig_ = nullptr;
    PlayerShootController* hub_ = nullptr;
    PlayerBulletController* bullets_ = nullptr;
    NormalActionManager* strategy_ = nullptr;
    std::vector<engine::GameObject*> bodies_;
    glm::vec3 building_{0.0f};
    engine::Disposable shots_;
};

// The devserver up and the mission built, or the benchmark skipped with why.
bool Ready(benchmark::State& state, ShootingMission& world, bool fireEveryStep) {
    if (!TheServer().dev || !TheServer().dev->Running()) {
        state.SkipWithError("the devserver did not start");
        return false;
    }
    std::string error;
    if (!world.Build(error, fireEveryStep)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

bool Decided(const Mission_X* mission) {
    return mission && (mission->currentGamePlayState == GameDefine::GamePlayState::Success ||
                       mission->currentGamePlayState == GameDefine::GamePlayState::Fail);
}

// False (the benchmark skipped with why) when the run did not stay a shooting frame.
bool Report(benchmark::State& state, const ShootingMission& world, long decidedAt) {
    const Mission_X* mission = Mission_X::Instance();
    if (!mission || decidedAt >= 0) {
        // A decided mission no longer shoots as its players do: the figures would not be of a shooting frame.
        const std::string why = !mission ? "the mission is gone"
                                         : "the mission was decided (" +
                                               std::string(mission->currentGamePlayState ==
                                                                   GameDefine::GamePlayState::Success
                                                               ? "success"
                                                               : "fail") +
                                               ") at frame " + std::to_string(decidedAt);
        state.SkipWithError(why.c_str());
        return false;
    }
    if (world.shots < 2000) {
        state.SkipWithError("fewer than 2,000 shots were fired");
        return false;
    }
    return true;
}

// CPU seconds of `frames` frames of BM_MissionFrame100's world: 100 actors, no shot.
double PlainFrames(long frames) {
    MissionWorld plain(100);
    if (!plain.rig) return 0.0;
    return benchratio::CpuSecondsOf([&] {
        for (long i = 0; i < frames; ++i) plain.Frame();
    });
}

void BM_MissionShot(benchmark::State& state) {
    double shooting = 0.0;
    long frames = 0, decidedAt = -1, shots = 0;
    PoolCounts at100, at1000, at2000;
    {
        ShootingMission world;
        if (!Ready(state, world, true)) return;
        const double start = benchratio::ThreadCpuSeconds();
        for (auto _ : state) {
            world.Frame();
            ++frames;
            if (decidedAt < 0 && Decided(Mission_X::Instance())) decidedAt = frames;
        }
        shooting = benchratio::ThreadCpuSeconds() - start;
        if (!Report(state, world, decidedAt)) return;
        shots = world.shots;
        at100 = world.at100;
        at1000 = world.at1000;
        at2000 = world.at2000;
    }
    // The same number of plain frames, after the shooting world is gone (outside the timed loop).
    const double plain = PlainFrames(frames);
    if (!(plain > 0.0) || shots == 0) {
        state.SkipWithError("the plain 100-actor frame did not run");
        return;
    }
    const double shotsPerFrame = static_cast<double>(shots) / static_cast<double>(frames);
    state.counters["shots_per_frame"] = shotsPerFrame;
    state.counters["undecided"] = 1.0;
    state.counters["shooting_frame_us"] = shooting / static_cast<double>(frames) * 1e6;
    state.counters["plain_frame_us"] = plain / static_cast<double>(frames) * 1e6;
    // What one shot costs, in plain 100-actor frames.
    state.counters["shot_in_plain_frames"] = shooting / shotsPerFrame / plain;
    const std::pair<const char*, int PoolCounts::*> kinds[] = {{"bullets", &PoolCounts::bullets},
                                                                {"flashes", &PoolCounts::flashes},
                                                                {"shells", &PoolCounts::shells},
                                                                {"impacts", &PoolCounts::impacts}};
    for (const auto& [kind, member] : kinds) {
        const std::string k(kind);
        state.counters[k + "_100"] = at100.*member;
        state.counters[k + "_1000"] = at1000.*member;
        state.counters[k + "_2000"] = at2000.*member;
    }
}

// A volley of 8 rays against the crowd of 100 beside a single ray, one press a frame: first 300 single
// shots, then the volleys, one per benchmark iteration. Counters: the mean cost of a press of each kind,
// their ratio (at most 8: a volley is 8 rays), and the pool's pellet instances after 1,000 and 2,000
// volleys (equal: the volley's pellets are made once and reused).
void BM_VolleyAgainstSingleShot(benchmark::State& state) {
    ShootingMission world;
    if (!Ready(state, world, false)) return;
    constexpr int kSingles = 300;
    double single = 0.0;
    for (int i = 0; i < kSingles; ++i) {
        single += world.TimedShot();
        world.Frame();
    }
    world.ArmShotgun(8, 6.0f);
    double volley = 0.0;
    long volleys = 0;
    int pellets1000 = 0, pellets2000 = 0;
    const auto pellets = [] { return CountKind(engine::PoolManager::Get(kPool), {"ShotgunBullet_"}); };
    for (auto _ : state) {
        volley += world.TimedShot();
        ++volleys;
        if (volleys == 1000) pellets1000 = pellets();
        if (volleys == 2000) pellets2000 = pellets();
        world.Frame();
    }
    if (volleys < 2000) {
        state.SkipWithError("fewer than 2,000 volleys were fired");
        return;
    }
    const double singleUs = single / kSingles * 1e6, volleyUs = volley / static_cast<double>(volleys) * 1e6;
    state.counters["single_shot_us"] = singleUs;
    state.counters["volley_us"] = volleyUs;
    state.counters["volley_per_single"] = volleyUs / singleUs;
    state.counters["pellets_1000"] = pellets1000;
    state.counters["pellets_2000"] = pellets2000;
}
BENCHMARK(BM_VolleyAgainstSingleShot)->Unit(benchmark::kMicrosecond)->Iterations(2100);

// 1,500 frames: 50 s of play, about 2,500 shots at the default 0.02 s physics step, so the flights (5 s
// of real time each) land many times over before the counts are read.
BENCHMARK(BM_MissionShot)->Unit(benchmark::kMicrosecond)->Iterations(1500)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
