#pragma once
// The mission selection's side panel as far as the ranking panel builds on it: the shown mission row, the
// requirement verdicts of the equipped weapon against it, and the start check. The stage texts, arrows,
// requirement items and warning dialogs of the stage panel come with the mission selection screen.
#include <optional>
#include <vector>

#include "core/GameDefine.h"
#include "core/data/DataMission.h"
#include "engine/object/Component.h"

class UI_MissionMenu_SideMenu : public engine::Component {
public:
    ~UI_MissionMenu_SideMenu() override;

    std::vector<GameDefine::NeedAbilityType> needAbilityTypeList;
    std::optional<DataMission> currentDataMission;

    virtual void SetMission(GameDefine::MissionType missionType, int level);
    // True when no verdict failed (an empty list passes).
    virtual bool CheckGameStart();
    // Judges the equipped weapon against `currentDataMission` at `level`: a requirement of 0 or less is
    // none, equality meets it, a shorter or equal reload meets the reload requirement.
    virtual void CheckNeedAbility(int chapter, GameDefine::MissionType missionType, int level);

    static bool IsNo(GameDefine::NeedAbilityType verdict) { return static_cast<int>(verdict) % 2 == 1; }
};
