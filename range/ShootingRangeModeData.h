#pragma once
// The rule numbers of a shooting-range match (the controller's ModeData). The master reads them from the
// balance keys of the same names when it builds the match set-up; they travel inside it, so both clients
// score by the master's numbers. A key that is missing or does not parse keeps the default below.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/data/Json.h"

class ShootingRangeModeData {
public:
    int Mode5_PlayTime = 50;  // carried only; the match length is the terms' TimeLimit
    int Mode5_InGameScoreToRankScore = 3000;
    int Mode5_InGameScoreToBattleCoin = 1000;
    int Mode5_WinRankScore = 5;
    int Mode5_DefeatRankScore = 1;
    float Mode5_ScoreBonusHeadShot = 0;
    float Mode5_ScoreBonusFirstShot = 0.2f;
    float Mode5_ScoreBonusLastShotKill = 0.4f;
    float Mode5_ScoreBonusOneShotKill = 0.6f;
    float Mode5_ScoreBonusDistance = 0.05f;
    int Mode5_GunType1_DistancePoint = 30;
    int Mode5_GunType2_DistancePoint = 20;
    int Mode5_GunType3_DistancePoint = 8;
    int Mode5_GunType4_DistancePoint = 0;

    // `balance` returns the text under a balance key, or nullopt when there is none.
    void InitializeFromDatabase(const std::function<std::optional<std::string>(const std::string&)>& balance);

    // The distance steps free of bonus for the match's weapon type; any type but "2" to "4" counts as "1".
    int DistancePointFor(const std::string& weaponType) const;
};

ENGINE_JSON_FIELDS(ShootingRangeModeData, Mode5_PlayTime, Mode5_InGameScoreToRankScore, Mode5_InGameScoreToBattleCoin,
                   Mode5_WinRankScore, Mode5_DefeatRankScore, Mode5_ScoreBonusHeadShot, Mode5_ScoreBonusFirstShot,
                   Mode5_ScoreBonusLastShotKill, Mode5_ScoreBonusOneShotKill, Mode5_ScoreBonusDistance,
                   Mode5_GunType1_DistancePoint, Mode5_GunType2_DistancePoint, Mode5_GunType3_DistancePoint,
                   Mode5_GunType4_DistancePoint)
