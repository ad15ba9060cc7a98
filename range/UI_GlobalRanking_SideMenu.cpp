/*
 * Connects the ranking screen's side panel to the requirement check it inherits. SetMission copies
 * the match data from the linked ranking screen, writes the texts from that copy and then runs the
 * inherited check. The verdicts live in needAbilityTypeList and on the item objects under
 * ItemContainer. The start button goes through CheckGameStart, while the upgrade button reads the
 * items already on the panel, so SetMission has to come first for the upgrade button to reflect
 * the current match.
 */
#include "range/UI_GlobalRanking_SideMenu.h"

#include <algorithm>

#include "armory/UI_UpgradeMenu.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/MainMenu.h"
#include "core/data/DataWeapon.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/data/Format.h"
#include "engine/log/EventLog.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "lobby/Item_StageRecommended.h"
#include "mission/MissionLoadManager.h"

UI_GlobalRanking_SideMenu::~UI_GlobalRanking_SideMenu() = default;

void UI_GlobalRanking_SideMenu::Describe(engine::FieldSet<UI_GlobalRanking_SideMenu>& f) {
    f.Base<UI_MissionMenu_SideMenu>()
        .Field("ui_GlobalRanking", &UI_GlobalRanking_SideMenu::ui_GlobalRanking)
        .Field("WeaponDamageText", &UI_GlobalRanking_SideMenu::WeaponDamageText)
        .Field("UseBattleEnergyText", &UI_GlobalRanking_SideMenu::UseBattleEnergyText)
        .Field("startButton", &UI_GlobalRanking_SideMenu::startButton)
        .Field("upgradeButton", &UI_GlobalRanking_SideMenu::upgradeButton);
}

void UI_GlobalRanking_SideMenu::Awake() {
    if (startButton) startButton->onClick.AddListener([this] { Click_Button_MissionStart(); });
    if (upgradeButton) upgradeButton->onClick.AddListener([this] { Click_Button_Upgrade(); });
}

// Cuts, does not round: "99.9" gives "99". With no "." find returns npos and substr keeps the
// whole text, so the fallback "0" passes through unchanged.
std::string UI_GlobalRanking_SideMenu::WholeAttack(const std::string& attack) {
    return attack.substr(0, attack.find('.'));
}

void UI_GlobalRanking_SideMenu::SetMission(GameDefine::MissionType missionType, int level) {
    GameUtils::Log("UI_GlobalRanking_SideMenu / SetMission / " + GameDefine::ToString(missionType) + " / " +
                   std::to_string(level));
    MainCore* core = MainCore::Instance();
    // Stays empty without the core or its data manager; the damage text then shows "0" as the
    // weapon's attack.
    const auto weapon = core && core->userSecureDataManager
                            ? GameUtils::CalcWeaponData(core->userSecureDataManager->GetSelectedWeapon())
                            : std::nullopt;
    // Must come before the texts, which read missionData and not the ranking screen. With no
    // screen linked the previous copy stays in use.
    if (ui_GlobalRanking) missionData = ui_GlobalRanking->missionData;
    if (WeaponDamageText)
        WeaponDamageText->SetText(WholeAttack(weapon ? weapon->normal_attack : "0") + "/<color=#FF8C00>" +
                                  engine::Format("{0}", static_cast<double>(missionData.Ability_Attack)) + "</color>");
    SetMissionInfo(0, missionType, level);
    MainMenu* lobby = MainMenu::Instance();
    const MissionLoadManager* selection = lobby ? lobby->missionLoadManager.Get() : nullptr;
    // The check runs on the lobby's current chapter and level, not on the level argument; without
    // a lobby both are 0.
    const int chapter = selection ? selection->currentChapter : 0, at = selection ? selection->currentLevel : 0;
    CheckNeedAbility(chapter, missionType, at);
    AddNeedAbility(chapter, missionType, at, ItemContainer());
}

// Ignores its arguments: the cost comes from missionData, so the copy in SetMission has to be made
// first.
void UI_GlobalRanking_SideMenu::SetMissionInfo(int, GameDefine::MissionType, int) {
    if (UseBattleEnergyText) UseBattleEnergyText->SetText(std::to_string(missionData.UseBattleEnergy));
}

bool UI_GlobalRanking_SideMenu::CheckGameStart() {
    // The failed items have opened their warnings.
    if (UI_MissionMenu_SideMenu::CheckGameStart()) return true;
    // Collects just the failing verdicts, by name, for the log; the return value was settled by
    // the inherited check above.
    nlohmann::json failing = nlohmann::json::array();
    for (auto v : needAbilityTypeList)
        if (IsNo(v)) failing.push_back(GameDefine::ToString(v));
    engine::EventLog::Emit("requirement_failed", {{"screen", "UI_GlobalRanking"}, {"failing", failing}},
                           "The equipped weapon does not meet the match: " + failing.dump());
    return false;
}

void UI_GlobalRanking_SideMenu::AddNeedAbility_ForWarningPopUp(int, GameDefine::MissionType, int level,
                                                               engine::Transform* scrollViewContent) {
    BuildItems(level, scrollViewContent, true, 1.0f);
}

void UI_GlobalRanking_SideMenu::Click_Button_MissionStart() {
    // CheckGameStart stands first so that its warnings open even when no ranking screen is linked.
    if (CheckGameStart() && ui_GlobalRanking) ui_GlobalRanking->MissionStartButtonClicked();
}

// True means no item on the panel shows a failed verdict. An empty list or a missing container
// counts as met, and children without an Item_StageRecommended are skipped. One failed item among
// several is enough for false.
bool UI_GlobalRanking_SideMenu::CheckNeedAbilityList() const {
    if (needAbilityTypeList.empty()) return true;
    engine::Transform* container = ItemContainer();
    if (!container) return true;
    for (engine::Transform* child : container->Children())
        if (auto* item = child->GetGameObject()->GetComponent<Item_StageRecommended>(); item && IsNo(item->needAbilityType))
            return false;
    return true;
}

void UI_GlobalRanking_SideMenu::Click_Button_Upgrade() {
    MainCore* core = MainCore::Instance();
    if (!core || !core->uiPopUpManager) return;
    auto* upgrade = core->uiPopUpManager->ShowAndGet<UI_UpgradeMenu>("UI_UpgradeMenu");
    if (!upgrade) return;
    // The mission is handed over only when a requirement fails and both the ranking screen and its
    // dataMission exist. The order of the tests guards the dereference in the else branch.
    if (CheckNeedAbilityList() || !ui_GlobalRanking || !ui_GlobalRanking->dataMission) upgrade->From_GrobalRanking();
    else upgrade->From_GrobalRanking(*ui_GlobalRanking->dataMission);
}

ENGINE_REGISTER_COMPONENT(UI_GlobalRanking_SideMenu)
