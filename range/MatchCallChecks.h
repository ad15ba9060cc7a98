#pragma once
// What a match's peer sends, checked before anything of it is applied: the arguments of the hit and miss
// calls in the wire's types and ranges, a hit against the built match (a seat that exists, a target on the
// range at the shot's time by the shared schedule, a damage the seat's weapon can do), a seat's weapon
// against this client's own balance table, and the room's terms against this client's row of the range
// mode, and the master's set-up against what this client would build from that row and its own table.
// Nothing here reads the room or the engine: the match controller and the fuzz harness drive it
// alike. Every refusal returns false with `reason` set and changes nothing.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "core/data/DataParts.h"
#include "core/data/DataWeapon.h"
#include "range/ShootingMarkSpawnDataset.h"
#include "range/ShootingRangeModeData.h"
#include "range/UI_GlobalRanking.h"

namespace MatchCalls {

// A shot that met a range target ("hsm"): [actor, target index, damage, head flag, server-clock ms].
struct Hit {
    int actor = 0;
    int index = 0;
    float damage = 0;
    bool head = false;
    int64_t time = 0;
};
// A shot that met none ("sho"): [actor, direction].
struct Miss {
    int actor = 0;
    glm::vec3 dir{0.0f};
};

bool ReadHit(const nlohmann::json& args, Hit& out, std::string* reason);
bool ReadMiss(const nlohmann::json& args, Miss& out, std::string* reason);

// The weapon rows and part tables of this client's balance table.
struct WeaponTable {
    std::vector<std::string> keys;  // every weapon key (the armory's gun lists)
    std::function<std::optional<DataWeapon>(const std::string&)> weapon;
    std::function<std::optional<DataParts>(const std::string&)> parts;  // by "<key>_Parts"
};

// What a seat's weapon can do in a match, by this client's table.
struct WeaponBound {
    std::string key;
    float attack = 0;  // the largest damage of a body hit
    int pellets = 1;   // hits one trigger pull can make
};

// The bound of a seat's weapon: the table row with the record's id, its attack raised by the best level of
// every part type the table has, limited to `attackCap` (the terms' cap; none for a computer seat, which
// fires the row's max_attack). Refused when the table has no row of that id, or the record declares an
// attack the table cannot reach.
std::optional<WeaponBound> BoundWeapon(const DataWeapon& declared, std::optional<float> attackCap,
                                       const WeaponTable& table, std::string* reason);

// The built match a hit is checked against.
struct Range {
    // A target is on the range from its appearance until its exit slide ends.
    struct Target {
        int64_t appear = 0;
        int64_t gone = 0;
    };
    std::vector<Target> targets;          // schedule order: a hit's index
    std::map<int, WeaponBound> seats;     // by actor number
    float headFactor = 1;                 // this client's head-shot multiplier
    // Peers set their clocks from the same game server; a shot later than this past our own now is forged.
    static constexpr int64_t kClockSkewMs = 2000;
    // The relay's delivery and the clock skew together: a shot older than this when it comes is forged (a fair
    // hit takes a few frames over the relay, well inside it).
    static constexpr int64_t kLateMs = 2000;

    // `nowMs` is this client's clock when the call came.
    bool Check(const Hit& hit, int64_t nowMs, std::string* reason) const;
    // How many hits of a seat a whole match can hold: every target times the weapon's pellets.
    size_t HitLimit(int actor) const;
};

// The opponent record keys the chapter's band table offers: AI_0 to AI_4 of every band.
std::vector<std::string> BandAIKeys(const std::string& bandTableJson);

// The room's terms against this client's own row of the chapter's range mode: every number equal, the
// target key one of the row's three, the opponent key none or one of the bands'.
bool CheckTerms(const UI_GlobalRanking::IngameMissionData& terms, const UI_GlobalRanking::MissionData& own,
                const std::vector<std::string>& aiKeys, std::string* reason);

// The ready announcements ("r") of a match's players: one a player, for its own seat, where the master's may
// count the computer seats it plays too. A sum past the seats would never start the match.
class ReadyTally {
public:
    explicit ReadyTally(int seats) : seats_(seats) {}
    // Refused (false, `reason` set, nothing counted) for a repeat, or a count of seats this player does not have.
    bool Announce(int actor, int64_t seats, bool master, std::string* reason);
    // The seat of a player that never announced, counted on this client alone: the computer plays it.
    void CountForComputer(int actor);
    bool Counted(int actor) const { return counted_.count(actor) > 0; }
    int Count() const { return count_; }
    bool Complete() const { return count_ == seats_; }

private:
    int seats_;
    int count_ = 0;
    std::set<int> announced_, counted_;
};

// The master's set-up ("gi") against what this client would build; each refusal names the field.
// Every rule number equal to this client's own.
bool CheckRules(const ShootingRangeModeData& theirs, const ShootingRangeModeData& own, std::string* reason);
// The finish no earlier than this client's now and no later than the terms' time limit from it, each give or
// take the clock skew.
bool CheckFinish(int64_t finishMs, int64_t nowMs, int timeLimitSeconds, std::string* reason);
// The schedule as the master draws it from `rows` (the rows under the terms' target key): starting at the
// match's start (`startMs`, give or take the clock skew), every entry the next row that made a target, at
// that row's own delay and with its numbers, and no position or completion time filled in. A row that
// always makes a target is never skipped. The targets a client builds from it are then what those rows make.
bool CheckSchedule(const ShootingMarkSpawnDataset& sent, const std::vector<ShootingMarkSpawnDataset::Database>& rows,
                   int64_t startMs, std::string* reason);

}  // namespace MatchCalls
