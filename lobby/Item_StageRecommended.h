#pragma once
// One requirement of a stage in a side panel or a warning dialog, marked met or failed. Pressing a
// failed one picks the warning dialog that fits the player's weapons, searches the owned weapons for one
// to propose, opens the dialog and hands it the proposal. The choice reads the whole verdict list of the
// mission selection's active panel and the stores afresh, so every failed item of a stage picks the same
// dialog. Main thread; lobby only (it needs "UI_MissionMenu" open).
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
class Image;
class Text;
}  // namespace engine

class LocalizationItem;
class DataWeapon;

class Item_StageRecommended : public engine::Component {
public:
    ~Item_StageRecommended() override;
    static void Describe(engine::FieldSet<Item_StageRecommended>& f);

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> text_Tier, text_WeaponType, text_Status;
    engine::Ref<LocalizationItem> text_StatusName;
    engine::Ref<engine::GameObject> icon_ok, icon_Warning, icon_Danger;
    // Sprite names: the six stats (attack to reload), tiers by number, the four gun types.
    std::vector<std::string> abilitySprites, weaponTierSprites, weaponTypeSprites;

    GameDefine::NeedAbilityType needAbilityType = GameDefine::NeedAbilityType::Ability_MaxTier_Yes;
    // The requirement exactly as the stage row has it.
    std::string n;
    std::optional<DataMission> dataMission;
    std::string tempSprite;
    GameDefine::GunType tempGunType = GameDefine::GunType::None;
    std::string weaponKey;

    void Awake() override;
    void SetView(GameDefine::NeedAbilityType _needAbilityType, const std::string& _n);
    void Click_Button();

    bool CheckNeedUpgrade() const;
    bool CheckNeedChange() const;
    // The three searches; each returns a weapon key or "".
    std::string GetWeapon_OptimalAbility();
    std::string GetCurrentWeapon_NeedUpgrade();
    std::string GetWeapon_NeedUpgrade();
    static GameDefine::GunType GetGunType(const std::string& type);
    bool CheckMaxUpgrade() const { return false; }

    // The dialog a press opens ("" for none), by the five conditions in order; runs the searches.
    std::string ChooseDialog();

private:
    // The weapon against the row's tier, type and (current or fully upgraded) stats; a weapon passing
    // tier and type stores the row. The proposal when it matches, else "".
    std::string Match(const DataWeapon& weapon, const DataMission& row, int level, bool fullyUpgraded,
                      bool logSteps);
    // The owned weapons in list order: the first match, or the last one.
    std::string ScanOwned(bool fullyUpgraded, bool lastMatch);
    const std::vector<GameDefine::NeedAbilityType>* Verdicts() const;
    const DataMission* Row() const;
};

// The holder of a panel's or dialog's item list.
class StageRecommended : public engine::Component {
public:
    ~StageRecommended() override;
    static void Describe(engine::FieldSet<StageRecommended>& f);
    engine::Ref<engine::GameObject> scrollViewContent;
};
