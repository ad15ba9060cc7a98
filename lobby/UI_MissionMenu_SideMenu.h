#pragma once
// The mission selection's stage panel for Normal and Special stages, and the base of the mode and ranking
// panels: the stage counter, name, description, energy cost, rewards and cleared label, the two stage
// arrows, and the requirement check of the equipped weapon against the stage's row with its items.
//
// The verdict list holds one verdict per requirement kind in the order tier, weapon type, attack, range,
// stability, zoom, clip, reload (even: met, odd: failed); tier and type are always judged, a stat only
// when its requirement is above 0. It stays as the last CheckNeedAbility left it: the start button and
// the items read it. Main thread.
#include <optional>
#include <string>
#include <vector>

#include "core/GameDefine.h"
#include "core/data/DataMission.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace engine {
template <class T>
class FieldSet;
class Text;
}  // namespace engine

class UI_MissionMenu;
class DataWeapon;
class StageRecommended;

class UI_MissionMenu_SideMenu : public engine::Component {
public:
    ~UI_MissionMenu_SideMenu() override;
    static void Describe(engine::FieldSet<UI_MissionMenu_SideMenu>& f);

    engine::Ref<UI_MissionMenu> ui_MissionMenu;
    engine::Ref<engine::GameObject> button_Left_on, button_Left_off, button_Right_on, button_Right_off;
    // Item templates; the built-in "PopUpPools/Item_StageRecommended" and "..._Warning" when unset.
    engine::Ref<engine::GameObject> item_StageRecommended, item_StageRecommended_Warning;
    engine::Ref<engine::Text> stageText, energyText, stageName, missionText, clearText, rewardGoldText, rewardExpText;
    engine::Ref<StageRecommended> stageRecommended;
    std::vector<GameDefine::NeedAbilityType> needAbilityTypeList;
    std::optional<DataMission> currentDataMission;

    void Awake() override;

    virtual void SetMission(GameDefine::MissionType missionType, int level);
    // True when a start may go ahead; otherwise every failed item has opened its warning.
    virtual bool CheckGameStart();
    virtual void AddNeedAbility(int chapter, GameDefine::MissionType missionType, int level,
                                engine::Transform* scrollViewContent);
    // Fills a warning dialog's list; the stage panel judges the stage afresh first.
    virtual void AddNeedAbility_ForWarningPopUp(int chapter, GameDefine::MissionType missionType, int level,
                                                engine::Transform* scrollViewContent);
    // Judges the equipped weapon against `currentDataMission` at `level`: a requirement of 0 or less is
    // none, equality meets it, a shorter or equal reload meets the reload requirement. The panels load the
    // row first (SetMissionInfo).
    virtual void CheckNeedAbility(int chapter, GameDefine::MissionType missionType, int level);
    // The verdicts of a weapon (its effective stats and tier) against a stage row at `level`.
    static std::vector<GameDefine::NeedAbilityType> Judge(const DataMission& row, int level, const DataWeapon& weapon,
                                                          int weaponTier, int maxClearSpecialChapter);

    void Click_Stage_Left();
    void Click_Stage_Right();
    void CheckButton();
    void CheckClearText();
    void SetMissionInfo(int chapter, GameDefine::MissionType missionType, int level);
    // The item row: 80 units wide per item, 300 high.
    static void SetContentWidth(engine::Transform* parent, int itemCount);

    static bool IsNo(GameDefine::NeedAbilityType verdict) { return static_cast<int>(verdict) % 2 == 1; }
    // The item container of this panel (null without one).
    engine::Transform* ItemContainer() const;

protected:
    // False (panel hidden) on the coming-soon page.
    bool ShowUnlessComingSoon();
    // The rebuild both list builders share: empties the container, then one item per verdict, failed
    // ones first, each a copy of the given template (or the built-in one) at the given scale.
    void BuildItems(int level, engine::Transform* container, bool warning, float scale);
    // Loads the row of the chapter and type into `currentDataMission` (and the lobby's check manager).
    void LoadRow(int chapter, GameDefine::MissionType missionType);
};
