#pragma once
// The game's shared vocabulary. Member names are written into save keys and scene names, so
// ToString gives exactly the member's name and the numbers never change.
#include <string>

namespace GameDefine {

enum class MissionType : int {
    None = -1, Normal = 0, Special = 1, PrisonEscape = 2, Wanted = 3, MultiKill = 4, ShootingRange = 5,
    StarterPack = 99,
};
enum class GamePlayState : int { None = 0, Ready = 1, Play = 2, Fail = 3, Success = 4 };
enum class GunType : int { None = 0, SniperRifle = 1, AssaultRifle = 2, ShotGun = 3, Pistol = 4, Special = 5 };
enum class PartsType : int { None = 0, Silencer = 1, Muzzle = 2, Ammo = 3, Body = 4, Grip = 5, Scope = 6, Magazine = 7 };
enum class CostumType : int {
    Skin = 0, Top = 1, Pants = 2, Shoes = 3, Hat = 4, Glasses = 5, Vest = 6, Gloves = 7, Belt = 8,
};
enum class ActorID : int { Target = 0, Citizen = 1, BriefcaseMan = 2, Police = 3, MapObject = 4 };
// The people on a stage who are not to be shot.
inline bool IsBystander(ActorID id) {
    return id == ActorID::Citizen || id == ActorID::BriefcaseMan || id == ActorID::Police;
}
enum class ActorActionType : int {
    None = 0, Idle = 1, Patrol_Idle = 2, Patrol_Walk = 3, Patrol_Run = 4, RunAway = 5, Dead = 6,
};
enum class HitObject : int { Person = 0, Object = 1 };
enum class KillType : int { Total = 0, HeadShot = 1, DoubleKill = 2, TripleKill = 3 };
enum class AccuracyType : int { Miss = 0, Hit = 1 };
enum class BuyType : int { None = 0, Coin = 1, Diamond = 2, BattleCoin = 3 };
enum class BonusADsType : int { None = 0, Coin = 1, DoubleCoin = 2, Diamond = 3, Energy = 4, BattleEnergy = 5 };
enum class UserMode : int { Normal = 0, PvP = 1 };
enum class WaveState : int { Waiting = 0, InProgress = 1, Finished = 2 };
enum class DataModeProgressIndexType : int {
    MissionInfoIndex = 0, MissionDataIndex = 1, SpawnDataIndex = 2, PlayerPositionIndex = 3, TargetPositionIndex = 4,
};
// A met verdict is even, a failed one odd (2k and 2k + 1 for requirement kind k).
enum class NeedAbilityType : int {
    Ability_MaxTier_Yes = 0, Ability_MaxTier_No = 1,
    Ability_WeaponType_Yes = 2, Ability_WeaponType_No = 3,
    Ability_Attack_Yes = 4, Ability_Attack_No = 5,
    Ability_Range_Yes = 6, Ability_Range_No = 7,
    Ability_Stability_Yes = 8, Ability_Stability_No = 9,
    Ability_MaxZoom_Yes = 10, Ability_MaxZoom_No = 11,
    Ability_ClipSize_Yes = 12, Ability_ClipSize_No = 13,
    Ability_ReloadTime_Yes = 14, Ability_ReloadTime_No = 15,
};
enum class ActorActionType_AfterDead : int { None = 0, Freeze = 1, Fallen = 2 };
enum class ETCObjectType : int { Drone = 0, Drum = 1, HangGlider = 2 };
enum class HowToBuyType : int { Premium_1 = 0, Premium_2 = 1, NormalBuy_1 = 2, NormalBuy_2 = 3 };
enum class PlayerMoveType : int { None = 0, Move = 1, AlwaysMove = 2 };
enum class WaveStartCondition : int { None = 0, AfterPrevious = 1, AfterPreviousOneDead = 2, Move = 3, OnStart = 4 };
enum class WaveFinishCondition : int { Eliminate = 0 };
enum class WaveType : int { Spawn = 0, PrisonEscape = 1, MultiKill = 2 };

// The member's name, or the number in decimal for a value outside the enumeration, so a key
// is never built from an empty name.
std::string ToString(MissionType v);
std::string ToString(GamePlayState v);
std::string ToString(GunType v);
std::string ToString(PartsType v);
std::string ToString(CostumType v);
std::string ToString(ActorID v);
std::string ToString(ActorActionType v);
std::string ToString(HitObject v);
std::string ToString(KillType v);
std::string ToString(AccuracyType v);
std::string ToString(BuyType v);
std::string ToString(BonusADsType v);
std::string ToString(UserMode v);
std::string ToString(WaveState v);
std::string ToString(DataModeProgressIndexType v);
std::string ToString(NeedAbilityType v);
std::string ToString(ActorActionType_AfterDead v);
std::string ToString(ETCObjectType v);
std::string ToString(HowToBuyType v);
std::string ToString(PlayerMoveType v);
std::string ToString(WaveStartCondition v);
std::string ToString(WaveFinishCondition v);
std::string ToString(WaveType v);

// The number of an enumeration member, for keys and records that store it as a number.
template <typename E>
constexpr int ToInt(E v) { return static_cast<int>(v); }

}  // namespace GameDefine
