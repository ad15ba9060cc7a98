/*
 * Shows the equipped weapon's stats against their scale, previews what an upgrade adds, and leads
 * the player to the part worth upgrading for a mission. Opening the screen fills the bars from the
 * computed weapon data and starts with no part chosen. When it was opened for a mission, the
 * requirement panel compares each needed stat with the weapon and names its icon after a failing
 * one; that name then picks the tab. Choosing a tab also rechecks the buy buttons, whose "max"
 * button tells the tab search whether to move on to another part. Two flags remember where the
 * player came from and decide which screen follows on closing.
 */
#include "armory/UI_UpgradeMenu.h"

#include <cstdlib>

#include "armory/ArmoryServices.h"
#include "armory/UI_ArmoryMenu_2_Status_Bar.h"
#include "armory/UI_UpgradeMenu_BuyButtons.h"
#include "armory/Weapon3DManager.h"
#include "core/GameUtils.h"
#include "core/MainMenu.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "core/data/LocalizationItem.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "core/ui/UIPopUpVisible.h"
#include "engine/data/Format.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/UI_TopMenu.h"
#include "mission/MissionLoadManager.h"

ENGINE_REGISTER_COMPONENT(UI_UpgradeMenu_SelectTab)
ENGINE_REGISTER_COMPONENT(UI_UpgradeMenu_SetData)
ENGINE_REGISTER_COMPONENT(Item_UpgradeMenu_NeedStatus)
ENGINE_REGISTER_COMPONENT(UI_UpgradeMenu_FromMissionWarning)
ENGINE_REGISTER_COMPONENT(UI_UpgradeMenu)

using GameDefine::PartsType;

namespace {
// Stats arrive as text. Empty or non-numeric text gives 0, which the callers below treat as no
// gain or no requirement.
float Number(const std::string& text) { return std::strtof(text.c_str(), nullptr); }
// Null when there is no main menu instance; callers then skip the camera work.
Weapon3DManager* Display() {
    MainMenu* lobby = MainMenu::Instance();
    return lobby ? lobby->weapon3DManager.Get() : nullptr;
}
std::string EquippedWeapon() {
    UserSecureDataManager* progress = armory::Progress();
    return progress ? progress->GetSelectedWeapon() : std::string();
}
// The second "_"-separated field of a name ("x_Attack" -> "Attack").
std::string SecondField(const std::string& name) {
    // "x_Range_2" gives "Range" as well, because the field ends at the next underscore. A name
    // without any underscore gives an empty string, which matches no stat.
    const size_t a = name.find('_');
    if (a == std::string::npos) return "";
    const size_t b = name.find('_', a + 1);
    return name.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
}
// Percent and seconds keep one decimal even when it is zero: 0.5 with "%" becomes "50.0%" and 2
// with "s" becomes "2.0s". Other units go through ValueText, which drops trailing zeros.
std::string UnitText(const std::string& unit, float value) {
    if (unit == "%") return engine::Format("{0:0.0}%", value * 100.0f);
    if (unit == "s") return engine::Format("{0:0.0}s", value);
    return UI_ArmoryMenu_2_Status_Bar::ValueText(value) + unit;
}
MissionLoadManager* Missions() {
    MainMenu* lobby = MainMenu::Instance();
    return lobby ? lobby->missionLoadManager.Get() : nullptr;
}
}  // namespace

// ---- tabs

void UI_UpgradeMenu_SelectTab::Describe(engine::FieldSet<UI_UpgradeMenu_SelectTab>& f) {
    f.Field("ui_UpgradeMenu", &UI_UpgradeMenu_SelectTab::ui_UpgradeMenu)
        .Field("Tab_Upgrade_On", &UI_UpgradeMenu_SelectTab::Tab_Upgrade_On)
        .Field("Tab_Upgrade_Off", &UI_UpgradeMenu_SelectTab::Tab_Upgrade_Off);
}

void UI_UpgradeMenu_SelectTab::Awake() {
    engine::Ref<UI_UpgradeMenu_SelectTab> self(this);
    // Wires the part types 1 to 7 to child objects by name, "Tab_" plus the type's text. Renaming
    // a tab object or an enum text breaks the link without a message, as a tab that is not found
    // is skipped.
    for (int t = 1; t <= 7; ++t) {
        const auto type = static_cast<PartsType>(t);
        engine::Transform* tab = GetTransform().Find("Tab_" + GameDefine::ToString(type));
        engine::Button* b = tab ? tab->GetGameObject()->GetComponent<engine::Button>() : nullptr;
        if (b)
            b->onClick.AddListener([self, type] {
                if (auto* s = self.Get()) s->Click(type);
            });
    }
}

// Lights one tab and rechecks the buy buttons, without touching the camera. Entry i of both arrays
// belongs to part type i + 1, so entry 0 is type 1; a type that matches no entry leaves all tabs
// unlit.
void UI_UpgradeMenu_SelectTab::SelectParts(PartsType partsType) {
    for (size_t i = 0; i < Tab_Upgrade_Off.size(); ++i) {
        const bool chosen = static_cast<int>(i) + 1 == static_cast<int>(partsType);
        if (auto* off = Tab_Upgrade_Off[i].Get()) off->SetActive(!chosen);
        // The loop runs over the "off" marks, so a shorter "on" array needs its own bound.
        if (i < Tab_Upgrade_On.size())
            if (auto* on = Tab_Upgrade_On[i].Get()) on->SetActive(chosen);
    }
    // Stored before CheckBuyButton, so that the check runs with the new part already current.
    currentPartsType = partsType;
    UI_UpgradeMenu* screen = ui_UpgradeMenu.Get();
    if (screen && screen->ui_UpgradeMenu_BuyButtons) screen->ui_UpgradeMenu_BuyButtons->CheckBuyButton(EquippedWeapon());
}

// What a press on a tab does: SelectParts plus the 3D view. All gun parts are set first, then the
// camera moves to the point and anchor of the chosen part. Without a display the tab still
// changes.
void UI_UpgradeMenu_SelectTab::Click(PartsType partsType) {
    Weapon3DManager* display = Display();
    if (display) display->SetAllGunParts();
    SelectParts(partsType);
    if (display) display->MoveGunCamera(display->PartCameraPoint(partsType), display->PartAnchor(partsType));
}

// ---- stat bars

void UI_UpgradeMenu_SetData::Describe(engine::FieldSet<UI_UpgradeMenu_SetData>& f) {
    f.Field("status_Attack", &UI_UpgradeMenu_SetData::status_Attack)
        .Field("status_Range", &UI_UpgradeMenu_SetData::status_Range)
        .Field("status_Stability", &UI_UpgradeMenu_SetData::status_Stability)
        .Field("status_MaxZoom", &UI_UpgradeMenu_SetData::status_MaxZoom)
        .Field("status_ClipSize", &UI_UpgradeMenu_SetData::status_ClipSize)
        .Field("status_ReloadTime", &UI_UpgradeMenu_SetData::status_ReloadTime);
}

// The entries of "Status_Max" are read by position: attack, range, stability, zoom, clip size,
// reload time. A missing entry gives a scale of 0, for which the bar's Fill returns 0.
void UI_UpgradeMenu_SetData::SetMaxStatus() {
    const auto max = armory::BalanceList("Status_Max");
    UI_ArmoryMenu_2_Status_Bar* bars[] = {status_Attack.Get(),  status_Range.Get(),    status_Stability.Get(),
                                          status_MaxZoom.Get(), status_ClipSize.Get(), status_ReloadTime.Get()};
    for (size_t i = 0; i < 6; ++i)
        if (bars[i]) bars[i]->SetMax(i < max.size() ? Number(max[i]) : 0.0f);
}

void UI_UpgradeMenu_SetData::ResetLvUp() {
    for (auto* bar : {status_Attack.Get(), status_Range.Get(), status_MaxZoom.Get(), status_ClipSize.Get(),
                      status_ReloadTime.Get()})
        if (bar) bar->SetLvUp(0.0f);
    // Stability has its own setter because its gain is shown as a percentage; 0 hides the mark in
    // both setters.
    if (auto* bar = status_Stability.Get()) bar->SetStabilityLvUp(0.0f);
}

// Previews one upgrade row on top of the current values. It reads each bar's normalStatus, so
// SetDatas must have run for the equipped weapon first. Marks and upgraded bars are reset before
// the gains are applied, so stats that this row does not change keep nothing from an earlier
// preview.
void UI_UpgradeMenu_SetData::SetLvUp(const DataParts_Spec& row) {
    ResetLvUp();
    for (auto* bar : {status_Attack.Get(), status_Range.Get(), status_Stability.Get(), status_MaxZoom.Get(),
                      status_ClipSize.Get(), status_ReloadTime.Get()})
        if (bar) bar->SetUpgrade(bar->normalStatus);
    const std::pair<UI_ArmoryMenu_2_Status_Bar*, const std::string*> gains[] = {
        {status_Attack.Get(), &row.attack}, {status_Range.Get(), &row.range},
        {status_MaxZoom.Get(), &row.maxZoom}, {status_ClipSize.Get(), &row.clipSize}};
    for (const auto& [bar, text] : gains) {
        // With a current attack of 120 and a row value of "15", the mark shows 15 and the upgraded
        // bar stands at 135. Zero, negative or unreadable values leave the bar as it was reset.
        const float gain = Number(*text);
        if (bar && gain > 0.0f) {
            bar->SetLvUp(gain);
            bar->SetUpgrade(bar->normalStatus + gain);
        }
    }
    if (auto* bar = status_Stability.Get(); bar && Number(row.stability) > 0.0f) {
        bar->SetStabilityLvUp(Number(row.stability));
        bar->SetUpgrade(bar->normalStatus + Number(row.stability));
    }
    // A shorter reload is the gain here.
    if (auto* bar = status_ReloadTime.Get(); bar && Number(row.reloadTime) < 0.0f) {
        // The negative number itself goes to the mark: -0.3 on a reload time of 2.4 gives an
        // upgraded value of 2.1, below the current one.
        bar->SetLvUp(Number(row.reloadTime));
        bar->SetUpgrade(bar->normalStatus + Number(row.reloadTime));
    }
}

// ---- required-stats panel

void Item_UpgradeMenu_NeedStatus::Describe(engine::FieldSet<Item_UpgradeMenu_NeedStatus>& f) {
    f.Field("icon_ok", &Item_UpgradeMenu_NeedStatus::icon_ok)
        .Field("icon_Warning", &Item_UpgradeMenu_NeedStatus::icon_Warning)
        .Field("icon_Danger", &Item_UpgradeMenu_NeedStatus::icon_Danger)
        .Field("unitText", &Item_UpgradeMenu_NeedStatus::unitText)
        .Field("normalText", &Item_UpgradeMenu_NeedStatus::normalText);
}

// Shows one required value with a single icon. A checker of 1 means the weapon meets it; any other
// number means it fails, drawn as danger in a Special mission and as a warning elsewhere, also
// when no mission manager exists. All icons go off first because the same row is reused between
// missions.
void Item_UpgradeMenu_NeedStatus::SetStatus(float value, int checker) {
    for (auto* icon : {icon_ok.Get(), icon_Warning.Get(), icon_Danger.Get()})
        if (icon) icon->GetGameObject()->SetActive(false);
    MissionLoadManager* missions = Missions();
    const bool special = missions && missions->currentMissionType == GameDefine::MissionType::Special;
    engine::Image* shown = checker == 1 ? icon_ok.Get() : special ? icon_Danger.Get() : icon_Warning.Get();
    if (shown) shown->GetGameObject()->SetActive(true);
    normalStatus = value;
    if (engine::Text* t = normalText.Get()) t->SetText(UnitText(unitText, value));
}

void UI_UpgradeMenu_FromMissionWarning::Describe(engine::FieldSet<UI_UpgradeMenu_FromMissionWarning>& f) {
    f.Field("iconSprite", &UI_UpgradeMenu_FromMissionWarning::iconSprite)
        .Field("itemText", &UI_UpgradeMenu_FromMissionWarning::itemText)
        .Field("status_Attack", &UI_UpgradeMenu_FromMissionWarning::status_Attack)
        .Field("status_Range", &UI_UpgradeMenu_FromMissionWarning::status_Range)
        .Field("status_Stability", &UI_UpgradeMenu_FromMissionWarning::status_Stability)
        .Field("status_MaxZoom", &UI_UpgradeMenu_FromMissionWarning::status_MaxZoom)
        .Field("status_ClipSize", &UI_UpgradeMenu_FromMissionWarning::status_ClipSize)
        .Field("status_ReloadTime", &UI_UpgradeMenu_FromMissionWarning::status_ReloadTime)
        .Field("abilitySprites", &UI_UpgradeMenu_FromMissionWarning::abilitySprites);
}

// Fills the panel from the mission's needs at the current level. Everything is hidden first, so a
// stat without a requirement stays hidden, and so does the whole content if no weapon data can be
// computed.
void UI_UpgradeMenu_FromMissionWarning::SetData(const DataMission& mission) {
    for (auto* row : {status_Attack.Get(), status_Range.Get(), status_Stability.Get(), status_MaxZoom.Get(),
                      status_ClipSize.Get(), status_ReloadTime.Get()})
        if (row) row->GetGameObject()->SetActive(false);
    if (LocalizationItem* t = itemText.Get()) t->GetGameObject()->SetActive(false);
    MissionLoadManager* missions = Missions();
    const int level = missions ? missions->currentLevel : 0;
    weaponKey = EquippedWeapon();
    const auto weapon = GameUtils::CalcWeaponData(weaponKey);
    if (!weapon) return;
    struct Stat {
        const DataMission::Column* need;
        const std::string* have;
        Item_UpgradeMenu_NeedStatus* row;
        size_t sprite;
        bool reload;
    };
    // The order is a priority, lowest first: each failing stat overwrites the icon, so the last
    // one wins. If reload time and range both fail, the icon shows range; a failing attack beats
    // all others. The numbers are positions in abilitySprites, which must be ordered attack,
    // range, stability, zoom, clip size, reload time.
    const Stat stats[] = {
        {&mission.Ability_ReloadTime, &weapon->normal_reloadTime, status_ReloadTime.Get(), 5, true},
        {&mission.Ability_Stability, &weapon->normal_stability, status_Stability.Get(), 2, false},
        {&mission.Ability_MaxZoom, &weapon->normal_maxZoom, status_MaxZoom.Get(), 3, false},
        {&mission.Ability_ClipSize, &weapon->normal_clipSize, status_ClipSize.Get(), 4, false},
        {&mission.Ability_Range, &weapon->normal_range, status_Range.Get(), 1, false},
        {&mission.Ability_Attack, &weapon->normal_attack, status_Attack.Get(), 0, false},
    };
    for (const Stat& s : stats) {
        // Skips a stat whose column is absent or has no entry for the current level.
        if (!*s.need || level < 0 || level >= static_cast<int>((*s.need)->size())) continue;
        const float need = Number((**s.need)[static_cast<size_t>(level)]);
        // A need of 0 or less counts as no requirement, so its row stays hidden.
        if (need <= 0.0f) continue;
        const float have = Number(*s.have);
        // An equal reload time fails: the stage wants a faster one.
        const bool fails = s.reload ? need <= have : need > have;
        if (s.row) {
            s.row->GetGameObject()->SetActive(true);
            // The row shows the value the mission asks for, not the one the weapon has.
            s.row->SetStatus(need, fails ? 0 : 1);
        }
        if (fails && s.sprite < abilitySprites.size())
            if (engine::Image* icon = iconSprite.Get()) {
                icon->sprite = abilitySprites[s.sprite];
                // The object is renamed along with the sprite because the screen reads the
                // object's name afterwards to choose a tab. Changing one without the other would
                // separate the icon from the tab.
                icon->GetGameObject()->SetName(abilitySprites[s.sprite]);
            }
    }
    // Runs after the loop, when the icon holds its final sprite, so the text matches the stat that
    // won.
    if (engine::Image* icon = iconSprite.Get()) GetDataFromName(icon->sprite);
}

// Turns a sprite name into the stat's caption: "x_Range" leads to the key
// "UI_ArmoryMenu_2_SideMenu_Status_Range_Text". The caption object was hidden by SetData and is
// switched on again here.
void UI_UpgradeMenu_FromMissionWarning::GetDataFromName(const std::string& name) {
    LocalizationItem* t = itemText.Get();
    if (!t) return;
    t->key = "UI_ArmoryMenu_2_SideMenu_Status_" + SecondField(name) + "_Text";
    t->GetGameObject()->SetActive(true);
    t->SetText();
}

// ---- screen

void UI_UpgradeMenu::Describe(engine::FieldSet<UI_UpgradeMenu>& f) {
    f.Field("uiTopMenu", &UI_UpgradeMenu::uiTopMenu)
        .Field("weaponName", &UI_UpgradeMenu::weaponName)
        .Field("ui_UpgradeMenu_SetData", &UI_UpgradeMenu::ui_UpgradeMenu_SetData)
        .Field("ui_UpgradeMenu_SelectTab", &UI_UpgradeMenu::ui_UpgradeMenu_SelectTab)
        .Field("ui_UpgradeMenu_BuyButtons", &UI_UpgradeMenu::ui_UpgradeMenu_BuyButtons)
        .Field("ui_UpgradeMenu_FromMissionWarning", &UI_UpgradeMenu::ui_UpgradeMenu_FromMissionWarning);
}

void UI_UpgradeMenu::Awake() {
    engine::Ref<UI_UpgradeMenu> self(this);
    if (auto* visible = GetComponent<UIPopUpVisible>()) {
        visible->ShowCallback.AddListener([self] {
            if (auto* s = self.Get()) s->ShowCallback();
        });
        visible->HideCallback.AddListener([self] {
            if (auto* s = self.Get()) s->HideCallback();
        });
    }
}

// Prepares the screen from scratch on each opening. It switches the mission panel off, so
// OpenForMission, which switches it on, has to come after this for the panel to be visible.
void UI_UpgradeMenu::ShowCallback() {
    if (auto* panel = ui_UpgradeMenu_FromMissionWarning.Get()) panel->GetGameObject()->SetActive(false);
    if (UIPopUpManager* ui = armory::Screens()) ui->HideOthers("UI_UpgradeMenu");
    SetDatas();
    if (engine::Text* t = weaponName.Get()) {
        LocalizationDataManager_v2* texts = armory::Texts();
        auto entry = texts ? texts->GetData(texts->language, EquippedWeapon() + "_Name") : std::nullopt;
        // The name is blank when the text data or the entry is missing, so the name of an earlier
        // weapon does not remain.
        t->SetText(entry ? entry->Localization_Data : std::string());
    }
    // Uses SelectParts and not Click, so opening the screen does not move the gun camera to a
    // part.
    if (auto* tabs = ui_UpgradeMenu_SelectTab.Get()) tabs->SelectParts(PartsType::None);
}

// Reloads the bars and, for a mission, the panel and the tab. The scale is set before the values,
// as the bar length depends on both. Current and upgraded value are set equal, which means no
// preview.
void UI_UpgradeMenu::SetDatas() {
    UI_UpgradeMenu_SetData* data = ui_UpgradeMenu_SetData.Get();
    if (data) {
        data->SetMaxStatus();
        data->ResetLvUp();
        if (const auto stats = GameUtils::CalcWeaponData(EquippedWeapon())) {
            const std::pair<UI_ArmoryMenu_2_Status_Bar*, const std::string*> rows[] = {
                {data->status_Attack.Get(), &stats->normal_attack},   {data->status_Range.Get(), &stats->normal_range},
                {data->status_Stability.Get(), &stats->normal_stability},
                {data->status_MaxZoom.Get(), &stats->normal_maxZoom}, {data->status_ClipSize.Get(), &stats->normal_clipSize},
                {data->status_ReloadTime.Get(), &stats->normal_reloadTime}};
            for (const auto& [bar, value] : rows) {
                if (!bar) continue;
                bar->SetNormal(Number(*value));
                bar->SetUpgrade(Number(*value));
            }
        }
    }
    UI_UpgradeMenu_FromMissionWarning* panel = ui_UpgradeMenu_FromMissionWarning.Get();
    // The stored mission is compared again on each reload, so after the weapon's stats change the
    // panel and the suggested tab follow them.
    if (dataMission && panel) {
        panel->SetData(*dataMission);
        if (panel->iconSprite) SelectTabFromName(panel->iconSprite->GetGameObject()->Name());
    }
}

void UI_UpgradeMenu::From_PopUp_MissionWarning(const DataMission& mission) {
    fromWarning = true;
    OpenForMission(mission);
}

// Only marks the way back to the ranking; unlike the overload with a mission it opens no panel and
// leaves the stored mission alone.
void UI_UpgradeMenu::From_GrobalRanking() {
    GameUtils::Log("UI_UpgradeMenu From_GrobalRanking");
    fromRanking = true;
}

void UI_UpgradeMenu::From_GrobalRanking(const DataMission& mission) {
    fromRanking = true;
    OpenForMission(mission);
}

void UI_UpgradeMenu::OpenForMission(const DataMission& mission) {
    // Stored before the panel check, so a later SetDatas knows the mission too. It is kept until
    // HideCallback.
    dataMission = mission;
    UI_UpgradeMenu_FromMissionWarning* panel = ui_UpgradeMenu_FromMissionWarning.Get();
    if (!panel) return;
    panel->GetGameObject()->SetActive(true);
    panel->SetData(mission);
    if (panel->iconSprite) SelectTabFromName(panel->iconSprite->GetGameObject()->Name());
}

// Reads the state of the "max" button, so the answer is as fresh as the last CheckBuyButton and
// concerns the tab that was current then. ActiveSelf looks at the button's own switch and ignores
// hidden parents. False if the button is not assigned.
bool UI_UpgradeMenu::AtMax() const {
    const UI_UpgradeMenu_BuyButtons* block = ui_UpgradeMenu_BuyButtons.Get();
    const engine::GameObject* max = block && block->upgradeButton_Max ? block->upgradeButton_Max->GetGameObject() : nullptr;
    return max && max->ActiveSelf();
}

// Goes through Click, which rechecks the buy buttons, so AtMax can be asked about the new tab
// right afterwards.
void UI_UpgradeMenu::ChooseTab(PartsType partsType) {
    if (auto* tabs = ui_UpgradeMenu_SelectTab.Get()) tabs->Click(partsType);
}

void UI_UpgradeMenu::Refresh() {
    if (auto* block = ui_UpgradeMenu_BuyButtons.Get()) block->CheckBuyButton(EquippedWeapon());
}

// Leads from a failing stat to a part that can improve it. tempStatus holds the stat of the
// previous call: for the same stat the current tab is kept and just rechecked, so a reload does
// not throw the player back to the first part. A name with an unknown stat changes nothing.
void UI_UpgradeMenu::SelectTabFromName(const std::string& name) {
    const std::string stat = SecondField(name);
    const bool same = stat == tempStatus;
    UserSecureDataManager* progress = armory::Progress();
    const bool pvp = progress && progress->GetUserMode() == GameDefine::UserMode::PvP;
    if (stat == "Attack") {
        same ? Refresh() : ChooseTab(PartsType::Ammo);
        // Walks on while the current part is at its maximum. With Ammo and Muzzle at maximum and
        // Body not, it stops at Body. Grip is tried in PvP mode only, and if every part is at
        // maximum the last one tried stays chosen.
        for (PartsType next : {PartsType::Muzzle, PartsType::Body, PartsType::Grip}) {
            if (!AtMax()) break;
            if (next == PartsType::Grip && !pvp) break;
            ChooseTab(next);
        }
        tempStatus = stat;
    } else if (stat == "Range" || stat == "Stability" || stat == "ReloadTime") {
        // Range tries Muzzle, then Body; Stability tries Grip, then Body; ReloadTime tries Grip,
        // then Ammo. The second part is taken without asking whether it is at maximum itself.
        const PartsType first = stat == "Range" ? PartsType::Muzzle : PartsType::Grip;
        const PartsType then = stat == "ReloadTime" ? PartsType::Ammo : PartsType::Body;
        same ? Refresh() : ChooseTab(first);
        if (AtMax()) ChooseTab(then);
        tempStatus = stat;
    } else if (stat == "MaxZoom" || stat == "ClipSize") {
        // Each of these stats has a single part, so a repeat has nowhere else to go.
        if (same) return;
        ChooseTab(stat == "MaxZoom" ? PartsType::Scope : PartsType::Magazine);
        tempStatus = stat;
    }
}

// Resets what belongs to this visit and opens the screen the player came from: the ranking, the
// mission menu, or the play menu if neither flag is set.
void UI_UpgradeMenu::HideCallback() {
    GameUtils::Log(std::string("UI_UpgradeMenu HideCallback : ") + (fromRanking ? "True" : "False") + ", " +
                   (fromWarning ? "True" : "False"));
    // Without this, the next visit for the same stat would count as a repeat and would not open
    // its tab.
    tempStatus.clear();
    dataMission.reset();
    UIPopUpManager* ui = armory::Screens();
    Weapon3DManager* display = Display();
    auto returnCamera = [display] {
        if (!display) return;
        display->ResetMoveGunCamera();
        display->GunAutoRotation();
    };
    // Copies are taken because the branches clear the members; the last test still has to know
    // whether either was set. If both were set, both return paths run, ranking first.
    const bool ranking = fromRanking;
    const bool warning = fromWarning;
    if (ranking) {
        fromRanking = false;
        returnCamera();
        armory::ReturnToRanking();
    }
    if (warning) {
        fromWarning = false;
        returnCamera();
        if (ui) ui->Show("UI_MissionMenu");
    }
    if (!ranking && !warning) {
        if (ui) ui->Show("UI_PlayMenu");
        returnCamera();
    }
}

void UI_UpgradeMenu::Test() { GameUtils::Log(std::string("UI_UpgradeMenu Test : max ") + (AtMax() ? "True" : "False")); }
