/*
 * Reads a mission record from JSON through a table that pairs each plain column's JSON name with
 * its member, so one loop handles them all. Circumstances, a list of lists, does not fit that
 * table and is read separately. Everything goes into a local record that replaces the caller's
 * only after the last check.
 */
#include "core/data/DataMission.h"

#include <array>

#include "core/data/RecordJson.h"

namespace {

struct Field {
    const char* name;
    DataMission::Column DataMission::*member;
};

// The member name doubles as the JSON name, so renaming a member changes which JSON entry is read.
#define DM_FIELD(f) Field{#f, &DataMission::f}

const std::array<Field, 36> kColumns = {
    DM_FIELD(UseEnergy), DM_FIELD(FirstEXP), DM_FIELD(FirstGold), DM_FIELD(GetGold), DM_FIELD(HeadShot),
    DM_FIELD(PremiumGold), DM_FIELD(Ability_MaxTier), DM_FIELD(Ability_WeaponType), DM_FIELD(Ability_Attack),
    DM_FIELD(Ability_Range), DM_FIELD(Ability_Stability), DM_FIELD(Ability_MaxZoom), DM_FIELD(Ability_ClipSize),
    DM_FIELD(Ability_ReloadTime), DM_FIELD(BulletDetectionRate), DM_FIELD(Pierce), DM_FIELD(MissionSkipCoin),
    DM_FIELD(GetEXP), DM_FIELD(Ability_WeaponType2), DM_FIELD(Ability_WeaponType3), DM_FIELD(TimeLimit),
    DM_FIELD(KillTargetCount), DM_FIELD(SpawnKey), DM_FIELD(MapPrefabName), DM_FIELD(EscapeWaitingTime),
    DM_FIELD(UseBattleEnergy), DM_FIELD(GetBattleCoin), DM_FIELD(MaxAbility_Attack), DM_FIELD(MaxAbility_Range),
    DM_FIELD(MaxAbility_Stability), DM_FIELD(MaxAbility_MaxZoom), DM_FIELD(MaxAbility_ClipSize),
    DM_FIELD(MaxAbility_ReloadTime), DM_FIELD(TargetKey_0), DM_FIELD(TargetKey_1), DM_FIELD(TargetKey_2),
};

#undef DM_FIELD

}  // namespace

bool DataMission::Deserialize(std::string_view json, std::optional<DataMission>& dataMission) {
    auto o = recordjson::Parse(json);
    if (!o.is_object()) return false;
    DataMission read;
    for (const auto& f : kColumns) {
        auto it = o.find(f.name);
        // An explicit null is treated like a missing member: the column stays unset and reading
        // goes on.
        if (it == o.end() || it->is_null()) continue;
        auto list = recordjson::TextList(*it);
        if (!list) return false;
        read.*(f.member) = std::move(*list);
    }
    if (auto it = o.find("Circumstances"); it != o.end() && !it->is_null()) {
        auto rows = recordjson::TextRows(*it);
        if (!rows) return false;
        read.Circumstances = std::move(*rows);
    }
    dataMission = std::move(read);
    return true;
}

const std::string* DataMission::At(const Column& column, size_t index) {
    // With three entries, index 2 gives the last and index 3 nullptr. The returned pointer refers
    // into the column and lasts only until that column changes.
    if (!column || index >= column->size()) return nullptr;
    return &(*column)[index];
}
