/*
 * Turns one AI balance record into a playable opponent: the JSON text fills the balance fields,
 * and the random draws then settle the gun, the skill values and seven part levels. The gun is
 * drawn first because its key selects both the weapon row and the part table that the rolled
 * levels index. A record that cannot be used does not stop the run; the same draws are made over a
 * zeroed record.
 */
#include "range/ShootingRangeAIDataset.h"

#include <cmath>

#include "core/GameUtils.h"
#include "engine/data/Decimal.h"

ShootingRangeAIDataset ShootingRangeAIDataset::InitializeFromJson(const std::optional<std::string>& json,
                                                                  const Source& source, engine::Random& random) {
    ShootingRangeAIDataset out;
    std::string error;
    // The same text is read twice because the costume fields are mapped as a separate record,
    // which the main field list does not include.
    if (!json) {
        GameUtils::Log("ShootingRangeAIDataset / InitializeFromJson() / no AI record; the opponent reads as all 0");
    } else if (!engine::json::Read(*json, out.database, &error) ||
               !engine::json::Read(*json, out.database.costumes, &error)) {
        GameUtils::Log("ShootingRangeAIDataset / InitializeFromJson() / the AI record does not read (" + error +
                       "); the opponent reads as all 0");
        // A failed read may already have filled some members, so the whole record goes back to
        // zeros instead of mixing read and default values.
        out.database = Database{};
    }
    out.GenerateParameter(source, random);
    return out;
}

float ShootingRangeAIDataset::GunWeightSum(const Database& d) {
    return d.GunAppearRatio_0 + d.GunAppearRatio_1 + d.GunAppearRatio_2 + d.GunAppearRatio_3 + d.GunAppearRatio_4;
}

// Walks the weights as a running sum. With weights 1, 0, 3, 0, 0 a draw of 0.5 gives gun 0, while
// a draw of 1 passes slots 0 and 1 (both sums are 1) and gives gun 2 at sum 4. A slot that wins
// without an id returns an empty key, not the fallback gun.
std::string ShootingRangeAIDataset::PickGunKey(const Database& d, float r) {
    const float weights[5] = {d.GunAppearRatio_0, d.GunAppearRatio_1, d.GunAppearRatio_2, d.GunAppearRatio_3,
                              d.GunAppearRatio_4};
    const std::optional<std::string>* ids[5] = {&d.GunID_0, &d.GunID_1, &d.GunID_2, &d.GunID_3, &d.GunID_4};
    float running = 0;
    for (int n = 0; n < 5; ++n) {
        running += weights[n];
        if (r < running) return ids[n]->value_or("");
    }
    return kFallbackGun;
}

void ShootingRangeAIDataset::GenerateParameter(const Source& source, engine::Random& random) {
    const Database& d = database;
    gunKey = PickGunKey(d, random.Range(0.0f, GunWeightSum(d)));

    // The two rolls are relative weights, not chances: a head roll of 1 and a body roll of 3 give
    // a head ratio of 1 / 4 = 0.25.
    const float h = random.Range(d.HeadShotRatioMin, d.HeadShotRatioMax);
    const float b = random.Range(d.BodyShotRatioMin, d.BodyShotRatioMax);
    // Two weights of 0 would be 0/0, which no draw is below and the set-up's JSON cannot carry.
    param.HeadShotRatio = h + b != 0 ? h / (h + b) : 0.0f;
    param.AccuracyRingRadius = random.Range(d.AccuracyRingRadiusMin, d.AccuracyRingRadiusMax);
    param.AccuracyRingDistance = random.Range(d.AccuracyRingDistanceMin, d.AccuracyRingDistanceMax);
    param.AliveTargetAgainShotRate = d.AliveTargetAgainShotRate;
    param.ShotDelayAliveTarget = random.Range(d.ShotDelayAliveTargetMin, d.ShotDelayAliveTargetMax);
    param.ShotDelayDeadTarget = random.Range(d.ShotDelayDeadTargetMin, d.ShotDelayDeadTargetMax);

    // Either lookup may be unset or find nothing. The levels are rolled regardless, but without a
    // weapon row there is nothing to add the part sums to.
    weapon = source.weapon ? source.weapon(gunKey) : std::nullopt;
    const std::optional<DataParts> parts = source.parts ? source.parts(gunKey + "_Parts") : std::nullopt;
    const int bounds[7][2] = {{d.Silencer_LVMin, d.Silencer_LVMax}, {d.Muzzle_LVMin, d.Muzzle_LVMax},
                              {d.Ammo_LVMin, d.Ammo_LVMax},         {d.Body_LVMin, d.Body_LVMax},
                              {d.Grip_LVMin, d.Grip_LVMax},         {d.Scope_LVMin, d.Scope_LVMax},
                              {d.Magazine_LVMin, d.Magazine_LVMax}};
    for (int i = 0; i < 7; ++i) levels[i] = random.Range(bounds[i][0], bounds[i][1]);

    // Levels count from 0 and are cumulative: level 2 adds rows 0, 1 and 2 of its table, and level
    // 0 still adds row 0.
    DataParts_Spec_ sum;
    if (parts) {
        const std::vector<DataParts_Spec>* lists[7] = {&parts->Silencer, &parts->Muzzle, &parts->Ammo, &parts->Body,
                                                       &parts->Grip,     &parts->Scope,  &parts->Magazine};
        // A level past its table adds the rows the table has.
        for (int i = 0; i < 7; ++i)
            for (int row = 0; row <= levels[i] && row < static_cast<int>(lists[i]->size()); ++row)
                sum.AddSpec((*lists[i])[static_cast<size_t>(row)]);
    }
    if (weapon) {
        // The weapon row keeps its stats as text, so each sum is added in decimal and written back
        // as text.
        auto add = [](std::string& stat, const engine::Decimal& plus) {
            stat = (engine::Decimal::ParseOr(stat) + plus).ToString();
        };
        add(weapon->normal_attack, sum.attack);
        add(weapon->normal_range, sum.range);
        add(weapon->normal_stability, sum.stability);
        add(weapon->normal_maxZoom, sum.maxZoom);
        add(weapon->normal_clipSize, sum.clipSize);
        add(weapon->normal_reloadTime, sum.reloadTime);
    } else {
        GameUtils::Log("ShootingRangeAIDataset / GenerateParameter() / no weapon row for " + gunKey);
    }
    // Level 0 means no silencer, even though row 0 of the silencer table was added above.
    haveSilencer = levels[0] > 0;

    GameUtils::Log("ShootingRangeAIDataset_ / GenerateParameter()");
    std::string line = "Gun Parts Levels: ";
    for (int i = 0; i < 7; ++i) line += (i ? ", " : "") + std::to_string(levels[i]);
    GameUtils::Log(line);
    if (weapon)
        GameUtils::Log("Weapon Specs: " + weapon->normal_attack + ", " + weapon->normal_range + ", " +
                       weapon->normal_stability + ", " + weapon->normal_maxZoom + ", " + weapon->normal_clipSize +
                       ", " + weapon->normal_reloadTime);
}
