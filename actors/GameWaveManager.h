#pragma once
// The waves of a mission scene, on the object "GameWaveManager": an ordered list of WaveEvent objects,
// each started by its condition (at once, after the previous wave, after a death of the previous wave, on
// a graph's signal or when the rig shows) and of one kind: a Spawn wave switches on actors placed in the
// scene; a PrisonEscape wave streams escaping inmates out of a spawn pool made at run time, tick by tick,
// each on a freshly drawn three-point run-away path; a MultiKill wave spawns targets the same way, which
// shoot the player at the end of their path. Every actor death reports here and may finish a wave and
// start the next. Each state change logs a `wave` event {index, state}; each spawned copy a `spawn` event
// {actor, tick}, each copy returned to its pool a `despawn` event {actor}. Main thread only; the tick and
// spawn timers run on the scaled clock, so slow motion slows the spawning.
// Graph operations: WaveEvent SetStart, SetFinish, CheckPrevious, TestClear; GameWaveManager StartWave(int),
// Test_Finish.
#include <memory>
#include <string>
#include <vector>

#include "core/GameDefine.h"
#include "engine/object/Component.h"
#include "engine/random/Random.h"
#include "engine/time/LaunchSeed.h"
#include "engine/time/Disposable.h"

namespace engine {
template <class T>
class FieldSet;
class SpawnPool;
class WaypointPath;
}  // namespace engine
class Actor;
class GameWaveManager;
class PlayerTargetWaypointMutator;

class WaveEvent : public engine::Component {
public:
    static void Describe(engine::FieldSet<WaveEvent>& f);

    GameDefine::WaveState currentState = GameDefine::WaveState::Waiting;
    GameDefine::WaveType waveType = GameDefine::WaveType::Spawn;
    GameDefine::WaveStartCondition waveStartCondition = GameDefine::WaveStartCondition::AfterPrevious;
    GameDefine::WaveFinishCondition waveFinishCondition = GameDefine::WaveFinishCondition::Eliminate;
    // When the wave starts, a rig that travels a path moves on.
    bool movePlayer = false;
    // Spawn: the wave's actors in the scene; the spawning kinds: the templates the pool copies.
    std::vector<engine::Ref<Actor>> target;
    bool isStartWave = false;
    engine::Ref<GameWaveManager> gameWaveManager;
    engine::Ref<engine::SpawnPool> pool;
    std::vector<engine::Ref<engine::Transform>> firstWaypoints, secondWaypoints, lastWaypoints;
    float tickeDelayTime = 5;
    float tickTargetCount = 15;
    float tickTargetSpawnDelay = 0.2f;
    // Ticks count from 0; -1 is no limit.
    float maxSpawnTick = -1;
    // The tick and spawn timers; they live until the wave object is destroyed.
    std::vector<engine::Disposable> streamHandles;

    void OnDestroy() override;

    void StartWave();
    void ProgressWave();
    // The wave's place in the manager's list; -1 when it is not there.
    int CalcWaveIndex() const;
    void CheckPrevious();
    void StartSpawn();
    void StartEndlessSpawn();
    void StartMultiKillSpawn();
    void SetPath();
    // A new three-point path under the manager's `wayPointManager`; null (logged) when a point list is
    // empty or there is no such parent.
    engine::WaypointPath* SetRandomPath(engine::Transform* unused = nullptr);
    // Reads the tick parameters; false (logged) when the mode has no row, and the wave spawns nothing.
    bool SetSpawnData();
    void SetTargetSpawnPool();
    void SetStart() { isStartWave = true; }
    void SetFinish();
    void TestClear();

    // Logs the `wave` event of a state change.
    void SetState(GameDefine::WaveState state);

private:
    // The tick streams, shared by both spawning kinds; the endless (prison-escape) kind reads its row here
    // and takes the developer override.
    void StartTicks(bool endless);
    void StartTick();
    void SpawnOne();
    // The watch of a condition, each frame, that runs `then` once when it first holds.
    void WatchOnce(std::function<bool()> condition, void (WaveEvent::*then)());

    engine::CompositeDisposable watches_;
    int crowdCount = 0;
    int tick_ = 0;
    engine::Random random_{engine::LaunchSeed(static_cast<uint64_t>(InstanceId()))};
};

class GameWaveManager : public engine::Component {
public:
    static void Describe(engine::FieldSet<GameWaveManager>& f);

    int currentWave = -1;
    int maxWave = -1;
    std::vector<engine::Ref<WaveEvent>> wave;
    engine::Ref<engine::GameObject> tempObject;
    engine::Ref<engine::GameObject> targetPool;
    engine::Ref<engine::GameObject> wayPointManager;
    engine::Ref<PlayerTargetWaypointMutator> playerTargetWaypointMutator;

    void Start() override;

    void StartWaveChecker();
    // Starts the waypoint mutator, when the scene has one; the rig calls this when it is ready.
    void StartMutator();
    void StartWave(int index);
    void StartNextWave();
    int CalcWave() const;
    void WaveComplete();
    // Every actor death reports here with the dying actor's object.
    void CheckWaveFinishCondition(engine::GameObject* object);
    // Finished for an index outside the list.
    GameDefine::WaveState GetWaveState(int index) const;
    bool InProgressWave(int index) const;
    void Test_Finish();

    // The running mission's wave manager, or null.
    static GameWaveManager* Current();
    // Returns a spawned copy to the first wave's pool and switches its run-away path off; a scene without
    // that pool, or a copy the pool did not hand out, keeps the body.
    static void DespawnToPool(Actor& actor);

private:
    WaveEvent* At(int index) const;
};
