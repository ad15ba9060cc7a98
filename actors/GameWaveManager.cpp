/*
 * Runs the waves of a mission: each wave goes from Waiting through InProgress to Finished, and the
 * manager links them by their order in its list. At start the manager gives every wave a reference
 * to itself and arms its start condition. A wave then either shows the actors placed for it or
 * copies them from a pool in timed crowds, sending each copy along a freshly made run-away path.
 * Reported deaths come back through CheckWaveFinishCondition, which can finish a wave and start
 * the next. The crowd count and tick number are shared by all timers of a wave.
 */
#include "actors/GameWaveManager.h"

#include <cmath>

#include "actors/Actor.h"
#include "actors/ActorMoveController.h"
#include "actors/MissionWatch.h"
#include "actors/PlayerTargetWaypointMutator.h"
#include "actors/SpawnModeData.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/data/Decimal.h"
#include "engine/graph/GraphOperations.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavPathMover.h"
#include "engine/navigation/WaypointPath.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/pool/Pool.h"
#include "engine/time/Timers.h"
#include "mission/ControlUI.h"
#include "mission/ControlUI_ModeUI.h"
#include "mission/Mission_X.h"
#include "player/Player.h"
#include "player/PlayerMoveController.h"

ENGINE_REGISTER_COMPONENT(WaveEvent)
ENGINE_REGISTER_COMPONENT(GameWaveManager)

ENGINE_GRAPH_OPERATION(WaveEvent, "SetStart", &WaveEvent::SetStart)
ENGINE_GRAPH_OPERATION(WaveEvent, "SetFinish", &WaveEvent::SetFinish)
ENGINE_GRAPH_OPERATION(WaveEvent, "CheckPrevious", &WaveEvent::CheckPrevious)
ENGINE_GRAPH_OPERATION(WaveEvent, "TestClear", &WaveEvent::TestClear)
ENGINE_GRAPH_OPERATION(GameWaveManager, "StartWave", &GameWaveManager::StartWave)
ENGINE_GRAPH_OPERATION(GameWaveManager, "Test_Finish", &GameWaveManager::Test_Finish)

using GameDefine::WaveStartCondition;
using GameDefine::WaveState;
using GameDefine::WaveType;
using MT = GameDefine::MissionType;

namespace {
// True once the mission has failed or succeeded; the tick timers end themselves on it. Without a
// mission nothing counts as decided.
bool Decided() {
    const Mission_X* m = Mission_X::Instance();
    return m && (m->currentGamePlayState == GameDefine::GamePlayState::Fail ||
                 m->currentGamePlayState == GameDefine::GamePlayState::Success);
}

MT MissionType() {
    const Mission_X* m = Mission_X::Instance();
    // None leads SetSpawnData to its fixed values, so a scene without a mission can still spawn.
    return m ? m->missionType : MT::None;
}

// A bad text becomes 0 and the wave goes on with it. A target count of 0, for example, lets ticks
// pass while no copy is spawned, because 0 < 0 is false.
float Number(const std::string& text, const char* member) {
    if (auto v = engine::Decimal::Parse(text)) return static_cast<float>(v->ToDouble());
    engine::Log::Warn(std::string("WaveEvent: spawn row member ") + member + " '" + text + "' is not a number; 0 is used");
    return 0;
}

std::string Fixed(float v) {
    std::string s = std::to_string(v);
    // std::to_string writes six decimals, so 1.5 arrives as "1.500000" and leaves as "1.5". The
    // point stops the stripping, so 10 becomes "10." and then "10", keeping its own zero.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

// ---- WaveEvent ------------------------------------------------------------------------------------

void WaveEvent::Describe(engine::FieldSet<WaveEvent>& f) {
    f.Field("currentState", &WaveEvent::currentState)
        .Field("waveType", &WaveEvent::waveType)
        .Field("waveStartCondition", &WaveEvent::waveStartCondition)
        .Field("waveFinishCondition", &WaveEvent::waveFinishCondition)
        .Field("movePlayer", &WaveEvent::movePlayer)
        .Field("target", &WaveEvent::target)
        .Field("isStartWave", &WaveEvent::isStartWave)
        .Field("tickeDelayTime", &WaveEvent::tickeDelayTime)
        .Field("tickTargetCount", &WaveEvent::tickTargetCount)
        .Field("tickTargetSpawnDelay", &WaveEvent::tickTargetSpawnDelay)
        .Field("maxSpawnTick", &WaveEvent::maxSpawnTick);
}

// Stops the tick and spawn timers as well as the pending watches. Their callbacks also test a
// reference to the wave, so one that still fires does nothing.
void WaveEvent::OnDestroy() {
    for (engine::Disposable& handle : streamHandles) {
        handle.Dispose();
        handle = engine::Disposable();
    }
    streamHandles.clear();
    watches_.Dispose();
}

void WaveEvent::SetState(WaveState state) {
    currentState = state;
    // The index is -1 in the log while the wave has no manager or is not in its list.
    const int index = CalcWaveIndex();
    engine::EventLog::EmitDetail("wave", {{"index", index}, {"state", GameDefine::ToString(state)}},
                           "wave " + std::to_string(index) + " " + GameDefine::ToString(state));
}

void WaveEvent::SetFinish() { SetState(WaveState::Finished); }

// A wave does not store its position but finds itself in the manager's list, so the list order
// alone decides which wave is the previous one.
int WaveEvent::CalcWaveIndex() const {
    const GameWaveManager* manager = gameWaveManager.Get();
    if (!manager) return -1;
    for (size_t i = 0; i < manager->wave.size(); ++i)
        if (manager->wave[i].Get() == this) return static_cast<int>(i);
    return -1;
}

// The watch is kept in `watches_`, which ties it to the life of the wave. The step to run is a
// member pointer, called only if the wave still exists.
void WaveEvent::WatchOnce(std::function<bool()> condition, void (WaveEvent::*then)()) {
    engine::Ref<WaveEvent> self(this);
    watches_ += MissionWatch::WhenTrue(std::move(condition), [self, then] {
        if (WaveEvent* w = self.Get()) (w->*then)();
    }, true);
}

void WaveEvent::StartWave() {
    GameUtils::Log("StartWave");
    // A wave that has begun or finished ignores a further start.
    if (currentState != WaveState::Waiting) return;
    engine::Ref<WaveEvent> self(this);
    switch (waveStartCondition) {
        case WaveStartCondition::None: ProgressWave(); break;
        // Nothing is armed for these two: GameWaveManager::StartNextWave calls ProgressWave on
        // them when a death is reported.
        case WaveStartCondition::AfterPrevious:
        case WaveStartCondition::AfterPreviousOneDead: break;
        case WaveStartCondition::Move:
            GameUtils::Log("ToProgress");
            // Waits for the flag that GameWaveManager::StartWave sets, so a graph can release the
            // wave by its index at any later time.
            WatchOnce([self] { return self && self->isStartWave; }, &WaveEvent::ProgressWave);
            break;
        case WaveStartCondition::OnStart:
            // Waits until the player's rig exists and is active, which may come after the wave
            // managers have started.
            WatchOnce([] {
                const Mission_X* m = Mission_X::Instance();
                const Player* rig = m ? m->player.Get() : nullptr;
                return rig && rig->GetGameObject()->ActiveInHierarchy();
            }, &WaveEvent::ProgressWave);
            break;
    }
}

// Does not test the state itself; callers decide when a wave may begin. The state changes first,
// so CalcWave already counts this wave as started during the spawn set-up.
void WaveEvent::ProgressWave() {
    SetState(WaveState::InProgress);
    switch (waveType) {
        case WaveType::MultiKill: StartMultiKillSpawn(); break;
        case WaveType::PrisonEscape: StartEndlessSpawn(); break;
        default: StartSpawn(); break;
    }
    if (!movePlayer) return;
    const Mission_X* m = Mission_X::Instance();
    Player* rig = m ? m->player.Get() : nullptr;
    if (PlayerMoveController* travel = rig ? rig->playerMoveController : nullptr) travel->StartPathAgain();
}

void WaveEvent::CheckPrevious() {
    const int index = CalcWaveIndex();
    GameUtils::Log("index : " + std::to_string(index));
    // The first wave has no predecessor, and -1 means the wave is not listed; neither has anything
    // to wait for.
    if (index <= 0) return;
    GameUtils::Log("CheckPrevious");
    isStartWave = true;
    engine::Ref<WaveEvent> self(this);
    WatchOnce([self, index] {
        const GameWaveManager* manager = self ? self->gameWaveManager.Get() : nullptr;
        // Wave 3 waits for wave 2 to finish. An empty slot reads as Finished, so a gap in the list
        // does not block the wave behind it.
        return manager && manager->GetWaveState(index - 1) == WaveState::Finished;
    }, &WaveEvent::ProgressWave);
}

// The plain kind of wave: its actors already stand in the scene, switched off, and need neither
// pool nor path.
void WaveEvent::StartSpawn() {
    for (const engine::Ref<Actor>& actor : target)
        if (Actor* a = actor.Get()) a->GetGameObject()->SetActive(true);
    GameUtils::Log("Spawn Finished");
}

void WaveEvent::SetTargetSpawnPool() {
    GameUtils::Log("WaveEvents / SetTargetSpawnPool()");
    // The pool is built once per wave; a later call keeps it together with the copies it has
    // handed out.
    if (pool) return;
    engine::SpawnPool* created = GetGameObject()->AddComponent<engine::SpawnPool>();
    pool = created;
    engine::GameObject* group = engine::GameObject::Create(created->PoolName() + "_Group", GetGameObject());
    group->GetTransform().SetLocalPosition({1.5f, 0.0f, 0.0f});
    // The quaternion takes w first, so this is no rotation.
    group->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    created->group = group;
    engine::SpawnPool::TemplateOptions options;
    options.preload = 5;
    options.cullDespawned = true;
    options.cullAbove = 10;
    options.cullDelay = 1;
    // Templates are registered under their object's name, the same key SpawnOne spawns by;
    // changing one side alone breaks the lookup.
    for (const engine::Ref<Actor>& actor : target)
        if (Actor* a = actor.Get()) created->AddTemplate(a->GetGameObject()->Name(), a->GetGameObject(), options);
}

// Reads no spawn data yet. StartTicks does that at each HUD showing, so every new stream begins
// with freshly read values.
void WaveEvent::StartEndlessSpawn() {
    SetTargetSpawnPool();
    crowdCount = 0;
    engine::Ref<WaveEvent> self(this);
    // Every showing of the HUD (not only the first) starts a further tick stream.
    watches_ += MissionWatch::WhenHudShown([self] {
        if (WaveEvent* w = self.Get()) w->StartTicks(true);
    }, false);
}

void WaveEvent::StartMultiKillSpawn() {
    GameUtils::Log("WaveEvents / StartMultiKillSpawn()");
    SetTargetSpawnPool();
    // Read before the HUD appears, unlike in the endless kind, because the targets-left counter
    // below needs the count. The counter is a whole number, so a count of 12.5 would show as 12.
    const bool rows = SetSpawnData();
    if (int32_t* left = ControlUI_ModeUI::TargetsLeft()) *left = static_cast<int32_t>(tickTargetCount);
    if (Mission_X* m = Mission_X::Instance())
        if (ControlUI* hud = m->controlUI.Get()) hud->SetDangerNotice(ControlUI::DangerNoticeType::None);
    crowdCount = 0;
    tick_ = 0;
    // Without a spawn row the HUD is still prepared, but no timer starts.
    if (!rows) return;
    engine::Ref<WaveEvent> self(this);
    watches_ += MissionWatch::WhenHudShown([self] {
        if (WaveEvent* w = self.Get()) w->StartTicks(false);
    }, true);
}

void WaveEvent::StartTicks(bool endless) {
    // The waypoint lists must be filled before the first copy is spawned, as SetRandomPath draws
    // from them.
    SetPath();
    if (endless) {
        if (!SetSpawnData()) return;
        // Test values replace the delay and the count only; the spawn delay and the tick limit
        // stay as read.
        if (SpawnModeData::test) {
            tickeDelayTime = SpawnModeData::TickDelayTime;
            tickTargetCount = SpawnModeData::TickTargetCount;
        }
        GameUtils::Log("Spawn Start spawn");
    }
    // The tick number is shared, so a new stream gives the whole wave its allowance of ticks back.
    tick_ = 0;
    engine::Ref<WaveEvent> self(this);
    // The callback has to end its own timer, whose handle exists only after Interval returns. The
    // shared holder is created first, captured, and then filled.
    auto stream = std::make_shared<engine::Disposable>();
    *stream = engine::Timers::Interval(tickeDelayTime, [self, stream] {
        WaveEvent* w = self.Get();
        if (!w) return;
        if (Decided()) {
            stream->Dispose();
            return;
        }
        // A tick may begin when no copy has been counted yet or the crowd is complete. With a
        // target of 10, a count of 4 holds the next tick back and a count of 10 lets it through.
        const bool full = w->crowdCount == 0 || w->crowdCount >= w->tickTargetCount;
        // A limit of -1 means no end. The test uses <= on a number that starts at 0, so a limit of
        // 0 allows one crowd and a limit of 2 allows three.
        const bool allowed = w->maxSpawnTick == -1 || w->tick_ <= w->maxSpawnTick;
        if (full && allowed) w->StartTick();
    });
    // Wrapped so that OnDestroy ends the same timer through the shared holder as the callback
    // does.
    streamHandles.push_back(engine::Disposable([stream] { stream->Dispose(); }));
}

void WaveEvent::StartTick() {
    // Resetting the count reopens the spawn streams that stopped at a full crowd. At the third
    // tick three streams run, so up to three copies come per spawn period.
    crowdCount = 0;
    engine::Ref<WaveEvent> self(this);
    // Never ends by itself: when a later tick resets the count, every earlier spawn stream fills it too.
    streamHandles.push_back(engine::Timers::Interval(tickTargetSpawnDelay, [self] {
        WaveEvent* w = self.Get();
        if (w && w->crowdCount < w->tickTargetCount) w->SpawnOne();
    }));
    // Raised after the stream is set up; SpawnOne therefore subtracts 1 when it logs the tick.
    ++tick_;
}

void WaveEvent::SpawnOne() {
    engine::SpawnPool* spawner = pool.Get();
    // Gathers the live templates first, so the draw cannot hit a reference that has been cleared.
    std::vector<Actor*> templates;
    for (const engine::Ref<Actor>& actor : target)
        if (Actor* a = actor.Get()) templates.push_back(a);
    if (!spawner || templates.empty()) {
        engine::Log::Warn("WaveEvent '" + Name() + "': no templates to spawn from; nothing is spawned");
        // Marking the crowd as full quiets the spawn streams until the next tick, which keeps the
        // warning from repeating every period.
        crowdCount = static_cast<int>(tickTargetCount);
        return;
    }
    Actor* templ = templates[static_cast<size_t>(random_.Range(0, static_cast<int32_t>(templates.size())))];
    // The path is made before the copy, because the copy appears at its first point. front() needs
    // no check of its own: SetRandomPath returns three points or null.
    engine::WaypointPath* path = SetRandomPath();
    if (!path) {
        // Counted as full, so an empty layout costs one log line per tick, not one per spawn period.
        crowdCount = static_cast<int>(tickTargetCount);
        return;
    }
    const std::vector<glm::vec3> points = path->Waypoints();
    GameWaveManager* manager = gameWaveManager.Get();
    engine::GameObject* parentObject = manager ? manager->targetPool.Get() : nullptr;
    engine::GameObject* copy = spawner->Spawn(templ->GetGameObject()->Name(), points.front(),
                                              templ->GetTransform().Rotation(),
                                              parentObject ? &parentObject->GetTransform() : nullptr);
    // A failed spawn is not counted, so the next period tries again.
    if (!copy) return;
    Actor* actor = copy->GetComponent<Actor>();
    ActorMoveController* mover = actor ? actor->actorMoveController.Get() : nullptr;
    if (!mover) {
        engine::Log::Warn("WaveEvent '" + Name() + "': spawned '" + copy->Name() + "' has no move controller; it stands");
    } else {
        // The path must be in place before the start, since the run-away follows it. DespawnToPool
        // later finds the path through this same field.
        mover->runAwayPath = path;
        mover->StartRunAway();
    }
    // Counted even when the copy has no move controller, so that the crowd can still fill up.
    ++crowdCount;
    engine::EventLog::Emit("spawn", {{"actor", copy->Name()}, {"tick", tick_ - 1}},
                           copy->Name() + " spawns (tick " + std::to_string(tick_ - 1) + ")");
}

// Takes the three stages of a run-away from the mutator: beginning, middle and end of the path.
// Without a mutator the lists keep what they held, which is nothing before the first success.
void WaveEvent::SetPath() {
    GameWaveManager* manager = gameWaveManager.Get();
    PlayerTargetWaypointMutator* mutator = manager ? manager->playerTargetWaypointMutator.Get() : nullptr;
    if (!mutator) {
        engine::Log::Warn("WaveEvent '" + Name() + "': no waypoint mutator; the run-away paths have no points");
        return;
    }
    firstWaypoints = mutator->GetWapointList(0);
    secondWaypoints = mutator->GetWapointList(1);
    lastWaypoints = mutator->GetWapointList(2);
}

// Draws one live point from each list in order and builds a new path object from them. Lists of 4,
// 3 and 2 points allow 24 different paths. One list without a live point means no path at all.
engine::WaypointPath* WaveEvent::SetRandomPath(engine::Transform*) {
    GameWaveManager* manager = gameWaveManager.Get();
    engine::GameObject* parent = manager ? manager->wayPointManager.Get() : nullptr;
    const std::vector<engine::Ref<engine::Transform>>* lists[] = {&firstWaypoints, &secondWaypoints, &lastWaypoints};
    std::vector<glm::vec3> points;
    for (const auto* list : lists) {
        std::vector<engine::Transform*> live;
        for (const auto& t : *list)
            if (t) live.push_back(t.Get());
        if (live.empty()) {
            engine::Log::Warn("WaveEvent '" + Name() + "': a waypoint list is empty; no run-away path is made");
            return nullptr;
        }
        // The position is copied, so the path stays as drawn even if the source waypoint moves
        // later.
        points.push_back(live[static_cast<size_t>(random_.Range(0, static_cast<int32_t>(live.size())))]->Position());
    }
    if (!parent) {
        engine::Log::Warn("WaveEvent '" + Name() + "': the wave manager has no wayPointManager; no run-away path is made");
        return nullptr;
    }
    engine::GameObject* pathObject =
        engine::GameObject::Create("RunAwayPath" + std::to_string(GameUtils::GetGameTime().Ticks()), parent);
    auto* path = pathObject->AddComponent<engine::WaypointPath>();
    for (size_t i = 0; i < points.size(); ++i) {
        engine::GameObject* point = engine::GameObject::Create("Waypoint " + std::to_string(i), pathObject);
        // Set after parenting, so the offset of the path's parents does not shift the point. The
        // children are created in travel order.
        point->GetTransform().SetPosition(points[i]);
    }
    return path;
}

bool WaveEvent::SetSpawnData() {
    GameUtils::Log("WaveEvents / SetSpawnData()");
    const MT type = MissionType();
    // Other mission types use fixed values: with a limit of 0 they get a single crowd of 10. False
    // is returned only when one of the two named types finds no row.
    if (type != MT::PrisonEscape && type != MT::MultiKill) {
        tickeDelayTime = 1;
        tickTargetCount = 10;
        tickTargetSpawnDelay = 6;
        maxSpawnTick = 0;
        return true;
    }
    const std::optional<SpawnModeData::Data_Spawn> row = SpawnModeData::SetSpawnData();
    if (!row) return false;
    tickeDelayTime = Number(row->TickDelayTime, "TickDelayTime");
    tickTargetCount = Number(row->TickTargetCount, "TickTargetCount");
    tickTargetSpawnDelay = Number(row->TickTargetSpawnDelay, "TickTargetSpawnDelay");
    maxSpawnTick = Number(row->MaxSpawnTick, "MaxSpawnTick");
    GameUtils::Log("SpawnData : " + Fixed(tickeDelayTime) + ", " + Fixed(tickTargetCount) + ", " +
                   Fixed(tickTargetSpawnDelay) + ", " + Fixed(maxSpawnTick));
    return true;
}

void WaveEvent::TestClear() {
    const Mission_X* m = Mission_X::Instance();
    MainCore* core = MainCore::Instance();
    UserSecureDataManager* progress = core ? core->userSecureDataManager : nullptr;
    // Only reports to the log; without a mission or progress data the answer is False, and no wave
    // changes.
    const bool cleared =
        m && progress && DataModeProgress::CheckClear(progress->GetModeProgressData(m->chapter, m->missionType));
    GameUtils::Log(std::string("SpawnData2 : ") + (cleared ? "True" : "False"));
}

// ---- GameWaveManager ------------------------------------------------------------------------------

void GameWaveManager::Describe(engine::FieldSet<GameWaveManager>& f) {
    f.Field("wave", &GameWaveManager::wave)
        .Field("tempObject", &GameWaveManager::tempObject, engine::kOptional)
        .Field("targetPool", &GameWaveManager::targetPool, engine::kOptional)
        .Field("wayPointManager", &GameWaveManager::wayPointManager, engine::kOptional)
        .Field("playerTargetWaypointMutator", &GameWaveManager::playerTargetWaypointMutator, engine::kOptional);
}

void GameWaveManager::Start() {
    // Must come before the waves are armed, since StartNextWave compares against this count.
    maxWave = static_cast<int>(wave.size());
    StartWaveChecker();
}

void GameWaveManager::StartWaveChecker() {
    GameUtils::Log("GameWaveManger / StartWaveChecker()");
    // All waves get the manager on the object with this name when there is one; this component is
    // the fallback.
    engine::GameObject* named = engine::GameObject::Find("GameWaveManager");
    GameWaveManager* manager = named ? named->GetComponent<GameWaveManager>() : nullptr;
    for (const engine::Ref<WaveEvent>& w : wave) {
        WaveEvent* event = w.Get();
        if (!event) continue;
        // Must precede StartWave: a wave without a condition progresses inside that call and
        // already needs its manager for its index.
        event->gameWaveManager = manager ? manager : this;
        event->StartWave();
    }
}

void GameWaveManager::StartMutator() {
    if (PlayerTargetWaypointMutator* mutator = playerTargetWaypointMutator.Get()) mutator->Init();
}

void GameWaveManager::StartWave(int index) {
    GameUtils::Log("GameWaveManager / StartWave() / index: " + std::to_string(index));
    // Sets a flag and starts nothing directly; a wave with the Move condition notices it through
    // its watch.
    if (WaveEvent* w = At(index)) w->isStartWave = true;
}

WaveEvent* GameWaveManager::At(int index) const {
    // Callers ask for `currentWave + 1` without checking the end of the list. The negative test
    // also has to come before the cast to size_t, which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(wave.size())) return nullptr;
    return wave[static_cast<size_t>(index)].Get();
}

// Searches from the back for the last wave that has left Waiting: Finished, InProgress, Waiting
// gives 1. It also gives 0 when no wave has begun, so callers must look at the state to tell the
// two apart.
int GameWaveManager::CalcWave() const {
    for (int i = static_cast<int>(wave.size()) - 1; i >= 0; --i)
        if (const WaveEvent* w = At(i); w && w->currentState != WaveState::Waiting) return i;
    return 0;
}

void GameWaveManager::StartNextWave() {
    currentWave = CalcWave();
    // With three waves this ends the run at index 2; a single wave completes at index 0.
    if (currentWave + 1 >= maxWave) {
        WaveComplete();
        return;
    }
    // Steps on only from a wave that has begun. For Finished, InProgress, Waiting the index goes
    // from 1 to 2, while with nothing begun it stays 0 and the first wave is considered.
    if (const WaveEvent* w = At(currentWave); w && w->currentState != WaveState::Waiting) ++currentWave;
    GameUtils::Log("Start Wave : " + std::to_string(currentWave));
    WaveEvent* next = At(currentWave);
    if (!next) return;
    // Waves with other conditions start through their own watch or at once, so they are left alone
    // here. ProgressWave is called directly because StartWave does nothing for these two.
    if (next->waveStartCondition == WaveStartCondition::AfterPrevious ||
        next->waveStartCondition == WaveStartCondition::AfterPreviousOneDead) {
        next->isStartWave = true;
        next->ProgressWave();
    }
}

void GameWaveManager::WaveComplete() { GameUtils::Log("Wave Complete : " + std::to_string(currentWave)); }

// Finds the wave the object belongs to, then tests whether that wave is over. An object that
// matches no target, such as null or a pooled copy, leaves `currentWave` as it was.
void GameWaveManager::CheckWaveFinishCondition(engine::GameObject* object) {
    GameUtils::Log("CheckWaveFinishCondition : " + std::string(object ? object->Name() : "null"));
    for (size_t i = 0; i < wave.size(); ++i) {
        const WaveEvent* w = wave[i].Get();
        if (!w || !object) continue;
        // There is no early exit, so an object listed in several waves counts for the last of
        // them.
        for (const engine::Ref<Actor>& actor : w->target)
            if (actor && actor->GetGameObject() == object) currentWave = static_cast<int>(i);
    }
    GameUtils::Log("currentWave : " + std::to_string(currentWave));
    // 3. A death may start the wave that waits for one; the reporting wave is then not tested this time.
    if (const WaveEvent* next = At(currentWave + 1);
        next && currentWave + 1 < maxWave && next->waveStartCondition == WaveStartCondition::AfterPreviousOneDead)
        StartNextWave();
    if (currentWave == -1) return;
    WaveEvent* current = At(currentWave);
    if (!current || current->currentState != WaveState::InProgress ||
        current->waveFinishCondition != GameDefine::WaveFinishCondition::Eliminate)
        return;
    // One live actor keeps the wave going. A reference that has been cleared does not count as
    // alive, so destroyed actors cannot hold the wave open.
    for (const engine::Ref<Actor>& actor : current->target)
        if (actor && actor->isLive) return;
    // Finished is set before the next wave starts; it also releases a following wave that waits
    // through CheckPrevious.
    current->SetState(WaveState::Finished);
    if (const WaveEvent* next = At(currentWave + 1);
        next && currentWave + 1 < maxWave && next->waveStartCondition == WaveStartCondition::AfterPrevious)
        StartNextWave();
}

GameDefine::WaveState GameWaveManager::GetWaveState(int index) const {
    const WaveEvent* w = At(index);
    // A missing wave counts as finished, so CheckPrevious does not wait forever on an empty slot.
    return w ? w->currentState : WaveState::Finished;
}

bool GameWaveManager::InProgressWave(int index) const {
    const WaveEvent* w = At(index);
    // True for a wave that is still Waiting too; only Finished or a missing wave gives false.
    return w && w->currentState != WaveState::Finished;
}

// Runs the check as if `tempObject` had just died, which lets a graph try out the wave order.
void GameWaveManager::Test_Finish() { CheckWaveFinishCondition(tempObject.Get()); }

GameWaveManager* GameWaveManager::Current() {
    Mission_X* m = Mission_X::Instance();
    return m ? m->gameWaveManager.Get() : nullptr;
}

// Switches off the actor's run-away path and returns its body to the pool that handed it out. An
// actor that no wave's pool knows loses only its path; its object stays.
void GameWaveManager::DespawnToPool(Actor& actor) {
    GameWaveManager* manager = Current();
    if (!manager) return;
    engine::GameObject* body = actor.GetGameObject();
    // Any spawning wave may have handed the copy out, not only the first.
    engine::SpawnPool* spawner = nullptr;
    for (const engine::Ref<WaveEvent>& w : manager->wave) {
        engine::SpawnPool* pool = w ? w->pool.Get() : nullptr;
        if (pool && pool->IsSpawned(body)) {
            spawner = pool;
            break;
        }
    }
    // Done before the pool check, so the path goes inactive for actors that do not come from a
    // pool as well.
    if (ActorMoveController* mover = actor.actorMoveController.Get())
        if (engine::WaypointPath* path = mover->runAwayPath.Get()) path->GetGameObject()->SetActive(false);
    if (!spawner) return;
    // Copied while the body is still out of the pool, so the log below keeps the name it had as a
    // live actor.
    const std::string name = body->Name();
    spawner->Despawn(body);
    engine::EventLog::Emit("despawn", {{"actor", name}}, name + " leaves");
}
