#pragma once
// The target schedule of a shooting-range match. The master generates it once from the balance rows under
// the match's target key (its own random draws), it travels inside the match set-up, and every client then
// extends its own copy alike (no draws), so a target's position in the list names the same target on both.
// Times are server-clock milliseconds. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "engine/random/Random.h"

class ShootingMarkSpawnDataset {
public:
    // One balance row; members missing from the row read as 0 or "".
    class Database {
    public:
        int TargetCount = 0;
        float AppearDelayTime = 0;  // seconds after the previous row
        float AppearPercent = 0;    // chance in [0, 1] that the row makes a target
        int TargetType = 0;
        std::string TargetPrefab0, TargetPrefab1, TargetPrefab2;
        float TargetHpMax = 0;
        float DefaultGetInGamePoint = 0;
        int AppearDistance = 0;
        int AppearDirection = 0;
        float AppearMoveSpeed = 0;
        float WaitingTime = 0;  // seconds
        int EscapeDirection = 0;
        float EscapeMoveSpeed = 0;
    };

    // One scheduled target. Positions and completion times are 0 on the wire; each client fills them when it
    // builds the target.
    class Data {
    public:
        float AppearPosZ = 0;
        int AppearDelayTime = 0;  // ms
        int64_t AppearTimestamp = 0;
        int TargetType = 0;
        std::string TargetPrefab;
        float TargetHpMax = 0;
        float DefaultGetInGamePoint = 0;
        int AppearDistance = 0;
        int AppearDirection = 0;
        float AppearDestPosZ = 0;
        float AppearMoveSpeed = 0;
        int64_t AppearCompleteTimestamp = 0;
        int WaitingTime = 0;  // ms, whole seconds only
        int64_t WaitingCompleteTimestamp = 0;
        int EscapeDirection = 0;
        float EscapeDestPosZ = 0;
        float EscapeMoveSpeed = 0;
        int64_t EscapeCompleteTimestamp = 0;

        // The same target without its position and completion times.
        Data Clone() const;
        // Fills the three completion times from the slide lengths, measured from `fromZ` (the target
        // manager's z). A speed of 0 or less makes its slide a phase of length 0.
        void SetCompletionTimes(float fromZ);

        bool operator==(const Data&) const = default;
    };

    std::vector<Data> spawnDataset;
    int64_t baseTimestamp = 0;
    std::vector<Database> database;  // the master's rows; not sent

    // Parses the rows (a JSON array) and generates the schedule at `timestamp`. Refused (false, logged,
    // `error` set) when the text is not an array of rows; the schedule is then empty and the match has no
    // targets.
    static bool InitializeFromJson(const std::string& json, int64_t timestamp, engine::Random& random,
                                   ShootingMarkSpawnDataset& out, std::string* error = nullptr);
    void GenerateSpawnDataset(int64_t timestamp, engine::Random& random);
    // The entry `row` makes at `clock`, `delay` ms after the one before, with the prefab drawn for it.
    static Data EntryOf(const Database& row, int delay, int64_t clock, const std::string& prefab);

    // Repeats the appearing entries, each after its own delay, until the first one later than the last
    // entry's time + the match length + 5 s. An empty schedule, or one whose delays are all 0, stays as it
    // is: it could never reach the end.
    void ExtendToMatchEnd(int timeLimitSeconds);
};

ENGINE_JSON_FIELDS(ShootingMarkSpawnDataset::Database, TargetCount, AppearDelayTime, AppearPercent, TargetType,
                   TargetPrefab0, TargetPrefab1, TargetPrefab2, TargetHpMax, DefaultGetInGamePoint, AppearDistance,
                   AppearDirection, AppearMoveSpeed, WaitingTime, EscapeDirection, EscapeMoveSpeed)
ENGINE_JSON_FIELDS(ShootingMarkSpawnDataset::Data, AppearPosZ, AppearDelayTime, AppearTimestamp, TargetType,
                   TargetPrefab, TargetHpMax, DefaultGetInGamePoint, AppearDistance, AppearDirection, AppearDestPosZ,
                   AppearMoveSpeed, AppearCompleteTimestamp, WaitingTime, WaitingCompleteTimestamp, EscapeDirection,
                   EscapeDestPosZ, EscapeMoveSpeed, EscapeCompleteTimestamp)
ENGINE_JSON_FIELDS(ShootingMarkSpawnDataset, spawnDataset, baseTimestamp)
