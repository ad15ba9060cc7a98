// What a match peer sends a client, against a built match: a relayed call [name, arguments] ("hsm" hits,
// "sho" misses), a seat ("pd"), the room's terms ("d"), the master's set-up ("gi") and a run of ready
// announcements ({"r": [[actor, seats], ...]}, actor 1 the master). Whatever is accepted stays inside what the
// match and this client's own table allow.
#include <cmath>
#include <set>
#include <string>

#include "range/MatchCallChecks.h"
#include "range/ShootingMarkSpawnDataset.h"
#include "range/ShootingRangeModeManager.h"
#include "tests/fuzz/FuzzSupport.h"

using nlohmann::json;

namespace {

constexpr int64_t kBase = 1000000;       // the schedule's server-clock start
constexpr int64_t kNow = kBase + 10000;  // the receiving client's clock

// One weapon row of the shipped table and a part table that adds 5 attack a level.
constexpr const char* kRow =
    R"(["1001", "1", "0", "1", "0", "0", "0", "0", "0", "1", "0", "2", "20", "SniperRifle_T0-1", "SniperRifle_T0-1_UI",
        "SniperRifle_T0-1_2D", "100", "300", "0.6", "4", "5", "2.5", "139", "372", "0.9", "6", "6", "2.35", "1.2", "0",
        "1", "0.3", "0.8", "0.5", "15", "5", "Icon_SniperRifle_T0-1", "1"])";
constexpr const char* kParts =
    R"({"Muzzle": [["0", "Muzzle", "K", "1001", "0", "0", "0", "0", "0", "0", "1", "300", "120", "3", "2", "6", "M0", "U0"],
                   ["1", "Muzzle", "K", "1001", "5", "0", "0", "0", "0", "0", "1", "600", "240", "6", "2", "12", "M1", "U1"]]})";
constexpr float kCap = 200;
constexpr float kReach = 105;  // the row's 100 and the muzzle's 5
constexpr float kRowMax = 139;

const MatchCalls::WeaponTable& Table() {
    static const MatchCalls::WeaponTable table = [] {
        MatchCalls::WeaponTable t;
        t.keys = {"Key_SniperRifle_T0-1"};
        t.weapon = [](const std::string& key) -> std::optional<DataWeapon> {
            std::optional<DataWeapon> w;
            if (key == "Key_SniperRifle_T0-1") DataWeapon::Deserialize(kRow, w);
            return w;
        };
        t.parts = [](const std::string& key) -> std::optional<DataParts> {
            DataParts p;
            if (key != "Key_SniperRifle_T0-1_Parts" || !DataParts::Deserialize(kParts, p)) return std::nullopt;
            return p;
        };
        return t;
    }();
    return table;
}

// The target rows of the match's key: a shipped-like pair, each making a target on every draw.
constexpr const char* kRows =
    R"([{"AppearDelayTime": 1.5, "AppearPercent": 1, "TargetHpMax": 100, "AppearDistance": 30,
         "AppearDirection": 1, "AppearMoveSpeed": 2, "WaitingTime": 3, "EscapeDirection": 1, "EscapeMoveSpeed": 2},
        {"AppearDelayTime": 1.0, "AppearPercent": 1, "TargetHpMax": 100, "AppearDistance": 32,
         "AppearDirection": 3, "AppearMoveSpeed": 2, "WaitingTime": 3, "EscapeDirection": 3, "EscapeMoveSpeed": 2}])";
constexpr int kTimeLimit = 60;

// Two seats and the targets of a shipped-like schedule, extended and timed as a client builds them.
const MatchCalls::Range& Built() {
    static const MatchCalls::Range range = [] {
        MatchCalls::Range r;
        ShootingMarkSpawnDataset schedule;
        engine::Random random;
        random.Seed(5);
        const std::string rows = kRows;
        FUZZ_CHECK(ShootingMarkSpawnDataset::InitializeFromJson(rows, kBase, random, schedule));
        schedule.ExtendToMatchEnd(kTimeLimit);
        for (auto& d : schedule.spawnDataset) {
            d.AppearDestPosZ = 4;
            d.EscapeDestPosZ = 8;
            d.SetCompletionTimes(0);
            r.targets.push_back({d.AppearTimestamp, d.EscapeCompleteTimestamp});
        }
        r.seats[1] = {"Key_SniperRifle_T0-1", kReach, 1};
        r.seats[2] = {"Key_SniperRifle_T0-1", kRowMax, 1};
        r.headFactor = 2;
        return r;
    }();
    return range;
}

void CheckCall(const json& call) {
    if (!call.is_array() || call.size() != 2 || !call[0].is_string()) return;
    const std::string name = call[0].get<std::string>();
    const MatchCalls::Range& range = Built();
    std::string reason;
    if (name == "hsm") {
        MatchCalls::Hit hit;
        if (!MatchCalls::ReadHit(call[1], hit, &reason)) {
            FUZZ_CHECK(!reason.empty());
            return;
        }
        FUZZ_CHECK(hit.actor >= 1 && hit.index >= 0 && std::isfinite(hit.damage));
        if (!range.Check(hit, kNow, &reason)) {
            FUZZ_CHECK(!reason.empty());
            return;
        }
        // An accepted hit names a seat and a target on the range at the shot's time, with a damage its weapon can do.
        const auto& seat = range.seats.at(hit.actor);
        const auto& target = range.targets.at(static_cast<size_t>(hit.index));
        FUZZ_CHECK(hit.time >= target.appear && hit.time < target.gone);
        FUZZ_CHECK(hit.time <= kNow + MatchCalls::Range::kClockSkewMs && hit.time >= kNow - MatchCalls::Range::kLateMs);
        FUZZ_CHECK(hit.damage >= 0 && hit.damage <= seat.attack * (hit.head ? range.headFactor : 1.0f) * 1.001f);
        FUZZ_CHECK(range.HitLimit(hit.actor) == range.targets.size());
    } else if (name == "sho") {
        MatchCalls::Miss miss;
        if (!MatchCalls::ReadMiss(call[1], miss, &reason)) {
            FUZZ_CHECK(!reason.empty());
            return;
        }
        FUZZ_CHECK(miss.actor >= 1 && std::isfinite(miss.dir.x) && std::isfinite(miss.dir.y) && std::isfinite(miss.dir.z));
    }
}

void CheckSeat(const json& value) {
    ShootingRangeModeManager::PlayerData seat;
    if (!engine::json::FromJson(value, seat, nullptr) || !seat.Weapon) return;
    for (const std::optional<float> cap : {std::optional<float>(kCap), std::optional<float>()}) {
        std::string reason;
        const auto bound = MatchCalls::BoundWeapon(*seat.Weapon, cap, Table(), &reason);
        if (!bound) {
            FUZZ_CHECK(!reason.empty());
            continue;
        }
        // Whatever a seat declares, its bound is what this client's table gives.
        FUZZ_CHECK(bound->key == "Key_SniperRifle_T0-1" && bound->pellets == 1);
        FUZZ_CHECK(bound->attack == kRowMax);
    }
}

void CheckTerms(const json& value) {
    UI_GlobalRanking::IngameMissionData terms;
    if (!engine::json::FromJson(value, terms, nullptr)) return;
    UI_GlobalRanking::MissionData own;
    own.GetBattleCoin = 30;
    own.UseBattleEnergy = 1;
    own.Ability_WeaponType = "1";
    own.MaxAbility_Attack = kCap;
    own.MaxAbility_Range = 400;
    own.MaxAbility_Stability = 0.8f;
    own.MaxAbility_MaxZoom = 6;
    own.MaxAbility_ClipSize = 8;
    own.MaxAbility_ReloadTime = 2;
    own.TargetKey_0 = "Target_Range_0";
    own.TargetKey_1 = "Target_Range_1";
    own.TargetKey_2 = "Target_Range_2";
    own.TimeLimit = 90;
    std::string reason;
    if (!MatchCalls::CheckTerms(terms, own, {"AI_C0_B0_0"}, &reason)) {
        FUZZ_CHECK(!reason.empty());
        return;
    }
    // Accepted terms cost, pay and last exactly what this client's row says.
    FUZZ_CHECK(terms.UseBattleEnergy == 1 && terms.GetBattleCoin == 30 && terms.TimeLimit == 90);
    FUZZ_CHECK(std::fabs(terms.MaxAbility_Attack - kCap) < 0.1f);
    FUZZ_CHECK(!terms.AIKey || *terms.AIKey == "AI_C0_B0_0");
}

void CheckSetUp(const json& value) {
    ShootingRangeModeManager::GameInitialData setup;
    if (!engine::json::FromJson(value, setup, nullptr)) return;
    std::vector<ShootingMarkSpawnDataset::Database> rows;
    FUZZ_CHECK(engine::json::Read(kRows, rows));
    const ShootingRangeModeData own;  // the shipped rules are the defaults
    std::string reason;
    const int64_t start = setup.GameFinishTimestamp - int64_t(kTimeLimit) * 1000;
    if (!MatchCalls::CheckRules(setup.ModeData, own, &reason) ||
        !MatchCalls::CheckSchedule(setup.SpawnDataset, rows, start, &reason) ||
        !MatchCalls::CheckFinish(setup.GameFinishTimestamp, kNow, kTimeLimit, &reason)) {
        FUZZ_CHECK(!reason.empty());
        return;
    }
    // An accepted set-up scores by this client's rules, ends within the terms' time, and builds no more targets
    // than the rows make in it.
    FUZZ_CHECK(engine::json::Write(setup.ModeData) == engine::json::Write(own));
    FUZZ_CHECK(setup.GameFinishTimestamp >= kNow - MatchCalls::Range::kClockSkewMs &&
               setup.GameFinishTimestamp <= kNow + kTimeLimit * 1000 + MatchCalls::Range::kClockSkewMs);
    FUZZ_CHECK(setup.SpawnDataset.spawnDataset.size() <= rows.size());
    ShootingMarkSpawnDataset built = setup.SpawnDataset;
    built.ExtendToMatchEnd(kTimeLimit);
    // The shortest row delay is 1 s; the schedule runs to its last entry's time + the match + 5 s.
    FUZZ_CHECK(built.spawnDataset.size() <= rows.size() + kTimeLimit + 5 + 2 + 2);
}

void CheckReadies(const json& value) {
    if (!value.is_object() || !value.contains("r") || !value["r"].is_array()) return;
    MatchCalls::ReadyTally tally(2);
    std::set<int> counted;
    for (const json& a : value["r"]) {
        if (!a.is_array() || a.size() != 2 || !a[0].is_number_integer() || !a[1].is_number_integer()) continue;
        const int actor = a[0].get<int>();
        std::string reason;
        const int before = tally.Count();
        if (!tally.Announce(actor, a[1].get<int64_t>(), actor == 1, &reason)) {
            FUZZ_CHECK(!reason.empty() && tally.Count() == before);
            continue;
        }
        // Each player counts once, a joiner for its own seat only, and never past the seats.
        FUZZ_CHECK(counted.insert(actor).second);
        FUZZ_CHECK(actor == 1 || tally.Count() == before + 1);
        FUZZ_CHECK(tally.Count() <= 2 && tally.Complete() == (tally.Count() == 2));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const json value = json::parse(AsText(data, size), nullptr, false);
    if (value.is_discarded()) return 0;
    CheckCall(value);
    CheckSeat(value);
    CheckTerms(value);
    CheckSetUp(value);
    CheckReadies(value);
    return 0;
}
