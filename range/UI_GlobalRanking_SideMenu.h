#pragma once
// The ranking screen's side panel: the equipped weapon's attack against the required attack, the battle
// energy a match costs, and the match's requirement verdicts; its start button starts a match only when
// every requirement is met, and its upgrade button opens the upgrade screen. Main thread.
#include "lobby/UI_MissionMenu_SideMenu.h"
#include "range/UI_GlobalRanking.h"

namespace engine {
template <class T>
class FieldSet;
class Button;
class Text;
class Transform;
}  // namespace engine

class UI_GlobalRanking_SideMenu : public UI_MissionMenu_SideMenu {
public:
    ~UI_GlobalRanking_SideMenu() override;
    static void Describe(engine::FieldSet<UI_GlobalRanking_SideMenu>& f);

    engine::Ref<UI_GlobalRanking> ui_GlobalRanking;
    engine::Ref<engine::Text> WeaponDamageText;
    engine::Ref<engine::Text> UseBattleEnergyText;
    engine::Ref<engine::Button> startButton, upgradeButton;
    UI_GlobalRanking::MissionData missionData;

    void Awake() override;
    void SetMission(GameDefine::MissionType missionType, int level) override;
    bool CheckGameStart() override;
    // Lists the verdicts of the panel's last check, as the mode panel does; no fresh check.
    void AddNeedAbility_ForWarningPopUp(int chapter, GameDefine::MissionType missionType, int level,
                                        engine::Transform* scrollViewContent) override;
    void SetMissionInfo(int chapter, GameDefine::MissionType missionType, int level);
    void Click_Button_MissionStart();
    void Click_Button_Upgrade();
    bool CheckNeedAbilityList() const;

    // "123.75" -> "123": the attack text up to its first ".".
    static std::string WholeAttack(const std::string& attack);
};
