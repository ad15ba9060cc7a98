#pragma once
// The five mission warning dialogs a failed requirement item opens in the lobby (the mission selection
// screen "UI_MissionMenu" open beneath, the ranking screen above it in the shooting-range mode). Each lists
// the stage's requirements, failed ones first, rebuilt on every showing by the selection's active side
// panel, and offers its ways on: start anyway, equip the proposed owned weapon and start, upgrade, or
// browse the armory on a gun type. Starts go through the selection's start button or the ranking screen,
// which pay the energy. Each class bears its screen's name; the item hands its proposal over right after
// showing the dialog (`missionwarning::HandOver`).
#include <functional>
#include <optional>
#include <string>

#include "core/GameDefine.h"
#include "core/data/DataMission.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
template <class T>
class FieldSet;
class Transform;
}  // namespace engine
class LocalizationItem;
class Item_StageRecommended;

class MissionWarningDialog : public engine::Component {
public:
    // The container of the requirement items.
    engine::Ref<engine::Transform> scrollViewContent;

    void Awake() override;
    void ShowCallback();
    void HideCallback() {}
    virtual std::string ScreenName() const = 0;
    // Closes the top screen.
    virtual void Click_Button_No();

protected:
    virtual void BindButtons() {}
    void BindClick(const char* path, std::function<void()> handler);
    template <class D>
    void Bind(const char* path, void (D::*handler)()) {
        D* self = static_cast<D*>(this);
        BindClick(path, [self, handler] { (self->*handler)(); });
    }
    // The top screen closes, then the stage or the match starts without a further requirement check.
    void StartAnyway();
    // The start alone: the dialog must already be closed, or the menu beneath it would close instead.
    static void StartWithoutCheck();
    // Makes `key` the equipped weapon, on the lobby's weapon display too.
    static void Equip(const std::string& key);
    // Both close the top screen first. The upgrade screen shows the stage's required stats; `equip`, when
    // given, is equipped before it opens.
    static void OpenArmory(GameDefine::GunType gunType);
    static void OpenUpgrade(const std::optional<DataMission>& dataMission, const std::string* equip);
};

class UI_PopUp_MissionWarning_Armory : public MissionWarningDialog {
public:
    static void Describe(engine::FieldSet<UI_PopUp_MissionWarning_Armory>& f);
    std::string ScreenName() const override { return "UI_PopUp_MissionWarning_Armory"; }
    GameDefine::GunType gunType = GameDefine::GunType::None;

    void SetWeaponKey(GameDefine::GunType _gunType) { gunType = _gunType; }
    void Click_Button_Yes() { StartAnyway(); }
    void Click_Button_Armory();

protected:
    void BindButtons() override;
};

class UI_PopUp_MissionWarning_Armory_CanNotPlay : public MissionWarningDialog {
public:
    static void Describe(engine::FieldSet<UI_PopUp_MissionWarning_Armory_CanNotPlay>& f);
    std::string ScreenName() const override { return "UI_PopUp_MissionWarning_Armory_CanNotPlay"; }
    GameDefine::GunType gunType = GameDefine::GunType::None;

    void SetWeaponKey(GameDefine::GunType _gunType) { gunType = _gunType; }
    void Click_Button_Armory();

protected:
    void BindButtons() override;
};

class UI_PopUp_MissionWarning_Armory_WeaponEquipment : public MissionWarningDialog {
public:
    static void Describe(engine::FieldSet<UI_PopUp_MissionWarning_Armory_WeaponEquipment>& f);
    std::string ScreenName() const override { return "UI_PopUp_MissionWarning_Armory_WeaponEquipment"; }
    GameDefine::GunType gunType = GameDefine::GunType::None;
    std::string weaponKey;
    std::optional<DataMission> dataMission;
    std::string itemSprite;
    // Its entry holds "{0}" for the proposed weapon's name.
    engine::Ref<LocalizationItem> weaponID;

    void SetWeaponKey(const std::string& key, const std::optional<DataMission>& mission, const std::string& sprite,
                      GameDefine::GunType _gunType);
    // Closes its own screen by name.
    void Click_Button_No() override;
    void Click_ChangeWeapon();
    void Click_Button_Armory();
    // Opens the upgrade screen on the weapon that stays equipped.
    void Click_Button_Upgrade();

protected:
    void BindButtons() override;
};

class UI_PopUp_MissionWarning_Upgrade : public MissionWarningDialog {
public:
    static void Describe(engine::FieldSet<UI_PopUp_MissionWarning_Upgrade>& f);
    std::string ScreenName() const override { return "UI_PopUp_MissionWarning_Upgrade"; }
    std::string weaponKey;
    std::optional<DataMission> dataMission;
    std::string itemSprite;

    void SetWeaponKey(const std::string& key, const std::optional<DataMission>& mission, const std::string& sprite);
    void Click_Button_Yes() { StartAnyway(); }
    // Equips the proposed weapon and opens the upgrade screen on the stage's requirements.
    void Click_Button_Upgrade();

protected:
    void BindButtons() override;
};

class UI_PopUp_MissionWarning_Upgrade_Armory : public MissionWarningDialog {
public:
    static void Describe(engine::FieldSet<UI_PopUp_MissionWarning_Upgrade_Armory>& f);
    std::string ScreenName() const override { return "UI_PopUp_MissionWarning_Upgrade_Armory"; }
    GameDefine::GunType gunType = GameDefine::GunType::None;
    std::string weaponKey;
    std::optional<DataMission> dataMission;
    std::string itemSprite;

    void SetWeaponKey(const std::string& key, const std::optional<DataMission>& mission, const std::string& sprite,
                      GameDefine::GunType _gunType);
    void Click_Button_Upgrade();
    void Click_Button_Armory();

protected:
    void BindButtons() override;
};

namespace missionwarning {
// Hands the pressed item's proposal to the dialog `screen` it has just shown.
void HandOver(const std::string& screen, const Item_StageRecommended& item);
}  // namespace missionwarning
