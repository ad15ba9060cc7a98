/*
 * Turns the game's enumeration values into text. Each ToString overload hands Lookup a list of
 * value and name pairs built with GD_NAME, and Lookup returns the matching name or else the
 * decimal number. The lists are kept by hand beside the enumerations in the header: a member added
 * there but not here still compiles, and its text is then its number.
 */
#include "core/GameDefine.h"

#include <initializer_list>
#include <utility>

namespace GameDefine {
namespace {

// Scans the pairs in order, so the first match wins. Lists are short and rebuilt per call, and no
// state is kept between calls.
template <typename E>
std::string Lookup(E v, std::initializer_list<std::pair<E, const char*>> names) {
    for (const auto& [value, name] : names)
        if (value == v) return name;
    // An enum class over int can hold any int, for example one cast from stored data, so a value
    // without a name is possible: MissionType 6 gives "6".
    return std::to_string(static_cast<int>(v));
}

}  // namespace

// Relies on a local alias E at the place of use. The text is the member's spelling in the source,
// so renaming a member changes what ToString returns.
#define GD_NAME(E, m) std::pair<E, const char*>{E::m, #m}

// The numbers have gaps: -1 gives "None" and 99 gives "StarterPack", but 50 gives "50".
std::string ToString(MissionType v) {
    using E = MissionType;
    return Lookup(v, {GD_NAME(E, None), GD_NAME(E, Normal), GD_NAME(E, Special), GD_NAME(E, PrisonEscape),
                      GD_NAME(E, Wanted), GD_NAME(E, MultiKill), GD_NAME(E, ShootingRange), GD_NAME(E, StarterPack)});
}
std::string ToString(GamePlayState v) {
    using E = GamePlayState;
    return Lookup(v, {GD_NAME(E, None), GD_NAME(E, Ready), GD_NAME(E, Play), GD_NAME(E, Fail), GD_NAME(E, Success)});
}
std::string ToString(GunType v) {
    using E = GunType;
    // "Special" is also a MissionType name, with number 1 there and 5 here, so the text alone does
    // not tell which enumeration it came from.
    return Lookup(v, {GD_NAME(E, None), GD_NAME(E, SniperRifle), GD_NAME(E, AssaultRifle), GD_NAME(E, ShotGun),
                      GD_NAME(E, Pistol), GD_NAME(E, Special)});
}
std::string ToString(PartsType v) {
    using E = PartsType;
    return Lookup(v, {GD_NAME(E, None), GD_NAME(E, Silencer), GD_NAME(E, Muzzle), GD_NAME(E, Ammo), GD_NAME(E, Body),
                      GD_NAME(E, Grip), GD_NAME(E, Scope), GD_NAME(E, Magazine)});
}
std::string ToString(CostumType v) {
    using E = CostumType;
    // There is no None here: a zero value reads as "Skin".
    return Lookup(v, {GD_NAME(E, Skin), GD_NAME(E, Top), GD_NAME(E, Pants), GD_NAME(E, Shoes), GD_NAME(E, Hat),
                      GD_NAME(E, Glasses), GD_NAME(E, Vest), GD_NAME(E, Gloves), GD_NAME(E, Belt)});
}
std::string ToString(ActorID v) {
    using E = ActorID;
    // Zero is a real member here too, so a value-initialised ActorID reads as "Target".
    return Lookup(v, {GD_NAME(E, Target), GD_NAME(E, Citizen), GD_NAME(E, BriefcaseMan), GD_NAME(E, Police),
                      GD_NAME(E, MapObject)});
}
std::string ToString(ActorActionType v) {
    using E = ActorActionType;
    // Underscores are kept: 2 gives "Patrol_Idle", not a spaced or shortened form.
    return Lookup(v, {GD_NAME(E, None), GD_NAME(E, Idle), GD_NAME(E, Patrol_Idle), GD_NAME(E, Patrol_Walk),
                      GD_NAME(E, Patrol_Run), GD_NAME(E, RunAway), GD_NAME(E, Dead)});
}
std::string ToString(HitObject v) {
    using E = HitObject;
    return Lookup(v, {GD_NAME(E, Person), GD_NAME(E, Object)});
}
std::string ToString(KillType v) {
    using E = KillType;
    return Lookup(v, {GD_NAME(E, Total), GD_NAME(E, HeadShot), GD_NAME(E, DoubleKill), GD_NAME(E, TripleKill)});
}
std::string ToString(AccuracyType v) {
    using E = AccuracyType;
    return Lookup(v, {GD_NAME(E, Miss), GD_NAME(E, Hit)});
}
std::string ToString(BuyType v) {
    using E = BuyType;
    return Lookup(v, {GD_NAME(E, None), GD_NAME(E, Coin), GD_NAME(E, Diamond), GD_NAME(E, BattleCoin)});
}
std::string ToString(BonusADsType v) {
    using E = BonusADsType;
    // Shares "Coin" and "Diamond" with BuyType, but the numbers differ: Diamond is 3 here and 2
    // there. Convert between the two by member, not by number.
    return Lookup(v, {GD_NAME(E, None), GD_NAME(E, Coin), GD_NAME(E, DoubleCoin), GD_NAME(E, Diamond),
                      GD_NAME(E, Energy), GD_NAME(E, BattleEnergy)});
}
std::string ToString(UserMode v) {
    using E = UserMode;
    return Lookup(v, {GD_NAME(E, Normal), GD_NAME(E, PvP)});
}
std::string ToString(WaveState v) {
    using E = WaveState;
    return Lookup(v, {GD_NAME(E, Waiting), GD_NAME(E, InProgress), GD_NAME(E, Finished)});
}
std::string ToString(DataModeProgressIndexType v) {
    using E = DataModeProgressIndexType;
    return Lookup(v, {GD_NAME(E, MissionInfoIndex), GD_NAME(E, MissionDataIndex), GD_NAME(E, SpawnDataIndex),
                      GD_NAME(E, PlayerPositionIndex), GD_NAME(E, TargetPositionIndex)});
}
std::string ToString(NeedAbilityType v) {
    using E = NeedAbilityType;
    // Names come in pairs: requirement kind 3 gives 6, "Ability_Range_Yes", when met and 7,
    // "Ability_Range_No", when failed. A new kind needs both entries.
    return Lookup(v, {GD_NAME(E, Ability_MaxTier_Yes), GD_NAME(E, Ability_MaxTier_No),
                      GD_NAME(E, Ability_WeaponType_Yes), GD_NAME(E, Ability_WeaponType_No),
                      GD_NAME(E, Ability_Attack_Yes), GD_NAME(E, Ability_Attack_No),
                      GD_NAME(E, Ability_Range_Yes), GD_NAME(E, Ability_Range_No),
                      GD_NAME(E, Ability_Stability_Yes), GD_NAME(E, Ability_Stability_No),
                      GD_NAME(E, Ability_MaxZoom_Yes), GD_NAME(E, Ability_MaxZoom_No),
                      GD_NAME(E, Ability_ClipSize_Yes), GD_NAME(E, Ability_ClipSize_No),
                      GD_NAME(E, Ability_ReloadTime_Yes), GD_NAME(E, Ability_ReloadTime_No)});
}
std::string ToString(ActorActionType_AfterDead v) {
    using E = ActorActionType_AfterDead;
    return Lookup(v, {GD_NAME(E, None), GD_NAME(E, Freeze), GD_NAME(E, Fallen)});
}
std::string ToString(ETCObjectType v) {
    using E = ETCObjectType;
    return Lookup(v, {GD_NAME(E, Drone), GD_NAME(E, Drum), GD_NAME(E, HangGlider)});
}
std::string ToString(HowToBuyType v) {
    using E = HowToBuyType;
    // The numeric suffix belongs to the name and is not the value: NormalBuy_1 is 2.
    return Lookup(v, {GD_NAME(E, Premium_1), GD_NAME(E, Premium_2), GD_NAME(E, NormalBuy_1), GD_NAME(E, NormalBuy_2)});
}
std::string ToString(PlayerMoveType v) {
    using E = PlayerMoveType;
    return Lookup(v, {GD_NAME(E, None), GD_NAME(E, Move), GD_NAME(E, AlwaysMove)});
}
std::string ToString(WaveStartCondition v) {
    using E = WaveStartCondition;
    return Lookup(v, {GD_NAME(E, None), GD_NAME(E, AfterPrevious), GD_NAME(E, AfterPreviousOneDead), GD_NAME(E, Move),
                      GD_NAME(E, OnStart)});
}
std::string ToString(WaveFinishCondition v) {
    using E = WaveFinishCondition;
    // With a single member, any value but 0 comes out as a number.
    return Lookup(v, {GD_NAME(E, Eliminate)});
}
std::string ToString(WaveType v) {
    using E = WaveType;
    // PrisonEscape and MultiKill are 1 and 2 here but 2 and 4 in MissionType, so the names agree
    // while the numbers do not.
    return Lookup(v, {GD_NAME(E, Spawn), GD_NAME(E, PrisonEscape), GD_NAME(E, MultiKill)});
}

#undef GD_NAME

}  // namespace GameDefine
