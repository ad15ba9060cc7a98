/*
 * Turns a peer's JSON calls into typed values and holds them against what this client works out
 * for itself. ReadHit and ReadMiss check shape and number ranges; BoundWeapon then gives the
 * WeaponBound that Range keeps for a seat, by which Check and HitLimit judge that seat's hits.
 * CheckTerms, CheckRules, CheckFinish and CheckSchedule do the same for the room's terms and the
 * master's set-up, while ReadyTally counts seats until the match can start. Refusals pass through
 * Fail, which carries the text back to the caller.
 */
#include "range/MatchCallChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

using nlohmann::json;

namespace MatchCalls {

namespace {

// Returns false so that a caller can refuse in one statement; a null `reason` just loses the text.
bool Fail(std::string* reason, const std::string& why) {
    if (reason) *reason = why;
    return false;
}

// Ten significant digits without trailing zeros: 12.5 prints as "12.5", where std::to_string would
// give "12.500000".
std::string Num(double v) {
    char out[64];
    std::snprintf(out, sizeof out, "%.10g", v);
    return out;
}

// A number text of the tables and records; nullopt when it is none.
std::optional<double> Number(const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // No leading number leaves `end` at the start of the text. The finite test also refuses "nan"
    // and an overflow such as "1e999", which strtod turns into infinity.
    if (text.empty() || end == text.c_str() || !std::isfinite(v)) return std::nullopt;
    return v;
}

enum class Whole { Ok, NotWhole, OutOfRange };
// A JSON number that must be a whole number in [lo, hi]; the mapper's get<int>() would wrap 2^40 to 0.
Whole ReadWhole(const json& v, int64_t lo, int64_t hi, int64_t& out) {
    // The unsigned case comes first because is_number_integer() is true for unsigned values too,
    // and one above the int64 maximum would turn negative in get<int64_t>(). Comparing as uint64_t
    // before the cast needs `hi` to be zero or more, as it is for the callers here.
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) return Whole::OutOfRange;
        out = static_cast<int64_t>(u);
    } else if (v.is_number_integer()) {
        out = v.get<int64_t>();
    } else {
        // A JSON number written with a fraction or exponent is held as a float, so even 3.0 ends
        // here.
        return Whole::NotWhole;
    }
    // `out` may already hold the refused value at this point, so callers may use it only after Ok.
    return out < lo || out > hi ? Whole::OutOfRange : Whole::Ok;
}

// Actor numbers start at 1. The upper limit makes the narrowing to int lossless, and `actor` keeps
// its old value on a refusal.
bool ReadActor(const json& v, int& actor, std::string* reason) {
    int64_t n = 0;
    switch (ReadWhole(v, 1, std::numeric_limits<int32_t>::max(), n)) {
        case Whole::NotWhole: return Fail(reason, "actor " + v.dump() + " is not a whole number");
        case Whole::OutOfRange: return Fail(reason, "actor " + v.dump() + " is out of range");
        case Whole::Ok: break;
    }
    actor = static_cast<int>(n);
    return true;
}

// Must pass before ReadMiss indexes x, y and z, since operator[] on a const JSON object requires
// the key to exist. Further keys in the object are ignored.
bool IsVec(const json& v) {
    if (!v.is_object()) return false;
    for (const char* k : {"x", "y", "z"}) {
        auto it = v.find(k);
        if (it == v.end() || !it->is_number() || !std::isfinite(it->get<double>())) return false;
    }
    return true;
}

// The tolerance is relative to `b`, but never less than 0.0001: around 250 it allows 0.025, around
// 0.5 it allows 0.0001.
bool Near(double a, double b) { return std::fabs(a - b) <= 1e-4 * std::max(1.0, std::fabs(b)); }
// A declared stat above what the table reaches, beyond the decimal text's rounding.
bool Above(double declared, double reach) { return declared > reach + 1e-4 * std::max(1.0, std::fabs(reach)); }

}  // namespace

bool ReadHit(const json& a, Hit& out, std::string* reason) {
    // The size is tested before any element is read. Fractions still pass as numbers here, so that
    // ReadWhole can refuse them with a message naming the argument.
    if (!a.is_array() || a.size() != 5 || !a[0].is_number() || !a[1].is_number() || !a[2].is_number() ||
        !a[3].is_boolean() || !a[4].is_number())
        return Fail(reason, "not [int, int, float, bool, long]");
    // Filled as a local and copied to `out` only at the end, so a refusal halfway leaves the
    // caller's hit untouched.
    Hit hit;
    if (!ReadActor(a[0], hit.actor, reason)) return false;
    int64_t n = 0;
    switch (ReadWhole(a[1], 0, std::numeric_limits<int32_t>::max(), n)) {
        case Whole::NotWhole: return Fail(reason, "target index " + a[1].dump() + " is not a whole number");
        case Whole::OutOfRange: return Fail(reason, "target index " + a[1].dump() + " is out of range");
        case Whole::Ok: break;
    }
    hit.index = static_cast<int>(n);
    const double damage = a[2].get<double>();
    // Tested as a double, before the cast, because converting a value beyond float's range is
    // undefined. A negative damage passes here; Range::Check refuses it.
    if (!std::isfinite(damage) || std::fabs(damage) > std::numeric_limits<float>::max())
        return Fail(reason, "damage " + a[2].dump() + " is outside any float");
    hit.damage = static_cast<float>(damage);
    hit.head = a[3].get<bool>();
    // With the whole int64 range allowed, only an unsigned value above its maximum is out of
    // range. Whether the time is plausible is left to Range::Check, which knows the clock.
    switch (ReadWhole(a[4], std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), hit.time)) {
        case Whole::NotWhole: return Fail(reason, "the shot's time " + a[4].dump() + " is not a whole number");
        case Whole::OutOfRange: return Fail(reason, "the shot's time " + a[4].dump() + " is out of range");
        case Whole::Ok: break;
    }
    out = hit;
    return true;
}

bool ReadMiss(const json& a, Miss& out, std::string* reason) {
    if (!a.is_array() || a.size() != 2 || !a[0].is_number() || !IsVec(a[1])) return Fail(reason, "not [int, vector]");
    Miss miss;
    if (!ReadActor(a[0], miss.actor, reason)) return false;
    miss.dir = {a[1]["x"].get<float>(), a[1]["y"].get<float>(), a[1]["z"].get<float>()};
    out = miss;
    return true;
}

std::optional<WeaponBound> BoundWeapon(const DataWeapon& declared, std::optional<float> attackCap,
                                       const WeaponTable& table, std::string* reason) {
    // Lets each refusal below name the weapon and return an empty optional in one step.
    auto refuse = [&](const std::string& why) -> std::optional<WeaponBound> {
        Fail(reason, "weapon \"" + declared.id + "\" " + why);
        return std::nullopt;
    };
    if (declared.id.empty()) return refuse("is no weapon of the table");
    std::optional<DataWeapon> row;
    WeaponBound bound;
    // The rows are looked up by key but the record carries only an id, so the keys are tried in
    // turn. The key that matches is kept because the parts table is named after it.
    for (const std::string& key : table.keys) {
        row = table.weapon ? table.weapon(key) : std::nullopt;
        if (row && row->id == declared.id) {
            bound.key = key;
            break;
        }
        // Clears a row of another id; otherwise the last one tried would pass for a match after
        // the loop.
        row.reset();
    }
    if (!row) return refuse("is no weapon of the table");
    const auto base = Number(row->normal_attack);
    if (!base) return refuse("has no attack in the table");
    // Every part type at the level that adds the most attack (an increment may be negative).
    double reach = *base;
    // A weapon without a parts table keeps its base attack as its reach.
    const std::optional<DataParts> parts = table.parts ? table.parts(bound.key + "_Parts") : std::nullopt;
    for (int t = 1; parts && t <= 7; ++t) {
        const auto* rows = parts->List(static_cast<GameDefine::PartsType>(t));
        double sum = 0, best = 0;
        for (size_t level = 0; rows && level < rows->size(); ++level) {
            // Each level's attack is an increment on the level before, so the running sum is the
            // bonus at that level. Increments of 5, -2 and 4 give 5, 3 and 7, and the best is 7.
            // Text that is no number adds 0.
            sum += Number((*rows)[level].attack).value_or(0);
            // The first level seeds the best instead of 0, so a part type whose sums all stay
            // negative lowers the reach: -3 then 1 gives -3 and -2, and adds -2.
            best = level == 0 ? sum : std::max(best, sum);
        }
        reach += best;
    }
    // The cap can only lower the reach, never raise it.
    const double normal = attackCap ? std::min(reach, static_cast<double>(*attackCap)) : reach;
    const double rowMax = Number(row->max_attack).value_or(0);
    const auto attack = Number(declared.normal_attack);
    if (!attack || *attack < 0) return refuse("declares no attack");
    if (Above(*attack, normal)) return refuse("declares an attack of " + Num(*attack) + "; it reaches " + Num(normal));
    // A declared max attack that is no number counts as 0 and so passes, as does a missing one in
    // the row, which then allows only 0.
    if (Above(Number(declared.max_attack).value_or(0), rowMax))
        return refuse("declares a max attack of " + declared.max_attack + "; the table has " + Num(rowMax));
    // The larger of the two covers both ways a seat may fire. With a reach of 120, a cap of 100
    // and a row maximum of 110, the bound is 110.
    bound.attack = static_cast<float>(std::max(normal, rowMax));
    // Clamped while still a double, so the cast to int cannot overflow. A quantity that is no
    // number counts as one pellet, and at least one keeps HitLimit above zero for a seated player.
    bound.pellets = static_cast<int>(std::clamp(Number(row->one_shotQuantity).value_or(1), 1.0, 64.0));
    return bound;
}

bool Range::Check(const Hit& hit, int64_t nowMs, std::string* reason) const {
    auto seat = seats.find(hit.actor);
    if (seat == seats.end()) return Fail(reason, "actor " + std::to_string(hit.actor) + " has no seat");
    // The sign is tested first, as a negative index would become a huge size_t.
    if (hit.index < 0 || static_cast<size_t>(hit.index) >= targets.size())
        return Fail(reason, "target " + std::to_string(hit.index) + " is not in the list");
    // Together with the next test this leaves a window around the local clock: at 10000 ms, shot
    // times from 8000 to 12000 pass, both ends included.
    if (hit.time > nowMs + kClockSkewMs)
        return Fail(reason, "the shot's time " + std::to_string(hit.time) + " is ahead of this client's " +
                                std::to_string(nowMs));
    if (hit.time < nowMs - kLateMs)
        return Fail(reason, "the shot's time " + std::to_string(hit.time) + " is more than " + std::to_string(kLateMs) +
                                " ms before this client's " + std::to_string(nowMs) + " when it came");
    const Target& t = targets[static_cast<size_t>(hit.index)];
    // The end is exclusive: a target with appear 5000 and gone 8000 can be hit at 5000 and at
    // 7999, but not at 8000.
    if (hit.time < t.appear || hit.time >= t.gone)
        return Fail(reason, "target " + std::to_string(hit.index) + " is not on the range at " +
                                std::to_string(hit.time) + " (up from " + std::to_string(t.appear) + " to " +
                                std::to_string(t.gone) + ")");
    // A head factor below 1 does not shrink the limit. An attack of 100 with a factor of 2.5
    // allows 250 for a head shot and 100 for a body shot.
    const double most = static_cast<double>(seat->second.attack) * (hit.head ? std::max(1.0f, headFactor) : 1.0f);
    if (hit.damage < 0 || Above(hit.damage, most))
        return Fail(reason, "damage " + Num(hit.damage) + " is outside 0 to " + Num(most));
    return true;
}

size_t Range::HitLimit(int actor) const {
    auto seat = seats.find(actor);
    // An actor without a seat may make no hits. Thirty targets and eight pellets give a limit of
    // 240.
    return seat == seats.end() ? 0 : targets.size() * static_cast<size_t>(seat->second.pellets);
}

std::vector<std::string> BandAIKeys(const std::string& bandTableJson) {
    std::vector<std::string> keys;
    // Parsing with exceptions off gives a discarded value for broken text; that is no array, so
    // the result is an empty list.
    const json bands = json::parse(bandTableJson, nullptr, false);
    if (!bands.is_array()) return keys;
    for (const auto& band : bands) {
        if (!band.is_object()) continue;
        for (const char* k : {"AI_0", "AI_1", "AI_2", "AI_3", "AI_4"}) {
            auto it = band.find(k);
            // Missing, non-string and empty slots are skipped. A key shared by several bands is
            // listed again, which does no harm to the membership test in CheckTerms.
            if (it != band.end() && it->is_string() && !it->get<std::string>().empty())
                keys.push_back(it->get<std::string>());
        }
    }
    return keys;
}

bool CheckTerms(const UI_GlobalRanking::IngameMissionData& d, const UI_GlobalRanking::MissionData& own,
                const std::vector<std::string>& aiKeys, std::string* reason) {
    auto differ = [&](const char* what, const std::string& theirs, const std::string& ours) {
        return Fail(reason, std::string("the room's ") + what + " is " + theirs + "; this client's table says " + ours);
    };
    const std::pair<const char*, std::pair<int, int>> ints[] = {
        {"GetBattleCoin", {d.GetBattleCoin, own.GetBattleCoin}},
        {"UseBattleEnergy", {d.UseBattleEnergy, own.UseBattleEnergy}},
        {"MaxAbility_MaxZoom", {d.MaxAbility_MaxZoom, own.MaxAbility_MaxZoom}},
        {"MaxAbility_ClipSize", {d.MaxAbility_ClipSize, own.MaxAbility_ClipSize}},
        {"TimeLimit", {d.TimeLimit, own.TimeLimit}},
    };
    // Whole numbers must match exactly; the first difference ends the check and is the one
    // reported.
    for (const auto& [what, v] : ints)
        if (v.first != v.second) return differ(what, std::to_string(v.first), std::to_string(v.second));
    const std::pair<const char*, std::pair<float, float>> floats[] = {
        {"MaxAbility_Attack", {d.MaxAbility_Attack, own.MaxAbility_Attack}},
        {"MaxAbility_Range", {d.MaxAbility_Range, own.MaxAbility_Range}},
        {"MaxAbility_Stability", {d.MaxAbility_Stability, own.MaxAbility_Stability}},
        {"MaxAbility_ReloadTime", {d.MaxAbility_ReloadTime, own.MaxAbility_ReloadTime}},
    };
    for (const auto& [what, v] : floats)
        if (!std::isfinite(v.first) || !Near(v.first, v.second)) return differ(what, Num(v.first), Num(v.second));
    if (d.WeaponType != own.Ability_WeaponType) return differ("WeaponType", d.WeaponType, own.Ability_WeaponType);
    const std::string* keys[] = {&own.TargetKey_0, &own.TargetKey_1, &own.TargetKey_2};
    // An empty key is refused before the comparison, since it would otherwise equal an unused slot
    // of the row.
    if (d.TargetKey.empty() || std::none_of(std::begin(keys), std::end(keys), [&](const std::string* k) { return *k == d.TargetKey; }))
        return differ("TargetKey", "\"" + d.TargetKey + "\"", "one of its three target keys");
    // Terms without an opponent key pass; one that is present must be in `aiKeys`, so an empty
    // list refuses every key.
    if (d.AIKey && std::find(aiKeys.begin(), aiKeys.end(), *d.AIKey) == aiKeys.end())
        return differ("AIKey", "\"" + *d.AIKey + "\"", "one of its bands' opponents");
    return true;
}

bool ReadyTally::Announce(int actor, int64_t seats, bool master, std::string* reason) {
    // The actor is recorded before the count is judged, so a refused announcement also uses up
    // this player's only one.
    if (!announced_.insert(actor).second) return Fail(reason, "a repeat of the ready this player announced; it counts once");
    const int most = master ? seats_ : 1;
    // `seats` is held to `most` before it is added, so a huge value cannot overflow the sum. With
    // two seats and one already counted, a master announcing 2 is refused, since 3 would pass the
    // total.
    if (seats < 1 || seats > most || count_ + seats > seats_)
        return Fail(reason, "a ready for " + std::to_string(seats) + " seats; this player has " + std::to_string(most));
    counted_.insert(actor);
    count_ += static_cast<int>(seats);
    return true;
}

void ReadyTally::CountForComputer(int actor) {
    // The full-tally test runs first, so a late call does not mark the actor as counted. The
    // insert then stops an actor from being counted twice.
    if (count_ >= seats_ || !counted_.insert(actor).second) return;
    // Marks the player as having announced, so its own ready, should it still arrive, is refused
    // as a repeat and not added a second time.
    announced_.insert(actor);
    ++count_;
}

bool CheckRules(const ShootingRangeModeData& theirs, const ShootingRangeModeData& own, std::string* reason) {
    // Field by field through the wire form, so a number added to the rules is checked without a line here.
    const json t = json::parse(engine::json::Write(theirs)), o = json::parse(engine::json::Write(own));
    // Values are compared exactly, without the tolerance CheckTerms gives its floats; both sides
    // go through the same writer, so equal rules yield equal JSON.
    for (const auto& [key, value] : o.items())
        if (!t.contains(key) || t[key] != value)
            return Fail(reason, "the set-up's ModeData." + key + " is " + (t.contains(key) ? t[key].dump() : "missing") +
                                    "; this client's table says " + value.dump());
    return true;
}

bool CheckFinish(int64_t finishMs, int64_t nowMs, int timeLimitSeconds, std::string* reason) {
    // Widened before the multiplication, so a long limit cannot overflow int. At 100000 ms with a
    // 60 s limit, finishes from 98000 to 162000 pass.
    const int64_t latest = nowMs + static_cast<int64_t>(timeLimitSeconds) * 1000 + Range::kClockSkewMs;
    if (finishMs < nowMs - Range::kClockSkewMs || finishMs > latest)
        return Fail(reason, "the set-up's GameFinishTimestamp " + std::to_string(finishMs) + " is not within the " +
                                std::to_string(timeLimitSeconds) + " s of the terms from this client's " + std::to_string(nowMs));
    return true;
}

bool CheckSchedule(const ShootingMarkSpawnDataset& sent, const std::vector<ShootingMarkSpawnDataset::Database>& rows,
                   int64_t startMs, std::string* reason) {
    using Data = ShootingMarkSpawnDataset::Data;
    if (sent.baseTimestamp < startMs - Range::kClockSkewMs || sent.baseTimestamp > startMs + Range::kClockSkewMs)
        return Fail(reason, "the set-up's SpawnDataset starts at " + std::to_string(sent.baseTimestamp) +
                                ", not at the match's start " + std::to_string(startMs) + " by its GameFinishTimestamp");
    // What the master's draw makes of a row at `clock` (its prefab is one of the row's three).
    auto made = [](const ShootingMarkSpawnDataset::Database& row, int delay, int64_t clock, const Data& entry) {
        // Rebuilds the entry from this client's row, taking only the prefab from the sender, and
        // compares the whole, so any altered number shows up as a difference.
        const Data d = ShootingMarkSpawnDataset::EntryOf(row, delay, clock, entry.TargetPrefab);
        const bool prefab = entry.TargetPrefab == row.TargetPrefab0 || entry.TargetPrefab == row.TargetPrefab1 ||
                            entry.TargetPrefab == row.TargetPrefab2;
        // A row with no chance to appear cannot account for an entry, even when its numbers agree.
        return prefab && row.AppearPercent > 0 && d == entry;
    };
    // Row position and clock carry over from one entry to the next, so each row is used at most
    // once and in table order.
    size_t next = 0;
    int64_t clock = sent.baseTimestamp;
    for (size_t i = 0; i < sent.spawnDataset.size(); ++i) {
        const Data& entry = sent.spawnDataset[i];
        bool found = false;
        while (!found && next < rows.size()) {
            const ShootingMarkSpawnDataset::Database& row = rows[next++];
            const int delay = static_cast<int>(row.AppearDelayTime * 1000.0f);
            // Skipped rows move the clock too. If a row with a 500 ms delay made nothing and the
            // next has 700 ms, that next row's target must stand at the base time plus 1200.
            clock += delay;
            found = made(row, delay, clock, entry);
            // Only a row that can fail its draw may be passed over; one that always makes a target
            // must be this entry, so the search stops and the entry is refused.
            if (!found && row.AppearPercent >= 1) break;  // this row makes a target on every draw
        }
        if (!found)
            return Fail(reason, "the set-up's SpawnDataset entry " + std::to_string(i) + " (" + entry.TargetPrefab + ", " +
                                    std::to_string(entry.AppearDelayTime) + " ms after the one before, at " +
                                    std::to_string(entry.AppearTimestamp) + ") is none of this client's rows in their order");
    }
    return true;
}

}  // namespace MatchCalls
