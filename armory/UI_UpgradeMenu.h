#pragma once
// The part upgrade screen "UI_UpgradeMenu": the equipped weapon's name, seven part tabs, six stat bars
// with the next level's gains and the button block; the lobby display turns to the open part. Opened for
// a mission whose requirements the weapon misses, a required-stats panel shows them and the screen opens
// the tab most likely to meet the failing one. Hiding it returns to where it was opened from.
#include <optional>
#include <string>
#include <vector>

#include "core/GameDefine.h"
#include "core/data/DataMission.h"
#include "core/data/DataParts.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace engine {
template <class T>
class FieldSet;
class Image;
class Text;
}  // namespace engine
class LocalizationItem;
class UI_TopMenu;
class UI_ArmoryMenu_2_Status_Bar;
class UI_UpgradeMenu;
class UI_UpgradeMenu_BuyButtons;

class UI_UpgradeMenu_SelectTab : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_UpgradeMenu_SelectTab>& f);
    engine::Ref<UI_UpgradeMenu> ui_UpgradeMenu;
    GameDefine::PartsType currentPartsType = GameDefine::PartsType::None;
    // On and Off marks of the tabs, Silencer first (index = part type - 1).
    std::vector<engine::Ref<engine::GameObject>> Tab_Upgrade_On;
    std::vector<engine::Ref<engine::GameObject>> Tab_Upgrade_Off;

    // Binds the tab buttons "Tab_<Part>".
    void Awake() override;
    void SelectParts(GameDefine::PartsType partsType);
    void Click_Tab_Upgrade_Silencer() { Click(GameDefine::PartsType::Silencer); }
    void Click_Tab_Upgrade_Muzzle() { Click(GameDefine::PartsType::Muzzle); }
    void Click_Tab_Upgrade_Ammo() { Click(GameDefine::PartsType::Ammo); }
    void Click_Tab_Upgrade_Body() { Click(GameDefine::PartsType::Body); }
    void Click_Tab_Upgrade_Grip() { Click(GameDefine::PartsType::Grip); }
    void Click_Tab_Upgrade_Scope() { Click(GameDefine::PartsType::Scope); }
    void Click_Tab_Upgrade_Magazine() { Click(GameDefine::PartsType::Magazine); }
    // The tab handlers' common path: all part models, the tab, the camera to the part.
    void Click(GameDefine::PartsType partsType);
};

class UI_UpgradeMenu_SetData : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_UpgradeMenu_SetData>& f);
    engine::Ref<UI_ArmoryMenu_2_Status_Bar> status_Attack;
    engine::Ref<UI_ArmoryMenu_2_Status_Bar> status_Range;
    engine::Ref<UI_ArmoryMenu_2_Status_Bar> status_Stability;
    engine::Ref<UI_ArmoryMenu_2_Status_Bar> status_MaxZoom;
    engine::Ref<UI_ArmoryMenu_2_Status_Bar> status_ClipSize;
    engine::Ref<UI_ArmoryMenu_2_Status_Bar> status_ReloadTime;

    void SetMaxStatus();
    void ResetLvUp();
    void SetLvUp(const DataParts_Spec& row);
};

class Item_UpgradeMenu_NeedStatus : public engine::Component {
public:
    static void Describe(engine::FieldSet<Item_UpgradeMenu_NeedStatus>& f);
    engine::Ref<engine::Image> icon_ok;
    engine::Ref<engine::Image> icon_Warning;
    engine::Ref<engine::Image> icon_Danger;
    std::string unitText;
    float normalStatus = 0.0f;
    engine::Ref<engine::Text> normalText;

    // checker 1 = met, 0 = not met.
    void SetStatus(float value, int checker);
};

class UI_UpgradeMenu_FromMissionWarning : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_UpgradeMenu_FromMissionWarning>& f);
    std::string weaponKey;
    engine::Ref<engine::Image> iconSprite;
    engine::Ref<LocalizationItem> itemText;
    engine::Ref<Item_UpgradeMenu_NeedStatus> status_Attack;
    engine::Ref<Item_UpgradeMenu_NeedStatus> status_Range;
    engine::Ref<Item_UpgradeMenu_NeedStatus> status_Stability;
    engine::Ref<Item_UpgradeMenu_NeedStatus> status_MaxZoom;
    engine::Ref<Item_UpgradeMenu_NeedStatus> status_ClipSize;
    engine::Ref<Item_UpgradeMenu_NeedStatus> status_ReloadTime;
    // Sprite names whose second "_" field is the stat: Attack, Range, Stability, MaxZoom, ClipSize, ReloadTime.
    std::vector<std::string> abilitySprites;

    void SetData(const DataMission& mission);
    void GetDataFromName(const std::string& name);
};

class UI_UpgradeMenu : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_UpgradeMenu>& f);
    engine::Ref<UI_TopMenu> uiTopMenu;
    engine::Ref<engine::Text> weaponName;
    engine::Ref<UI_UpgradeMenu_SetData> ui_UpgradeMenu_SetData;
    engine::Ref<UI_UpgradeMenu_SelectTab> ui_UpgradeMenu_SelectTab;
    engine::Ref<UI_UpgradeMenu_BuyButtons> ui_UpgradeMenu_BuyButtons;
    engine::Ref<UI_UpgradeMenu_FromMissionWarning> ui_UpgradeMenu_FromMissionWarning;
    bool fromWarning = false;
    bool fromRanking = false;
    std::optional<DataMission> dataMission;
    std::string tempStatus;

    void Awake() override;
    void ShowCallback();
    void HideCallback();
    void SetDatas();
    void From_PopUp_MissionWarning(const DataMission& mission);
    void From_GrobalRanking();
    void From_GrobalRanking(const DataMission& mission);
    void SelectTabFromName(const std::string& name);
    void Test();

private:
    void OpenForMission(const DataMission& mission);
    // The button block shows its max mark.
    bool AtMax() const;
    void ChooseTab(GameDefine::PartsType partsType);
    void Refresh();
};
