/*
 * Shows one stage requirement as met or failed and, on a press, picks a warning dialog and a
 * weapon to propose. SetView draws the item from a verdict and the requirement text. A press runs
 * ChooseDialog, which reads the verdicts and the mission row of the active side panel and tries
 * the owned weapons through Match, first with their current stats and then fully upgraded. The
 * searches leave results in members (weaponKey, tempGunType, dataMission), so ChooseDialog has to
 * run before this item is handed to the dialog.
 */
#include "lobby/Item_StageRecommended.h"

#include <algorithm>
#include <cstdlib>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/DataWeapon.h"
#include "core/data/LocalizationItem.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/log/EventLog.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/SelectionTexts.h"
#include "lobby/UI_MissionMenu.h"
#include "lobby/UI_MissionMenu_SideMenu.h"
#include "screens/MissionWarningDialogs.h"
#include "mission/MissionLoadManager.h"

using GameDefine::GunType;
using GameDefine::MissionType;
using GameDefine::NeedAbilityType;

namespace {
// Empty or non-numeric text gives 0, and Match takes a requirement of 0 as no requirement.
float Number(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

void Show(engine::Component* c, bool on) {
    if (c) c->GetGameObject()->SetActive(on);
}
void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Indexed by TypeIndex: type "2" is index 1, the assault rifle key. The order has to stay that of
// the type numbers.
const char* const kTypeTextKeys[] = {
    "UI_ArmoryMenu_1_Button_2_Button_SniperRifle_Text", "UI_ArmoryMenu_1_Button_2_Button_AssaultRifle_Text",
    "UI_ArmoryMenu_1_Button_2_Button_Shotgunl_Text", "UI_ArmoryMenu_1_Button_2_Button_Pistol_Text"};
// Indexed by SetView's kind minus 2, the same index it uses for abilitySprites, so both lists must
// keep one order.
const char* const kStatTextKeys[] = {
    "UI_ArmoryMenu_2_SideMenu_Status_Attack_Text",   "UI_ArmoryMenu_2_SideMenu_Status_Range_Text",
    "UI_ArmoryMenu_2_SideMenu_Status_Stability_Text", "UI_ArmoryMenu_2_SideMenu_Status_MaxZoom_Text",
    "UI_ArmoryMenu_2_SideMenu_Status_ClipSize_Text", "UI_ArmoryMenu_2_SideMenu_Status_ReloadTime_Text"};

// "1".."4" -> 0..3; -1 for any other type text.
int TypeIndex(const std::string& n) { return n.size() == 1 && n[0] >= '1' && n[0] <= '4' ? n[0] - '1' : -1; }

// An index outside the list gives "", which SetView's setIcon ignores, so the icon then keeps the
// sprite it had.
std::string SpriteAt(const std::vector<std::string>& sprites, int i) {
    return i >= 0 && static_cast<size_t>(i) < sprites.size() ? sprites[static_cast<size_t>(i)] : std::string();
}

// Looks the screen up by name among the pop-ups the manager holds and opens nothing. A missing
// core, manager, entry or object gives nullptr.
UI_MissionMenu* OpenMissionMenu() {
    MainCore* core = MainCore::Instance();
    UIPopUpManager* ui = core ? core->uiPopUpManager : nullptr;
    if (!ui) return nullptr;
    auto it = ui->popUpBufferList.find("UI_MissionMenu");
    engine::GameObject* go = it != ui->popUpBufferList.end() ? it->second.Get() : nullptr;
    return go ? go->GetComponent<UI_MissionMenu>() : nullptr;
}

// This is the panel UI_MissionMenu::SetLevel chose last, so it changes with the mission type.
UI_MissionMenu_SideMenu* ActivePanel() {
    UI_MissionMenu* menu = OpenMissionMenu();
    return menu ? menu->ui_MissionMenu_SideMenu.Get() : nullptr;
}
}  // namespace

Item_StageRecommended::~Item_StageRecommended() = default;

void Item_StageRecommended::Describe(engine::FieldSet<Item_StageRecommended>& f) {
    f.Field("icon", &Item_StageRecommended::icon)
        .Field("text_Tier", &Item_StageRecommended::text_Tier)
        .Field("text_WeaponType", &Item_StageRecommended::text_WeaponType)
        .Field("text_Status", &Item_StageRecommended::text_Status)
        .Field("text_StatusName", &Item_StageRecommended::text_StatusName)
        .Field("icon_ok", &Item_StageRecommended::icon_ok)
        .Field("icon_Warning", &Item_StageRecommended::icon_Warning)
        .Field("icon_Danger", &Item_StageRecommended::icon_Danger)
        .Field("abilitySprites", &Item_StageRecommended::abilitySprites)
        .Field("weaponTierSprites", &Item_StageRecommended::weaponTierSprites)
        .Field("weaponTypeSprites", &Item_StageRecommended::weaponTypeSprites);
}

void Item_StageRecommended::Awake() {
    if (auto* b = GetComponent<engine::Button>())
        b->onClick.AddListener([self = engine::Ref<Item_StageRecommended>(this)] {
            if (self) self->Click_Button();
        });
}

// The verdict packs two facts: half its value is the kind of requirement (0 tier, 1 weapon type, 2
// to 7 the stats), and an odd value means failed. Value 5, for example, gives kind 2 and failed:
// the attack requirement is not met. Labels and marks are all hidden first because the branches
// below only switch things on; without that, a second call would leave parts of the first view.
void Item_StageRecommended::SetView(NeedAbilityType _needAbilityType, const std::string& _n) {
    needAbilityType = _needAbilityType;
    n = _n;
    Show(icon.Get(), true);
    Show(text_Tier.Get(), false);
    Show(text_WeaponType.Get(), false);
    Show(text_StatusName.Get(), false);
    Show(text_Status.Get(), false);
    Show(icon_ok.Get(), false);
    Show(icon_Warning.Get(), false);
    Show(icon_Danger.Get(), false);
    const int value = static_cast<int>(needAbilityType);
    const int kind = value / 2;
    const bool failed = value % 2 == 1;
    engine::Image* picture = icon.Get();
    auto setIcon = [&](const std::string& sprite) {
        if (picture && !sprite.empty()) picture->sprite = sprite;
    };
    // Has to run after setIcon, since it copies the sprite the icon holds at that moment.
    auto keepIcon = [&] { tempSprite = picture ? picture->sprite : std::string(); };
    if (kind == 0) {
        Show(text_Tier.Get(), true);
        // The tier number is itself the index, so tier "2" takes the third sprite.
        setIcon(SpriteAt(weaponTierSprites, std::atoi(n.c_str())));
        Show(failed ? icon_Danger.Get() : icon_ok.Get(), true);
        if (failed) keepIcon();
    } else if (kind == 1) {
        // For an unknown type text the label key, the icon and tempGunType stay as they were, but
        // the label and a failed mark are still shown.
        const int type = TypeIndex(n);
        if (type >= 0) {
            if (engine::Text* t = text_WeaponType.Get())
                if (auto* item = t->GetGameObject()->GetComponent<LocalizationItem>()) item->key = kTypeTextKeys[type];
            setIcon(SpriteAt(weaponTypeSprites, type));
        }
        Show(text_WeaponType.Get(), true);
        if (failed) {
            Show(icon_Danger.Get(), true);
            if (type >= 0) {
                keepIcon();
                tempGunType = static_cast<GunType>(type + 1);
            }
        } else {
            UserSecureDataManager* progress = selection::Progress();
            const auto weapon = progress ? GameUtils::CalcWeaponData(progress->GetSelectedWeapon()) : std::nullopt;
            // A met verdict is not enough for the mark: when the selected weapon is of another
            // type than this text, the item stays without one.
            if (weapon && weapon->weaponType == n) Show(icon_ok.Get(), true);
        }
    } else if (kind >= 2 && kind <= 7) {
        const int stat = kind - 2;
        if (engine::Text* t = text_Status.Get()) t->SetText(n);
        Show(text_Status.Get(), true);
        if (LocalizationItem* name = text_StatusName.Get()) name->key = kStatTextKeys[stat];
        Show(text_StatusName.Get(), true);
        setIcon(SpriteAt(abilitySprites, stat));
        if (!failed) {
            Show(icon_ok.Get(), true);
        } else {
            const MissionLoadManager* s = selection::Selection();
            // A failed stat is marked as danger in a Special mission and as a warning in the
            // others.
            const bool special = s && s->currentMissionType == MissionType::Special;
            Show(special ? icon_Danger.Get() : icon_Warning.Get(), true);
            keepIcon();
        }
    }
}

// The pointer leads into the panel's own list, so use it at once and do not store it.
const std::vector<NeedAbilityType>* Item_StageRecommended::Verdicts() const {
    UI_MissionMenu_SideMenu* panel = ActivePanel();
    return panel ? &panel->needAbilityTypeList : nullptr;
}

// Points into the panel's optional row, and is nullptr as well when the panel holds no row.
const DataMission* Item_StageRecommended::Row() const {
    UI_MissionMenu_SideMenu* panel = ActivePanel();
    return panel && panel->currentDataMission ? &*panel->currentDataMission : nullptr;
}

// The odd values 5 to 15 are the failed stats, attack to reload time, in the numbering SetView
// decodes.
bool Item_StageRecommended::CheckNeedUpgrade() const {
    const auto* list = Verdicts();
    return list && std::any_of(list->begin(), list->end(), [](NeedAbilityType v) {
               const int i = static_cast<int>(v);
               return i >= 5 && i <= 15 && i % 2 == 1;
           });
}

// A failed tier or type calls for another weapon: Match compares both the same way for current and
// upgraded stats, so upgrading cannot cure them.
bool Item_StageRecommended::CheckNeedChange() const {
    const auto* list = Verdicts();
    return list && std::any_of(list->begin(), list->end(), [](NeedAbilityType v) {
               return v == NeedAbilityType::Ability_MaxTier_No || v == NeedAbilityType::Ability_WeaponType_No;
           });
}

// Type "3" gives the gun type with value 3; any text outside "1" to "4" falls back to SniperRifle.
GunType Item_StageRecommended::GetGunType(const std::string& type) {
    const int i = TypeIndex(type);
    return i >= 0 ? static_cast<GunType>(i + 1) : GunType::SniperRifle;
}

// Members are written on the way: dataMission once tier and type pass, even if the stats then
// fail, and tempGunType on a full match. A try that fails therefore keeps the gun type of an
// earlier one.
std::string Item_StageRecommended::Match(const DataWeapon& w, const DataMission& row, int level, bool fullyUpgraded,
                                         bool logSteps) {
    UserSecureDataManager* progress = selection::Progress();
    const int maxSpecial = progress ? progress->GetMaxClearChapter(MissionType::Special) : -1;
    const int tier = std::atoi(w.tier.c_str());
    const std::string needTier = selection::At(row.Ability_MaxTier, level);
    // Two ways to pass: the exact tier of the row, or a tier no higher than one above the highest
    // cleared Special chapter. With chapter 2 cleared, a tier 3 weapon passes whatever the row
    // asks; with -1 the bound is 0.
    if (!(w.tier == needTier || tier <= maxSpecial + 1)) return {};
    const std::string a = selection::At(row.Ability_WeaponType, level);
    std::string b = selection::At(row.Ability_WeaponType2, level), c = selection::At(row.Ability_WeaponType3, level);
    // Empty alternatives become "0" so that they cannot equal a weapon whose type text is empty. A
    // "0" in the first column lifts the type rule altogether.
    if (b.empty()) b = "0";
    if (c.empty()) c = "0";
    if (!(a == "0" || w.weaponType == a || w.weaponType == b || w.weaponType == c)) return {};
    dataMission = row;
    // Pairs each requirement column with the weapon stat to test; the order must match kNames,
    // which shares the index.
    const std::pair<const DataMission::Column*, const std::string*> atLeast[] = {
        {&row.Ability_Attack, fullyUpgraded ? &w.max_attack : &w.normal_attack},
        {&row.Ability_Range, fullyUpgraded ? &w.max_range : &w.normal_range},
        {&row.Ability_Stability, fullyUpgraded ? &w.max_stability : &w.normal_stability},
        {&row.Ability_MaxZoom, fullyUpgraded ? &w.max_maxZoom : &w.normal_maxZoom},
        {&row.Ability_ClipSize, fullyUpgraded ? &w.max_clipSize : &w.normal_clipSize}};
    static const char* const kNames[] = {"Attack", "Range", "Stability", "MaxZoom", "ClipSize"};
    bool ok = true;
    for (size_t i = 0; i < 5; ++i) {
        const float need = Number(selection::At(*atLeast[i].first, level));
        // Reaching the requirement is enough: a need of 50 passes with 50 and fails with 49. Since
        // ok never returns to true, each logged value stands for all stats tested so far.
        if (need > 0 && need > Number(*atLeast[i].second)) ok = false;
        if (logSteps)
            GameUtils::Log(std::string("GetCurrentWeapon_NeedUpgrade ") + kNames[i] + " : " + (ok ? "True" : "False"));
    }
    // Strict: a reload equal to the requirement is not proposed.
    const float reload = Number(selection::At(row.Ability_ReloadTime, level));
    // A shorter reload is better, so the comparison turns round: a need of 3 passes with 2.9 and
    // fails with 3.
    if (reload > 0 && !(reload > Number(fullyUpgraded ? w.max_reloadTime : w.normal_reloadTime))) ok = false;
    if (logSteps) GameUtils::Log(std::string("GetCurrentWeapon_NeedUpgrade ReloadTime : ") + (ok ? "True" : "False"));
    if (!ok) return {};
    tempGunType = GetGunType(w.weaponType);
    return "Key_" + w.prefab_Ingame;
}

std::string Item_StageRecommended::ScanOwned(bool fullyUpgraded, bool lastMatch) {
    UserSecureDataManager* progress = selection::Progress();
    const DataMission* row = Row();
    const MissionLoadManager* s = selection::Selection();
    std::string found;
    if (!progress || !row || !s) return found;
    // Keys without weapon data are skipped. When the scan goes on to the last match, the returned
    // key and tempGunType still belong together, because each match replaces both.
    for (const std::string& key : progress->GetBuyWeaponList())
        if (auto w = GameUtils::CalcWeaponData(key)) {
            std::string match = Match(*w, *row, s->currentLevel, fullyUpgraded, false);
            if (match.empty()) continue;
            found = match;
            if (!lastMatch) break;
        }
    return found;
}

std::string Item_StageRecommended::GetWeapon_OptimalAbility() { return ScanOwned(false, false); }

// Tests the selected weapon alone, with its fully upgraded stats.
std::string Item_StageRecommended::GetCurrentWeapon_NeedUpgrade() {
    UserSecureDataManager* progress = selection::Progress();
    const DataMission* row = Row();
    const MissionLoadManager* s = selection::Selection();
    if (!progress || !row || !s) return {};
    const auto w = GameUtils::CalcWeaponData(progress->GetSelectedWeapon());
    return w ? Match(*w, *row, s->currentLevel, true, true) : std::string();
}

std::string Item_StageRecommended::GetWeapon_NeedUpgrade() {
    const std::string current = GetCurrentWeapon_NeedUpgrade();
    // Otherwise the last owned weapon that can reach the stage wins.
    return current.empty() ? ScanOwned(true, true) : current;
}

// Each step relies on the ones before it having failed. Say only attack fails in a Normal mission:
// U is true, X and S are false. If no owned weapon meets the stage as it is, the second and third
// conditions do not apply, and the fourth looks for a weapon that would meet it after upgrades.
std::string Item_StageRecommended::ChooseDialog() {
    weaponKey.clear();
    const bool U = CheckNeedUpgrade(), X = CheckNeedChange();
    const MissionLoadManager* s = selection::Selection();
    const bool S = s && s->currentMissionType == MissionType::Special;
    if (U || X) {
        weaponKey = GetWeapon_OptimalAbility();
        if (!weaponKey.empty()) return "UI_PopUp_MissionWarning_Armory_WeaponEquipment";
    }
    if ((X || S) && U) {
        weaponKey = GetWeapon_NeedUpgrade();
        if (!weaponKey.empty()) return "UI_PopUp_MissionWarning_Upgrade_Armory";
    }
    // With S and U both true the search above has already come back empty, so a Special mission
    // with a failed stat ends here at the latest. So does a failed tier or type for which no
    // weapon was found.
    if (X || (S && U && GetWeapon_NeedUpgrade().empty())) return "UI_PopUp_MissionWarning_Armory_CanNotPlay";
    // What gets this far is a failed stat alone, outside Special missions.
    if (U || X) {
        weaponKey = GetWeapon_NeedUpgrade();
        if (!weaponKey.empty()) {
            GameUtils::Log("Item_StageRecommended weaponKey : " + weaponKey);
            return "UI_PopUp_MissionWarning_Upgrade";
        }
        if (GetWeapon_OptimalAbility().empty()) GetWeapon_NeedUpgrade();
        return "UI_PopUp_MissionWarning_Armory";
    }
    return {};
}

void Item_StageRecommended::Click_Button() {
    // This call fills weaponKey, which the event below reports, so it has to come first.
    const std::string dialog = ChooseDialog();
    if (dialog.empty()) {
        GameUtils::Log("Item_StageRecommended / Click_Button () / no requirement failed; no warning");
        return;
    }
    MainCore* core = MainCore::Instance();
    if (core && core->uiPopUpManager) core->uiPopUpManager->Show(dialog);
    missionwarning::HandOver(dialog, *this);
    engine::EventLog::Emit("mission_warning",
                           {{"dialog", dialog}, {"weaponKey", weaponKey}, {"gunType", GameDefine::ToString(tempGunType)},
                            {"requirement", GameDefine::ToString(needAbilityType)}},
                           "warning " + dialog + (weaponKey.empty() ? "" : " proposing " + weaponKey));
}

StageRecommended::~StageRecommended() = default;

void StageRecommended::Describe(engine::FieldSet<StageRecommended>& f) {
    f.Field("scrollViewContent", &StageRecommended::scrollViewContent);
}

ENGINE_REGISTER_COMPONENT(Item_StageRecommended)
ENGINE_REGISTER_COMPONENT(StageRecommended)
