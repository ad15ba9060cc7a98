// What a match peer sends a client, against a built match: a relayed call [name, arguments] ("hsm" hits,
// "sho" misses), a seat ("pd") and the room's terms ("d"). Whatever is accepted stays inside what the
// match and this client's own table allow.
#include <cmath>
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

// Two seats and the targets of a shipped-like schedule, extended and timed as a client builds them.
const MatchCalls::Range& Built() {
    static const MatchCalls::Range range = [] {
        MatchCalls::Range r;
        ShootingMarkSpawnDataset schedule;
        engine::Random random;
        random.Seed(5);
        const std::string rows =
            R"([{"AppearDelayTime": 1.5, "AppearPercent": 1, "TargetHpMax": 100, "AppearDistance": 30,
                 "AppearDirection": 1, "AppearMoveSpeed": 2, "WaitingTime": 3, "EscapeDirection": 1, "EscapeMoveSpeed": 2},
                {"AppearDelayTime": 1.0, "AppearPercent": 1, "TargetHpMax": 100, "AppearDistance": 32,
                 "AppearDirection": 3, "AppearMoveSpeed": 2, "WaitingTime": 3, "EscapeDirection": 3, "EscapeMoveSpeed": 2}])";
        FUZZ_CHECK(ShootingMarkSpawnDataset::InitializeFromJson(rows, kBase, random, schedule));
        schedule.ExtendToMatchEnd(60);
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
        FUZZ_CHECK(hit.time <= kNow + MatchCalls::Range::kClockSkewMs);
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const json value = json::parse(AsText(data, size), nullptr, false);
    if (value.is_discarded()) return 0;
    CheckCall(value);
    CheckSeat(value);
    CheckTerms(value);
    return 0;
}
