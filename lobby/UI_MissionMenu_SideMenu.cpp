#include "lobby/UI_MissionMenu_SideMenu.h"

#include <algorithm>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/DataWeapon.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/object/ComponentRegistry.h"

using GameDefine::NeedAbilityType;

namespace {
double Number(const std::string* text) {
    if (!text) return 0;
    try {
        return std::stod(*text);
    } catch (...) {
        return 0;
    }
}
double Number(const std::string& text) { return Number(&text); }
}  // namespace

UI_MissionMenu_SideMenu::~UI_MissionMenu_SideMenu() = default;

void UI_MissionMenu_SideMenu::SetMission(GameDefine::MissionType, int) {}

bool UI_MissionMenu_SideMenu::CheckGameStart() {
    return std::none_of(needAbilityTypeList.begin(), needAbilityTypeList.end(), IsNo);
}

void UI_MissionMenu_SideMenu::CheckNeedAbility(int, GameDefine::MissionType, int level) {
    needAbilityTypeList.clear();
    MainCore* core = MainCore::Instance();
    if (!currentDataMission || !core || !core->userSecureDataManager) return;
    const auto weapon = GameUtils::CalcWeaponData(core->userSecureDataManager->GetSelectedWeapon());
    if (!weapon) return;
    const DataMission& m = *currentDataMission;
    const size_t i = static_cast<size_t>(std::max(level, 0));
    auto judge = [&](const DataMission::Column& column, double have, NeedAbilityType yes, bool lowerIsBetter = false) {
        const double need = Number(DataMission::At(column, i));
        if (need <= 0) return;
        const bool met = lowerIsBetter ? have <= need : have >= need;
        needAbilityTypeList.push_back(met ? yes : static_cast<NeedAbilityType>(static_cast<int>(yes) + 1));
    };
    judge(m.Ability_MaxTier, Number(weapon->tier), NeedAbilityType::Ability_MaxTier_Yes);
    if (const std::string* type = DataMission::At(m.Ability_WeaponType, i); type && *type != "0") {
        bool met = weapon->weaponType == *type;
        for (const auto* other : {DataMission::At(m.Ability_WeaponType2, i), DataMission::At(m.Ability_WeaponType3, i)})
            met |= other && *other != "0" && weapon->weaponType == *other;
        needAbilityTypeList.push_back(met ? NeedAbilityType::Ability_WeaponType_Yes : NeedAbilityType::Ability_WeaponType_No);
    }
    judge(m.Ability_Attack, Number(weapon->normal_attack), NeedAbilityType::Ability_Attack_Yes);
    judge(m.Ability_Range, Number(weapon->normal_range), NeedAbilityType::Ability_Range_Yes);
    judge(m.Ability_Stability, Number(weapon->normal_stability), NeedAbilityType::Ability_Stability_Yes);
    judge(m.Ability_MaxZoom, Number(weapon->normal_maxZoom), NeedAbilityType::Ability_MaxZoom_Yes);
    judge(m.Ability_ClipSize, Number(weapon->normal_clipSize), NeedAbilityType::Ability_ClipSize_Yes);
    judge(m.Ability_ReloadTime, Number(weapon->normal_reloadTime), NeedAbilityType::Ability_ReloadTime_Yes, true);
}
