#pragma once
// The range's target manager: builds one target per schedule entry when the match starts, moves them all
// from the server clock every physics step, and names them by their place in the list for the hit calls.
// Entry positions are drawn from the match's shared sequence in schedule order, so both clients build the
// same targets at the same places. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/random/Random.h"
#include "engine/time/LaunchSeed.h"
#include "range/ShootingMark.h"

class ShootingMarkManager : public engine::Component {
public:
    static constexpr const char* kPoolName = "GamePoolManager";
    static void Describe(engine::FieldSet<ShootingMarkManager>& f);

    std::vector<float> spawnPosX;        // by AppearDistance
    std::vector<float> spawnPosY;        // 0: TargetType 2, 1: TargetType 1
    std::vector<float> spawnPosTopZ;
    std::vector<float> spawnPosBottomZ;
    std::vector<float> spawnPosSideZ;    // side 0, side 1
    std::vector<engine::Ref<ShootingMark>> marks;

    // Set by the match controller from the set-up and the terms before the start.
    ShootingRangeScoring scoring;
    // The match's shared sequence, [min, max): the room transport's draw.
    std::function<int(int, int)> sharedRange;

    // The master's schedule from the balance rows under `key`, generated at the server clock now. A key
    // that is missing or holds no rows gives an empty schedule (logged): the match then has no targets.
    ShootingMarkSpawnDataset GetSpawnData(const std::string& key, int timeLimit);
    const std::vector<float>& GetSpawnDistance() const { return spawnPosX; }
    // The scene editor's marks at the spawn places: cyan bottom rows, green top rows, magenta sides.
    void DrawGizmos() const;

    // Extends the schedule to the end of the match and builds every target. Refused (false, logged, `error`
    // set) when an entry names a model, distance, height or side this range lacks; the targets built so far
    // stay and the match cannot be played alike on both clients.
    bool StartSpawn(ShootingMarkSpawnDataset& dataset, int timeLimitSeconds, std::string* error = nullptr);
    ShootingMark* Spawn(const ShootingMarkSpawnDataset::Data& data, int i, std::string* error = nullptr);

    int GetShootingMarkIndex(const ShootingMark* mark) const;
    ShootingMark* GetShootingMark(int index) const;
    float GetScore(const ShootingMark& mark, float damage, bool isHeadshot) const {
        return scoring.GetScore(mark, damage, isHeadshot);
    }
    // A target on the range, drawn with this client's own generator; nullptr when none is.
    ShootingMark* GetRandomShootingMark();
    // The target on the range that stays longest before it leaves (nullptr when none does): the one a
    // player has most time to aim at.
    const ShootingMark* LongestWaitingTarget(int64_t nowMs) const;

    // Moves every target to `nowMs`, in list order.
    void UpdateTargets(int64_t nowMs);
    void FixedUpdate() override;

private:
    bool Draw(const std::vector<float>& list, float& out);

    engine::Random random_{engine::LaunchSeed(0x3A5C0A15ull)};
};
