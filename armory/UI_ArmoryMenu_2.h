#pragma once
// The armory's weapon list screen "UI_ArmoryMenu_2": the weapons of one gun type in a recycling list, the
// selected one on the lobby's display at the shop position with its name, six stat bars (current and fully
// upgraded values) and its buy block. Closing it returns to where it was opened from.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameDefine.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/ui/ListView.h"

namespace engine {
template <class T>
class FieldSet;
class Slider;
class Text;
}  // namespace engine
class LocalizationItem;
class UI_TopMenu;
class UI_ArmoryMenu_2_BuyButtons;
class UI_ArmoryMenu_2_Status_Bar;

class UI_ArmoryMenu_2_SetData : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_ArmoryMenu_2_SetData>& f);
    engine::Ref<UI_ArmoryMenu_2_Status_Bar> status_Attack;
    engine::Ref<UI_ArmoryMenu_2_Status_Bar> status_Range;
    engine::Ref<UI_ArmoryMenu_2_Status_Bar> status_Stability;
    engine::Ref<UI_ArmoryMenu_2_Status_Bar> status_MaxZoom;
    engine::Ref<UI_ArmoryMenu_2_Status_Bar> status_ClipSize;
    engine::Ref<UI_ArmoryMenu_2_Status_Bar> status_ReloadTime;

    // The six maxima from the balance value "Status_Max", Attack first.
    void SetMaxStatus();
    // The six bars in the order Attack, Range, Stability, MaxZoom, ClipSize, ReloadTime (null where unset).
    std::vector<UI_ArmoryMenu_2_Status_Bar*> Bars() const;
};

struct Data_ArmoryMenu2 {
    std::string weaponKey;
};

class ScrollItem_ArmoryMenu2 : public engine::ListCellView {
public:
    static void Describe(engine::FieldSet<ScrollItem_ArmoryMenu2>& f);
    int index = 0;
    engine::Ref<engine::GameObject> Tab_Weapon_Off;
    engine::Ref<engine::GameObject> Tab_Weapon_On;
    engine::Ref<engine::GameObject> Tab_Weapon_Premium_Off;
    engine::Ref<engine::GameObject> Tab_Weapon_Premium_On;
    engine::Ref<engine::GameObject> Tab_Have;
    std::vector<engine::Ref<engine::Text>> WeaponName;
    std::vector<engine::Ref<LocalizationItem>> WeaponTier;
    engine::Ref<engine::GameObject> armorySaleTag;
    engine::Ref<engine::Text> armorySaleTagText;

    // Binds the backgrounds' buttons to the press handlers.
    void Awake() override;
    void SetData();
    void RefreshCellView() override { SetData(); }
    void SetTier(int t);
    void SetGunName(const std::string& t);
    void Click_Button_Off();
    void Click_Button_On();
    void Click_Button_Premium();
};

class UI_ArmoryMenu_2_BottomScroll : public engine::Component {
public:
    class ScrollView_ArmoryMenu2_Delegate;

    static void Describe(engine::FieldSet<UI_ArmoryMenu_2_BottomScroll>& f);
    engine::Ref<engine::GameObject> cellTemplate;
    std::vector<Data_ArmoryMenu2> scrollList;
    engine::Ref<engine::ListView> ScrollView_ArmoryMenu2;
    std::shared_ptr<engine::ListViewDataSource> scrollView_ArmoryMenu2_Delegate;

    void Awake() override;
    void Start() override;
    void Show();
    void SetList(GameDefine::GunType selectGunType);
    void SetTap_Weapon(const std::string& weaponKey);
    void SetTap_Weapon(int index);

private:
    void EnsureDelegate();
};

class UI_ArmoryMenu_2 : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_ArmoryMenu_2>& f);

    engine::Ref<UI_TopMenu> uiTopMenu;
    GameDefine::GunType selectGunType = GameDefine::GunType::SniperRifle;
    engine::Ref<UI_ArmoryMenu_2_BuyButtons> ui_ArmoryMenu_2_BuyButtons;
    engine::Ref<UI_ArmoryMenu_2_BottomScroll> ui_ArmoryMenu_2_BottomScroll;
    engine::Ref<engine::Text> weaponName;
    engine::Ref<engine::GameObject> DownloadProgressBar;
    engine::Ref<engine::Slider> DownloadProgressBarSlider;
    engine::Ref<UI_ArmoryMenu_2_SetData> ui_ArmoryMenu_2_SetData;
    std::optional<std::string> saleGunKey;
    float saleGunPer = 0.0f;
    engine::Ref<engine::GameObject> Guide_Text;
    bool fromWarning = false;
    bool fromRanking = false;
    std::string selectItem;

    void Awake() override;
    void SetGunType(GameDefine::GunType gunType);
    void From_PopUp_MissionWarning();
    void From_GrobalRanking();
    void Tab_OnSelectionChange(const std::string& itemName);
    void RefreshScrollView();
    void CheckSaleGun();
    void SetScrollView();
    void SetWeaponData(const std::string& weaponKey);
    void SetWeaponName(const std::string& weaponKey);
    void SetDownloadProgressBar(float per);
    void HideCallback();
};
