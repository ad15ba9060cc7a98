#pragma once
// The mission set-up: the equipped weapon's effective stats into the rig, the mission's kill rule on
// this object bound to the rig's shot operations, then the weapon model fetched, mounted and voiced.
#include <optional>
#include <string>

#include "core/GameDefine.h"
#include "core/data/DataParts.h"
#include "core/data/DataWeapon.h"
#include "engine/object/Component.h"
#include "engine/random/Random.h"
#include "engine/time/Disposable.h"

class GamePlayDataManager : public engine::Component {
public:
    std::optional<DataWeapon> sumWeaponData;
    std::optional<DataParts> weaponPartsData;
    bool haveCitizen = false;

    // Which kill rule a mission type plays by: its component's registered name, "" for none.
    static std::string KillRuleFor(GameDefine::MissionType missionType);

    void GetDatas();
    // The older form of the stats set-up, open to the graphs: the same effective stats as
    // GameUtils::CalcWeaponData, copied straight into the rig, with the weapon's part table kept in
    // weaponPartsData. Nothing when the weapon has no row (logged).
    std::optional<DataWeapon> CalcWeaponData(const std::string& weaponKey);
    void SetSceneFeature();
    void SetGun();
    void OnDownloading_Weapon_ForInGame_Complete();
    void SetSound();

    // The ambience drawn by the last SetSound (0..3), -1 before.
    int ambienceIndex = -1;

    void Awake() override;
    void OnDestroy() override;

private:
    // The stat texts the rig takes; false when the mission has no rig.
    bool ApplyToRig(const DataWeapon& w);

    engine::Disposable gunTimer_;
    engine::Random random_;
};
