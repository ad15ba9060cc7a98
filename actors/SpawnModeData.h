#pragma once
// The tick parameters of the spawning waves: which balance rows the running PrisonEscape or MultiKill
// mission spawns by, the row drawn for this play (kept in the mode progress, so a retried stage spawns the
// same way) and the developer override of the prison escape's tick delay and count. Static state for the
// process; main thread only.
#include <optional>
#include <string>
#include <vector>

#include "core/data/DataMission.h"
#include "engine/data/Json.h"

class SpawnModeData {
public:
    // One balance row; every member is text, the numbers written with a decimal point.
    struct Data_Spawn {
        std::string SpawnNumber;
        std::string TargetHPType;
        std::string TickDelayTime;
        std::string TickTargetCount;
        std::string TickTargetSpawnDelay;
        std::string MaxSpawnTick;
    };

    static std::string spawnKey;
    // Once set, it stays set for the rest of the process.
    static bool test;
    static float TickDelayTime;
    static float TickTargetCount;
    static std::optional<DataMission> dataMission;

    // Keeps the mission's table, takes its spawn key at the stage's level and fills the briefing's hint.
    static void SetData(const DataMission& mission);
    // The row for this play: the stored one on a retry, else a fresh draw. nullopt (logged) when the key
    // has no rows; the waves then spawn nothing.
    static std::optional<Data_Spawn> SetSpawnData();
    static void testSetter(bool test, float tickDelay, float tickCount);

    // Every row under the key; empty (logged) for a missing or malformed value.
    static std::vector<Data_Spawn> Rows(const std::string& key);
};

ENGINE_JSON_FIELDS(SpawnModeData::Data_Spawn, SpawnNumber, TargetHPType, TickDelayTime, TickTargetCount,
                   TickTargetSpawnDelay, MaxSpawnTick)
