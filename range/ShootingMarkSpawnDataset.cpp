/*
 * Turns balance rows into a timed schedule of targets. InitializeFromJson reads the rows and
 * GenerateSpawnDataset draws which of them appear, with what model and when; ExtendToMatchEnd
 * later repeats the result until past the end of the match. SetCompletionTimes fills in the ends
 * of the phases once a target's destinations are known. Times are milliseconds on the clock of the
 * timestamp passed in.
 */
#include "range/ShootingMarkSpawnDataset.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/GameUtils.h"

// Leaves out AppearPosZ and the three completion times, which are worked out anew for each target.
// A field added to Data has to be added here too, or the repeated entries lose it.
ShootingMarkSpawnDataset::Data ShootingMarkSpawnDataset::Data::Clone() const {
    Data c;
    c.TargetType = TargetType;
    c.AppearTimestamp = AppearTimestamp;
    c.AppearDelayTime = AppearDelayTime;
    c.TargetPrefab = TargetPrefab;
    c.TargetHpMax = TargetHpMax;
    c.DefaultGetInGamePoint = DefaultGetInGamePoint;
    c.AppearDistance = AppearDistance;
    c.AppearDirection = AppearDirection;
    c.AppearDestPosZ = AppearDestPosZ;
    c.AppearMoveSpeed = AppearMoveSpeed;
    c.WaitingTime = WaitingTime;
    c.EscapeDirection = EscapeDirection;
    c.EscapeDestPosZ = EscapeDestPosZ;
    c.EscapeMoveSpeed = EscapeMoveSpeed;
    return c;
}

namespace {
// Milliseconds of a slide of `length` units at `speed` units per second, truncated; 0 for a speed that cannot
// move (it would divide by zero or run backwards).
int64_t SlideMs(float length, float speed) {
    if (!(speed > 0)) return 0;
    double ms = static_cast<double>(length) / speed * 1000.0;
    // Casting an infinite or NaN double to an integer is undefined, hence the check.
    return std::isfinite(ms) ? static_cast<int64_t>(ms) : 0;
}
}  // namespace

// Each phase starts where the one before ends. Appearing at 1000 with 4 units at speed 2, waiting
// 2000 and leaving over 6 units at speed 3 gives 3000, 5000 and 7000.
void ShootingMarkSpawnDataset::Data::SetCompletionTimes(float fromZ) {
    AppearCompleteTimestamp = AppearTimestamp + SlideMs(std::fabs(fromZ - AppearDestPosZ), AppearMoveSpeed);
    WaitingCompleteTimestamp = AppearCompleteTimestamp + WaitingTime;
    EscapeCompleteTimestamp = WaitingCompleteTimestamp + SlideMs(std::fabs(fromZ - EscapeDestPosZ), EscapeMoveSpeed);
}

bool ShootingMarkSpawnDataset::InitializeFromJson(const std::string& json, int64_t timestamp, engine::Random& random,
                                                  ShootingMarkSpawnDataset& out, std::string* error) {
    out = ShootingMarkSpawnDataset{};
    out.baseTimestamp = timestamp;
    std::string why;
    // With exceptions off, broken text yields a discarded value, which is not an array and takes
    // the refusal below.
    nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (!parsed.is_array()) {
        why = "not a JSON array of rows";
    } else if (!engine::json::Read(json, out.database, &why)) {
        out.database.clear();
    }
    if (!why.empty()) {
        why = "ShootingMarkSpawnDataset: target rows refused (" + why + "); the match has no targets";
        GameUtils::Log(why);
        if (error) *error = why;
        return false;
    }
    out.GenerateSpawnDataset(timestamp, random);
    return true;
}

void ShootingMarkSpawnDataset::GenerateSpawnDataset(int64_t timestamp, engine::Random& random) {
    spawnDataset.clear();
    baseTimestamp = timestamp;
    int64_t clock = timestamp;
    for (const Database& row : database) {
        // A row that makes no target still keeps its neighbours apart by its delay.
        const int delay = static_cast<int>(row.AppearDelayTime * 1000.0f);
        clock += delay;
        // The negated test also skips a row whose AppearPercent is NaN. With delays of 1, 2 and 3
        // s from 0 and the second row skipped, the entries stand at 1000 and 6000.
        if (!(random.NextDouble() < row.AppearPercent)) continue;
        const std::string* prefabs[] = {&row.TargetPrefab0, &row.TargetPrefab1, &row.TargetPrefab2};
        spawnDataset.push_back(EntryOf(row, delay, clock, *prefabs[random.Range(0, 3)]));
    }
}

ShootingMarkSpawnDataset::Data ShootingMarkSpawnDataset::EntryOf(const Database& row, int delay, int64_t clock,
                                                                 const std::string& prefab) {
    Data d;
    d.AppearDelayTime = delay;
    d.AppearTimestamp = clock;
    d.TargetPrefab = prefab;
    d.WaitingTime = static_cast<int>(row.WaitingTime) * 1000;  // whole seconds: 1.5 s waits 1000 ms
    d.TargetType = row.TargetType;
    d.TargetHpMax = row.TargetHpMax;
    d.DefaultGetInGamePoint = row.DefaultGetInGamePoint;
    d.AppearDistance = row.AppearDistance;
    d.AppearDirection = row.AppearDirection;
    d.AppearMoveSpeed = row.AppearMoveSpeed;
    d.EscapeDirection = row.EscapeDirection;
    d.EscapeMoveSpeed = row.EscapeMoveSpeed;
    return d;
}

// Repeats the entries in order by reading on into its own additions. With delays 1000 and 2000,
// the last entry at 3000 and a limit of 10 s, end is 18000; additions run 4000, 6000, 7000 and so
// on to 18000, and 19000 ends the loop.
void ShootingMarkSpawnDataset::ExtendToMatchEnd(int timeLimitSeconds) {
    if (spawnDataset.empty()) return;
    int64_t cycle = 0;
    for (const Data& d : spawnDataset) cycle += d.AppearDelayTime;
    // Without progress in time the loop below would not reach its end.
    if (cycle <= 0) {
        GameUtils::Log("ShootingMarkManager / StartSpawn() / the schedule's delays add up to " +
                       std::to_string(cycle) + " ms; it is not repeated");
        return;
    }
    const int64_t end = spawnDataset.back().AppearTimestamp + static_cast<int64_t>(timeLimitSeconds) * 1000 + 5000;
    int64_t previous = spawnDataset.back().AppearTimestamp;
    for (size_t i = 0;; ++i) {
        // A copy, since push_back may move the elements and leave a reference dangling.
        Data clone = spawnDataset[i].Clone();
        clone.AppearTimestamp = previous + spawnDataset[i].AppearDelayTime;
        previous = clone.AppearTimestamp;
        spawnDataset.push_back(std::move(clone));
        if (previous > end) break;
    }
    const int64_t first = spawnDataset.front().AppearTimestamp, last = spawnDataset.back().AppearTimestamp;
    GameUtils::Log("ShootingMarkManager / StartSpawn() / Count: " + std::to_string(spawnDataset.size()) + ", " +
                   std::to_string(first) + " - " + std::to_string(last) + " (" + std::to_string(last - first) + ")");
}
