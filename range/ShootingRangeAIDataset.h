#pragma once
// A computer opponent drawn from one AI balance record: its weapon (a fresh copy of a weapon row with the
// specs of rolled part levels added), its silencer and its skill set. Only the master draws; the results
// travel inside the match set-up. Main thread.
#include <functional>
#include <optional>
#include <string>

#include "core/data/DataParts.h"
#include "core/data/DataWeapon.h"
#include "engine/data/Json.h"
#include "engine/random/Random.h"

// One skill set; every seat of a set-up carries the same one.
class ShootingRangeAIParameter {
public:
    float HeadShotRatio = 0;
    float AccuracyRingRadius = 0;
    int AccuracyRingDistance = 0;
    float AliveTargetAgainShotRate = 0;
    float ShotDelayAliveTarget = 0;  // seconds
    float ShotDelayDeadTarget = 0;   // seconds, in all
};

class ShootingRangeAIDataset {
public:
    // The AI record; an absent key reads as 0 or none.
    class Database {
    public:
        std::optional<std::string> AI_Personality;
        std::optional<std::string> GunID_0, GunID_1, GunID_2, GunID_3, GunID_4;
        float GunAppearRatio_0 = 0, GunAppearRatio_1 = 0, GunAppearRatio_2 = 0, GunAppearRatio_3 = 0,
              GunAppearRatio_4 = 0;
        int Silencer_LVMin = 0, Silencer_LVMax = 0, Muzzle_LVMin = 0, Muzzle_LVMax = 0, Ammo_LVMin = 0,
            Ammo_LVMax = 0, Body_LVMin = 0, Body_LVMax = 0, Grip_LVMin = 0, Grip_LVMax = 0, Scope_LVMin = 0,
            Scope_LVMax = 0, Magazine_LVMin = 0, Magazine_LVMax = 0;
        float HeadShotRatioMin = 0, HeadShotRatioMax = 0, BodyShotRatioMin = 0, BodyShotRatioMax = 0;
        float AccuracyRingRadiusMin = 0, AccuracyRingRadiusMax = 0;
        int AccuracyRingDistanceMin = 0, AccuracyRingDistanceMax = 0;
        float AliveTargetAgainShotRate = 0;
        float ShotDelayAliveTargetMin = 0, ShotDelayAliveTargetMax = 0, ShotDelayDeadTargetMin = 0,
              ShotDelayDeadTargetMax = 0;
        // Carried, read by nothing; apart because the mapper takes at most 64 members per record.
        struct Costumes {
            int Costume_Skin_0 = 0, Costume_Skin_1 = 0, Costume_Skin_2 = 0, Costume_Vest_0 = 0, Costume_Vest_1 = 0,
            Costume_Vest_2 = 0, Costume_Gloves_0 = 0, Costume_Gloves_1 = 0, Costume_Gloves_2 = 0, Costume_Top_0 = 0,
            Costume_Top_1 = 0, Costume_Top_2 = 0, Costume_Pants_0 = 0, Costume_Pants_1 = 0, Costume_Pants_2 = 0,
            Costume_Shoes_0 = 0, Costume_Shoes_1 = 0, Costume_Shoes_2 = 0, Costume_Glasses_0 = 0,
            Costume_Glasses_1 = 0, Costume_Glasses_2 = 0, Costume_Belt_0 = 0, Costume_Belt_1 = 0, Costume_Belt_2 = 0,
            Costume_Hat_0 = 0, Costume_Hat_1 = 0, Costume_Hat_2 = 0;
        } costumes;
    };
    static constexpr const char* kFallbackGun = "Key_SniperRifle_T0-1";

    // Where the weapon rows and their part tables come from (the balance table in the game).
    struct Source {
        std::function<std::optional<DataWeapon>(const std::string&)> weapon;
        std::function<std::optional<DataParts>(const std::string&)> parts;
    };

    ShootingRangeAIParameter param;
    std::optional<DataWeapon> weapon;
    bool haveSilencer = false;
    Database database;
    std::string gunKey;  // the drawn weapon key
    int levels[7] = {};  // Silencer, Muzzle, Ammo, Body, Grip, Scope, Magazine

    // An absent or unreadable record is logged and reads as all 0, so the opponent takes the fallback gun
    // and never aims at a head.
    static ShootingRangeAIDataset InitializeFromJson(const std::optional<std::string>& json, const Source& source,
                                                     engine::Random& random);
    void GenerateParameter(const Source& source, engine::Random& random);
    // The weapon key for a draw `r` in [0, sum of the weights]: the first whose running weight is above r;
    // the fallback gun when none is (all weights 0, or r equal to their sum).
    static std::string PickGunKey(const Database& d, float r);
    static float GunWeightSum(const Database& d);
};

ENGINE_JSON_FIELDS(ShootingRangeAIParameter, HeadShotRatio, AccuracyRingRadius, AccuracyRingDistance,
                   AliveTargetAgainShotRate, ShotDelayAliveTarget, ShotDelayDeadTarget)
ENGINE_JSON_FIELDS(ShootingRangeAIDataset::Database, AI_Personality, GunID_0, GunID_1, GunID_2, GunID_3, GunID_4,
                   GunAppearRatio_0, GunAppearRatio_1, GunAppearRatio_2, GunAppearRatio_3, GunAppearRatio_4,
                   Silencer_LVMin, Silencer_LVMax, Muzzle_LVMin, Muzzle_LVMax, Ammo_LVMin, Ammo_LVMax, Body_LVMin,
                   Body_LVMax, Grip_LVMin, Grip_LVMax, Scope_LVMin, Scope_LVMax, Magazine_LVMin, Magazine_LVMax,
                   HeadShotRatioMin, HeadShotRatioMax, BodyShotRatioMin, BodyShotRatioMax, AccuracyRingRadiusMin,
                   AccuracyRingRadiusMax, AccuracyRingDistanceMin, AccuracyRingDistanceMax, AliveTargetAgainShotRate,
                   ShotDelayAliveTargetMin, ShotDelayAliveTargetMax, ShotDelayDeadTargetMin, ShotDelayDeadTargetMax)
ENGINE_JSON_FIELDS(ShootingRangeAIDataset::Database::Costumes, Costume_Skin_0, Costume_Skin_1, Costume_Skin_2, Costume_Vest_0, Costume_Vest_1, Costume_Vest_2,
                   Costume_Gloves_0, Costume_Gloves_1, Costume_Gloves_2, Costume_Top_0, Costume_Top_1, Costume_Top_2,
                   Costume_Pants_0, Costume_Pants_1, Costume_Pants_2, Costume_Shoes_0, Costume_Shoes_1,
                   Costume_Shoes_2, Costume_Glasses_0, Costume_Glasses_1, Costume_Glasses_2, Costume_Belt_0,
                   Costume_Belt_1, Costume_Belt_2, Costume_Hat_0, Costume_Hat_1, Costume_Hat_2)
