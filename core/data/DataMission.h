#pragma once
// The missions of one chapter and mission type: one text per stage (per level of a repeatable mode) in
// every field. A member absent from the JSON stays absent.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DataMission {
public:
    using Column = std::optional<std::vector<std::string>>;

    Column UseEnergy;
    Column FirstEXP;
    Column FirstGold;
    Column GetGold;
    Column HeadShot;
    Column PremiumGold;
    Column Ability_MaxTier;
    Column Ability_WeaponType;
    Column Ability_Attack;
    Column Ability_Range;
    Column Ability_Stability;
    Column Ability_MaxZoom;
    Column Ability_ClipSize;
    Column Ability_ReloadTime;
    Column BulletDetectionRate;
    std::optional<std::vector<std::vector<std::string>>> Circumstances;
    Column Pierce;
    Column MissionSkipCoin;
    Column GetEXP;
    Column Ability_WeaponType2;
    Column Ability_WeaponType3;
    Column TimeLimit;
    Column KillTargetCount;
    Column SpawnKey;
    Column MapPrefabName;
    Column EscapeWaitingTime;
    Column UseBattleEnergy;
    Column GetBattleCoin;
    Column MaxAbility_Attack;
    Column MaxAbility_Range;
    Column MaxAbility_Stability;
    Column MaxAbility_MaxZoom;
    Column MaxAbility_ClipSize;
    Column MaxAbility_ReloadTime;
    Column TargetKey_0;
    Column TargetKey_1;
    Column TargetKey_2;

    // Replaces `dataMission` with the record read from the JSON object; false (unchanged) when the text is
    // not an object or a member has the wrong shape.
    static bool Deserialize(std::string_view json, std::optional<DataMission>& dataMission);

    // Entry `index` of a column, or nullptr when the column is absent or too short.
    static const std::string* At(const Column& column, size_t index);
};
