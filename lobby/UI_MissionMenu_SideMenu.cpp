/*
 * Fills the side panel for one selected stage and decides whether that stage may start. SetMission
 * drives the refresh: SetMissionInfo loads the mission row into currentDataMission,
 * CheckNeedAbility judges the selected weapon against that row into needAbilityTypeList, and
 * AddNeedAbility turns the list into items. Each of these steps reads what the one before it
 * stored, so their order must stay. CheckGameStart later reads the verdicts back from the items in
 * the container. The arrows change nothing here themselves but ask ui_MissionMenu for the new
 * level.
 */
#include "lobby/UI_MissionMenu_SideMenu.h"

#include <algorithm>
#include <cstdlib>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/MainMenu.h"
#include "core/data/DataWeapon.h"
#include "core/data/LocalizationDataManager.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lobby/Item_StageRecommended.h"
#include "lobby/SelectionTexts.h"
#include "lobby/UI_MissionMenu.h"
#include "mission/MissionLoadManager.h"
#include "net/TitlePanel.h"

using GameDefine::MissionType;
using GameDefine::NeedAbilityType;

namespace {
// A verdict's stat as the stage panel names it.
std::string ShortfallName(GameDefine::NeedAbilityType v) {
    using N = GameDefine::NeedAbilityType;
    // Only the failed verdicts have a short name, because the summary in CheckNeedAbility lists
    // failures only; anything else falls back to its enum text.
    switch (v) {
        case N::Ability_MaxTier_No: return "tier";
        case N::Ability_WeaponType_No: return "weapon type";
        case N::Ability_Attack_No: return "attack";
        case N::Ability_Range_No: return "range";
        case N::Ability_Stability_No: return "stability";
        case N::Ability_MaxZoom_No: return "zoom";
        case N::Ability_ClipSize_No: return "clip size";
        case N::Ability_ReloadTime_No: return "reload time";
        default: return GameDefine::ToString(v);
    }
}

// Empty or non-numeric text gives 0, which Judge takes as "no requirement" for the numeric stats.
float Number(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

// Shows exactly one object of an arrow pair. Either may be null, since the arrow fields are
// optional.
void SetOn(engine::GameObject* on, engine::GameObject* off, bool usable) {
    if (on) on->SetActive(usable);
    if (off) off->SetActive(!usable);
}

// The requirement text an item of this verdict shows; "" for the weapon-type kind (one item per array).
std::string RequirementText(const DataMission& row, NeedAbilityType verdict, int level) {
    // Verdicts are numbered in pairs, the failed one directly after the met one, so half the value
    // names the stat for both. For example 4 and 5 both give 2, the attack column. Changing the
    // enum order breaks this mapping.
    switch (static_cast<int>(verdict) / 2) {
        case 0: return selection::At(row.Ability_MaxTier, level);
        case 2: return selection::At(row.Ability_Attack, level);
        case 3: return selection::At(row.Ability_Range, level);
        case 4: return selection::At(row.Ability_Stability, level);
        case 5: return selection::At(row.Ability_MaxZoom, level);
        case 6: return selection::At(row.Ability_ClipSize, level);
        case 7: return selection::At(row.Ability_ReloadTime, level);
        default: return {};
    }
}
}  // namespace

UI_MissionMenu_SideMenu::~UI_MissionMenu_SideMenu() = default;

void UI_MissionMenu_SideMenu::Describe(engine::FieldSet<UI_MissionMenu_SideMenu>& f) {
    // All fields but stageRecommended may be left unset. That one leads to the scroll content in
    // which the requirement items are built.
    f.Field("ui_MissionMenu", &UI_MissionMenu_SideMenu::ui_MissionMenu, engine::kOptional)
        .Field("button_Left_on", &UI_MissionMenu_SideMenu::button_Left_on, engine::kOptional)
        .Field("button_Left_off", &UI_MissionMenu_SideMenu::button_Left_off, engine::kOptional)
        .Field("button_Right_on", &UI_MissionMenu_SideMenu::button_Right_on, engine::kOptional)
        .Field("button_Right_off", &UI_MissionMenu_SideMenu::button_Right_off, engine::kOptional)
        .Field("item_StageRecommended", &UI_MissionMenu_SideMenu::item_StageRecommended, engine::kOptional)
        .Field("item_StageRecommended_Warning", &UI_MissionMenu_SideMenu::item_StageRecommended_Warning, engine::kOptional)
        .Field("stageText", &UI_MissionMenu_SideMenu::stageText, engine::kOptional)
        .Field("energyText", &UI_MissionMenu_SideMenu::energyText, engine::kOptional)
        .Field("stageName", &UI_MissionMenu_SideMenu::stageName, engine::kOptional)
        .Field("missionText", &UI_MissionMenu_SideMenu::missionText, engine::kOptional)
        .Field("clearText", &UI_MissionMenu_SideMenu::clearText, engine::kOptional)
        .Field("rewardGoldText", &UI_MissionMenu_SideMenu::rewardGoldText, engine::kOptional)
        .Field("rewardExpText", &UI_MissionMenu_SideMenu::rewardExpText, engine::kOptional)
        .Field("stageRecommended", &UI_MissionMenu_SideMenu::stageRecommended);
}

void UI_MissionMenu_SideMenu::Awake() {
    // Only the lit arrows get a handler here; the off variants are just shown in their place.
    if (button_Left_on)
        titleui::BindClick(button_Left_on->GetTransform(), "", [self = engine::Ref<UI_MissionMenu_SideMenu>(this)] {
            if (self) self->Click_Stage_Left();
        });
    if (button_Right_on)
        titleui::BindClick(button_Right_on->GetTransform(), "", [self = engine::Ref<UI_MissionMenu_SideMenu>(this)] {
            if (self) self->Click_Stage_Right();
        });
}

// Null when the holder or its scroll content is missing. The callers accept that: no items are
// built, no width is set, and CheckGameStart finds no item to fail.
engine::Transform* UI_MissionMenu_SideMenu::ItemContainer() const {
    StageRecommended* holder = stageRecommended.Get();
    engine::GameObject* content = holder ? holder->scrollViewContent.Get() : nullptr;
    return content ? &content->GetTransform() : nullptr;
}

bool UI_MissionMenu_SideMenu::ShowUnlessComingSoon() {
    const MissionLoadManager* s = selection::Selection();
    // Chapters are numbered from 0 and the number maxChapter itself is the coming-soon page: with
    // maxChapter 5, chapter 4 shows the panel and chapter 5 hides it. The same call shows the
    // panel again when the selection moves back to a real chapter.
    const bool comingSoon = s && s->currentChapter == s->maxChapter;
    GetGameObject()->SetActive(!comingSoon);
    return !comingSoon;
}

void UI_MissionMenu_SideMenu::SetMission(MissionType missionType, int level) {
    GameUtils::Log("UI_MissionMenu_SideMenu / SetMission / " + GameDefine::ToString(missionType) + " / " +
                   std::to_string(level));
    // On the coming-soon page the refresh stops here, so the row, the verdicts and the items of
    // the previous stage stay in place behind the hidden panel.
    if (!ShowUnlessComingSoon()) return;
    const MissionLoadManager* s = selection::Selection();
    const int chapter = s ? s->currentChapter : 0;
    CheckClearText();
    CheckButton();
    SetMissionInfo(chapter, missionType, level);
    CheckNeedAbility(chapter, missionType, level);
    AddNeedAbility(chapter, missionType, level, ItemContainer());
}

void UI_MissionMenu_SideMenu::CheckClearText() {
    const MissionLoadManager* s = selection::Selection();
    UserSecureDataManager* progress = selection::Progress();
    engine::Text* label = clearText.Get();
    if (!s || !label) return;
    // GetUserMaxStage gives the highest cleared stage index, with -1 for none. At 3, stages 0 to 3
    // show the clear mark and stage 4 does not; at -1 not even stage 0 does.
    const int cleared = progress ? progress->GetUserMaxStage(s->currentMissionType, s->currentChapter) : -1;
    const bool shown = s->currentLevel < s->maxLevel && cleared >= s->currentLevel;
    label->GetGameObject()->SetActive(shown);
    if (shown) selection::SetLocalized(label, "UI_MissionMenu_UI_MissionMenu_SideMenu_ClearText", true);
    else selection::SetText(label, label->GetText());
}

void UI_MissionMenu_SideMenu::CheckButton() {
    const MissionLoadManager* s = selection::Selection();
    UserSecureDataManager* progress = selection::Progress();
    if (!s) return;
    // L is the current stage, M the number of stages and S the highest cleared one, -1 for none.
    // With M = 10 and S = 3, stage 0 lights only the right arrow, stage 2 lights both, and stage 4
    // (S + 1, the newest opened one) lights only the left. Stage 9 (M - 1) has nothing after it
    // and also lights only the left. Stage 0 with nothing cleared lights neither.
    const int L = s->currentLevel, M = s->maxLevel;
    const int S = progress ? progress->GetUserMaxStage(s->currentMissionType, s->currentChapter) : -1;
    bool left = false, right = false;
    if (L == 0 && S == -1) left = right = false;
    else if (L != 0 && (L + 1 == M || L == S + 1)) left = true, right = false;
    else if (L != 0) left = right = true;
    else left = false, right = true;
    SetOn(button_Left_on.Get(), button_Left_off.Get(), left);
    SetOn(button_Right_on.Get(), button_Right_off.Get(), right);
}

void UI_MissionMenu_SideMenu::Click_Stage_Left() {
    GameUtils::Log("Click_Stage_Left ()");
    const MissionLoadManager* s = selection::Selection();
    // The bound is tested again on the live selection instead of relying on which arrow is shown.
    // SetLevel belongs to the menu, which keeps the selection and this panel in step.
    if (s && s->currentLevel - 1 >= 0 && ui_MissionMenu) ui_MissionMenu->SetLevel(s->currentLevel - 1);
}

void UI_MissionMenu_SideMenu::Click_Stage_Right() {
    GameUtils::Log("Click_Stage_Right ()");
    const MissionLoadManager* s = selection::Selection();
    UserSecureDataManager* progress = selection::Progress();
    if (!s || !ui_MissionMenu) return;
    const int S = progress ? progress->GetUserMaxStage(s->currentMissionType, s->currentChapter) : -1;
    // The next stage opens only when the current one is cleared. With S = 3, the step from 3 to 4
    // passes and the step from 4 to 5 is refused.
    if (s->currentLevel + 1 <= s->maxLevel - 1 && S >= s->currentLevel) ui_MissionMenu->SetLevel(s->currentLevel + 1);
}

void UI_MissionMenu_SideMenu::LoadRow(int chapter, MissionType missionType) {
    MainMenu* lobby = MainMenu::Instance();
    MissionNeedPowerCheckManager* check = lobby ? lobby->missionNeedPowerCheckManager.Get() : nullptr;
    // One row covers a whole chapter and type; its columns are read per stage through
    // selection::At. Without the manager the row is emptied rather than kept, so the values of
    // another chapter cannot be read by mistake.
    currentDataMission = check ? check->GetNeedPowerMission(chapter, GameDefine::ToInt(missionType)) : std::nullopt;
}

void UI_MissionMenu_SideMenu::SetMissionInfo(int chapter, MissionType missionType, int level) {
    const MissionLoadManager* s = selection::Selection();
    const int type = GameDefine::ToInt(missionType);
    // Levels count from 0 but are shown from 1: level 0 of 10 reads "1/10".
    selection::SetText(stageText.Get(), std::to_string(level + 1) + "/" + std::to_string(s ? s->maxLevel : 0));
    selection::SetLocalized(stageName.Get(), selection::StageKey(chapter, type, level, "Name"));
    selection::SetLocalized(missionText.Get(), selection::StageKey(chapter, type, level, "Text"));
    // Has to come before any use of currentDataMission, both below and in the CheckNeedAbility and
    // AddNeedAbility calls that follow in SetMission.
    LoadRow(chapter, missionType);
    if (!currentDataMission) {
        engine::Log::Warn("UI_MissionMenu_SideMenu: no mission row for chapter " + std::to_string(chapter) + ", " +
                          GameDefine::ToString(missionType) + "; the stage shows no cost or rewards");
        return;
    }
    const DataMission& row = *currentDataMission;
    selection::SetText(energyText.Get(), selection::At(row.UseEnergy, level));
    selection::SetText(rewardExpText.Get(), selection::At(row.FirstEXP, level) + "xp");
    UserSecureDataManager* progress = selection::Progress();
    // A stage above the highest cleared one still has its first-clear reward. With 3 cleared,
    // stage 4 shows FirstGold and the experience, while stage 3 shows GetGold and hides the
    // experience. Without progress data the value is -1 and every stage counts as a first clear.
    const bool firstClear = (progress ? progress->GetUserMaxStage(missionType, chapter) : -1) < level;
    const std::string gold = selection::At(firstClear ? row.FirstGold : row.GetGold, level);
    selection::SetText(rewardGoldText.Get(), LocalizationDataManager::NumberToCommaNumber(gold));
    if (engine::Text* exp = rewardExpText.Get()) exp->GetGameObject()->SetActive(firstClear);
}

bool UI_MissionMenu_SideMenu::CheckGameStart() {
    // No verdicts means that no row or no weapon data was found to judge by; the start is then not
    // held back.
    if (needAbilityTypeList.empty()) return true;
    bool failed = false;
    if (engine::Transform* container = ItemContainer()) {
        // A press opens a dialog and may rebuild lists; walk a snapshot of the items.
        std::vector<engine::Ref<Item_StageRecommended>> items;
        for (engine::Transform* child : container->Children())
            if (auto* item = child->GetGameObject()->GetComponent<Item_StageRecommended>()) items.emplace_back(item);
        // The walk does not stop at the first failure: every failed item is pressed, so each one
        // gets to show its own warning. The item is tested again on each turn because an earlier
        // press may have removed it.
        for (const auto& item : items)
            if (item && IsNo(item->needAbilityType)) {
                item->Click_Button();
                failed = true;
            }
    }
    return !failed;
}

void UI_MissionMenu_SideMenu::SetContentWidth(engine::Transform* parent, int itemCount) {
    // Each item takes 80 units, so 5 items make the content 400 wide; the height is fixed at 300.
    // Without a parent or a RectTransform nothing changes.
    if (engine::RectTransform* rect = parent ? engine::RectTransform::Of(parent->GetGameObject()) : nullptr)
        rect->sizeDelta = {itemCount * 80.0f, 300.0f};
}

void UI_MissionMenu_SideMenu::BuildItems(int level, engine::Transform* container, bool warning, float scale) {
    if (!container) return;
    // Detached at once so the count drops now; the objects go at the end of the frame.
    while (container->ChildCount() > 0) {
        engine::GameObject* old = container->GetChild(0)->GetGameObject();
        engine::GameObject::Destroy(old);
        // This line is what ends the loop: Destroy alone leaves the child attached until later,
        // and ChildCount would never reach 0.
        old->GetTransform().SetParent(nullptr, false);
    }
    // Tested after the clearing, so a stage without a row ends with an empty container and not
    // with the items of the stage before.
    if (!currentDataMission) return;
    const DataMission& row = *currentDataMission;
    // A template assigned to the panel wins; without one, the item is created from the resource
    // path below.
    engine::GameObject* templ = warning ? item_StageRecommended_Warning.Get() : item_StageRecommended.Get();
    const char* builtIn = warning ? "PopUpPools/Item_StageRecommended_Warning" : "PopUpPools/Item_StageRecommended";
    auto add = [&](NeedAbilityType verdict, const std::string& text) {
        engine::GameObject* go = templ ? engine::Resources::Instantiate(templ, container)
                                       : engine::Resources::Instantiate(builtIn, container);
        if (!go) return;
        go->SetActive(true);
        go->GetTransform().SetLocalScale({scale, scale, scale});
        if (auto* item = go->GetComponent<Item_StageRecommended>()) item->SetView(verdict, text);
    };
    // Two passes put the failed requirements in front while keeping the order of the list within
    // each group: met, failed, met, failed becomes failed, failed, met, met.
    for (bool failedPass : {true, false})
        for (NeedAbilityType verdict : needAbilityTypeList) {
            if (IsNo(verdict) != failedPass) continue;
            // Pair 1 is the weapon type. Its single verdict covers up to three accepted types, and
            // each column that is neither empty nor "0" gets an item of its own with that same
            // verdict. One verdict can therefore add anything from no item to three.
            if (static_cast<int>(verdict) / 2 == 1) {
                for (const auto* column : {&row.Ability_WeaponType, &row.Ability_WeaponType2, &row.Ability_WeaponType3}) {
                    const std::string type = selection::At(*column, level);
                    if (!type.empty() && type != "0") add(verdict, type);
                }
            } else {
                add(verdict, RequirementText(row, verdict, level));
            }
        }
}

// Chapter and type are unused because the row and the verdicts for them are already stored; only
// the level is needed to pick the texts.
void UI_MissionMenu_SideMenu::AddNeedAbility(int, MissionType, int level, engine::Transform* scrollViewContent) {
    BuildItems(level, scrollViewContent, false, 0.8f);
    // The width follows the items actually built, not the verdicts, since the weapon type may add
    // several or none. The count is right only because BuildItems detaches the old items at once.
    if (scrollViewContent) SetContentWidth(scrollViewContent, scrollViewContent->ChildCount());
}

void UI_MissionMenu_SideMenu::AddNeedAbility_ForWarningPopUp(int chapter, MissionType missionType, int level,
                                                             engine::Transform* scrollViewContent) {
    GameUtils::Log("AddNeedAbility_ForWarningPopUp: " + std::to_string(chapter) + ", " +
                   GameDefine::ToString(missionType) + ", " + std::to_string(level));
    // Unlike AddNeedAbility, this loads the row and judges again for the stage it is given, so it
    // does not depend on an earlier SetMission. It overwrites the row and the verdicts held by
    // this panel, which CheckGameStart and later item builds read. The content width is left to
    // the caller.
    LoadRow(chapter, missionType);
    CheckNeedAbility(chapter, missionType, level);
    BuildItems(level, scrollViewContent, true, 1.0f);
}

// Works from its arguments alone. The tier and weapon-type verdicts are always present and the six
// numeric ones only where the stage asks for something, so the result holds 2 to 8 entries in a
// fixed order.
std::vector<NeedAbilityType> UI_MissionMenu_SideMenu::Judge(const DataMission& m, int level, const DataWeapon& weapon,
                                                            int weaponTier, int maxClearSpecialChapter) {
    std::vector<NeedAbilityType> verdicts;
    const std::string needTier = selection::At(m.Ability_MaxTier, level);
    // The tier passes in two ways: it equals the one named by the stage, or it is at most one
    // above the highest cleared Special chapter. With "4" named and chapter 1 cleared, tier 4
    // passes by the first way and tiers up to 2 by the second. The test for empty text keeps
    // atoi's 0 from matching a tier of 0.
    const bool tierMet = (!needTier.empty() && weaponTier == std::atoi(needTier.c_str())) ||
                         weaponTier <= maxClearSpecialChapter + 1;
    verdicts.push_back(tierMet ? NeedAbilityType::Ability_MaxTier_Yes : NeedAbilityType::Ability_MaxTier_No);
    const std::string type = selection::At(m.Ability_WeaponType, level);
    // "0" in the first column accepts any weapon. Otherwise the weapon's type must equal the text
    // of one of the three columns exactly.
    const bool typeMet = type == "0" || weapon.weaponType == type ||
                         weapon.weaponType == selection::At(m.Ability_WeaponType2, level) ||
                         weapon.weaponType == selection::At(m.Ability_WeaponType3, level);
    verdicts.push_back(typeMet ? NeedAbilityType::Ability_WeaponType_Yes : NeedAbilityType::Ability_WeaponType_No);
    auto judge = [&](const DataMission::Column& column, const std::string& have, NeedAbilityType yes,
                     bool lowerIsBetter = false) {
        const float need = Number(selection::At(column, level));
        // A need of 0, which is also what blank text gives, adds no verdict at all, so the stat
        // neither shows an item nor blocks the start.
        if (need <= 0) return;
        // Reaching the limit exactly counts as met in both directions: attack 50 meets a need of
        // 50, and a reload time of 2.5 meets a limit of 2.5 while 2.6 fails it.
        const bool met = lowerIsBetter ? Number(have) <= need : Number(have) >= need;
        // The failed verdict is the enum value right after the met one, so callers pass only the
        // met one.
        verdicts.push_back(met ? yes : static_cast<NeedAbilityType>(static_cast<int>(yes) + 1));
    };
    judge(m.Ability_Attack, weapon.normal_attack, NeedAbilityType::Ability_Attack_Yes);
    judge(m.Ability_Range, weapon.normal_range, NeedAbilityType::Ability_Range_Yes);
    judge(m.Ability_Stability, weapon.normal_stability, NeedAbilityType::Ability_Stability_Yes);
    judge(m.Ability_MaxZoom, weapon.normal_maxZoom, NeedAbilityType::Ability_MaxZoom_Yes);
    judge(m.Ability_ClipSize, weapon.normal_clipSize, NeedAbilityType::Ability_ClipSize_Yes);
    // Reload time is the one stat where the stage sets an upper limit, hence the reversed
    // comparison.
    judge(m.Ability_ReloadTime, weapon.normal_reloadTime, NeedAbilityType::Ability_ReloadTime_Yes, true);
    return verdicts;
}

void UI_MissionMenu_SideMenu::CheckNeedAbility(int chapter, MissionType missionType, int level) {
    // Cleared before anything can be missing, so verdicts of an earlier stage or weapon never
    // outlive a failed lookup.
    needAbilityTypeList.clear();
    MainCore* core = MainCore::Instance();
    UserSecureDataManager* progress = core ? core->userSecureDataManager : nullptr;
    const auto weapon = progress ? GameUtils::CalcWeaponData(progress->GetSelectedWeapon()) : std::nullopt;
    // The row must already be the one for this chapter and type, since it is not loaded here;
    // chapter and missionType serve only the event below. A weapon value implies that progress is
    // not null, which is why it is used without another test.
    if (currentDataMission && weapon)
        needAbilityTypeList = Judge(*currentDataMission, level, *weapon, progress->GetSelectedWeaponTier(),
                                    progress->GetMaxClearChapter(MissionType::Special));
    nlohmann::json verdicts = nlohmann::json::array();
    std::string failing;
    for (NeedAbilityType v : needAbilityTypeList) {
        verdicts.push_back(GameDefine::ToString(v));
        if (IsNo(v)) failing += (failing.empty() ? "" : ", ") + ShortfallName(v);
    }
    // The event fields count from 0 and the readable text from 1: chapter 0, level 4 is written as
    // "chapter 1" and "stage 5".
    engine::EventLog::Emit("requirements",
                           {{"chapter", chapter}, {"missionType", GameDefine::ToString(missionType)}, {"level", level},
                            {"verdicts", verdicts}},
                           "requirements of chapter " + std::to_string(chapter + 1) + " " +
                               GameDefine::ToString(missionType) + " stage " + std::to_string(level + 1) + ": " +
                               (failing.empty() ? "all met" : "the weapon falls short on " + failing));
}

ENGINE_REGISTER_COMPONENT(UI_MissionMenu_SideMenu)
