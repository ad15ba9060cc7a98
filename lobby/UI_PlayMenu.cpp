/*
 * Runs the play hub: Awake ties the screen's show and hide events and its buttons to this
 * component, and every show rebuilds the whole display from saved progress and balance data.
 * ShowCallback sets the bar maxima, then fills in the equipped weapon's stats, model and name, and
 * last updates the guide, the sale tag and the rating prompt. Other screens are opened by name
 * through the popup manager. Hiding the hub leads back to the main menu.
 */
#include "lobby/UI_PlayMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "armory/UI_ArmoryMenu_2_Status_Bar.h"
#include "armory/Weapon3DManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/MainMenu.h"
#include "core/TutorialManager.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "core/data/RecordJson.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "core/ui/UIPopUpVisible.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"
#include "lobby/UI_MainMenu.h"
#include "mission/SaleCheckManager.h"
#include "net/AppEventManager.h"
#include "net/TitlePanel.h"

ENGINE_REGISTER_COMPONENT(UI_PlayMenu_SetData)
ENGINE_REGISTER_COMPONENT(UI_PlayMenu)

namespace {
// Null while there is no MainCore, so callers test the result before use.
UIPopUpManager* Screens() {
    MainCore* core = MainCore::Instance();
    return core ? core->uiPopUpManager : nullptr;
}
UserSecureDataManager* Progress() {
    MainCore* core = MainCore::Instance();
    return core ? core->userSecureDataManager : nullptr;
}
// Reads the leading number and ignores what follows, so "12.5x" gives 12.5; text that doesn't
// start with a number gives 0.
float Number(const std::string& text) { return std::strtof(text.c_str(), nullptr); }
// A balance value holding a JSON array of decimal strings.
std::vector<std::string> BalanceList(const std::optional<std::string>& value) {
    // A missing value and one that is not a text list both end as an empty list, so callers need
    // to handle only that one case.
    if (!value) return {};
    return recordjson::TextList(recordjson::Parse(*value)).value_or(std::vector<std::string>{});
}
}  // namespace

void UI_PlayMenu_SetData::Describe(engine::FieldSet<UI_PlayMenu_SetData>& f) {
    f.Field("status_Attack", &UI_PlayMenu_SetData::status_Attack)
        .Field("status_Range", &UI_PlayMenu_SetData::status_Range)
        .Field("status_Stability", &UI_PlayMenu_SetData::status_Stability)
        .Field("status_MaxZoom", &UI_PlayMenu_SetData::status_MaxZoom)
        .Field("status_ClipSize", &UI_PlayMenu_SetData::status_ClipSize)
        .Field("status_ReloadTime", &UI_PlayMenu_SetData::status_ReloadTime);
}

void UI_PlayMenu_SetData::SetMaxStatus() {
    MainCore* core = MainCore::Instance();
    const auto max = BalanceList(core && core->balanceDataManager_v2 ? core->balanceDataManager_v2->GetData("Status_Max")
                                                                     : std::nullopt);
    // The order here is the order of the entries in "Status_Max": attack, range, stability, zoom,
    // clip, reload. Changing one without the other gives bars the wrong maximum.
    const engine::Ref<UI_ArmoryMenu_2_Status_Bar>* bars[] = {&status_Attack,  &status_Range,    &status_Stability,
                                                             &status_MaxZoom, &status_ClipSize, &status_ReloadTime};
    // A short list is accepted: with four entries, clip and reload get a maximum of 0. Entries
    // past the sixth are ignored.
    for (size_t i = 0; i < 6; ++i)
        if (UI_ArmoryMenu_2_Status_Bar* bar = bars[i]->Get()) bar->SetMax(i < max.size() ? Number(max[i]) : 0.0f);
}

void UI_PlayMenu::Describe(engine::FieldSet<UI_PlayMenu>& f) {
    f.Field("weaponName", &UI_PlayMenu::weaponName)
        .Field("ui_PlayMenu_SetData", &UI_PlayMenu::ui_PlayMenu_SetData)
        .Field("buttonMission_Tutorial", &UI_PlayMenu::buttonMission_Tutorial)
        .Field("buttonUpgrade_Tutorial", &UI_PlayMenu::buttonUpgrade_Tutorial)
        .Field("buttonArmory_Tutorial", &UI_PlayMenu::buttonArmory_Tutorial)
        .Field("buttonUpgrade", &UI_PlayMenu::buttonUpgrade)
        .Field("buttonEquipment", &UI_PlayMenu::buttonEquipment)
        .Field("armorySaleTag", &UI_PlayMenu::armorySaleTag)
        .Field("armorySaleTagText", &UI_PlayMenu::armorySaleTagText);
}

void UI_PlayMenu::Awake() {
    // The refresh on show hangs on this component. Without it the buttons below still work, but
    // ShowCallback is not hooked up and the hub keeps its initial contents.
    if (auto* visible = GetComponent<UIPopUpVisible>()) {
        visible->ShowCallback.AddListener([this] { ShowCallback(); });
        visible->HideCallback.AddListener([this] { HideCallback(); });
    }
    // Builds a click handler for a screen name. The handler keeps the bare pointer, so pass only
    // string literals, which live as long as the program. The popup manager is looked up at the
    // click, so it need not exist yet in Awake.
    auto show = [](const char* screen) {
        return [screen] {
            if (UIPopUpManager* ui = Screens()) ui->Show(screen);
        };
    };
    titleui::BindClick(GetTransform(), "Button_Mission", show("UI_MissionMenu"));
    titleui::BindClick(GetTransform(), "Button_Upgrade", show("UI_UpgradeMenu"));
    titleui::BindClick(GetTransform(), "Button_Equipment", show("UI_Costum"));
    titleui::BindClick(GetTransform(), "Button_Armory", [this] { Click_Button_Armory(); });
    // Only hides the hub; opening the main menu is left to HideCallback.
    titleui::BindClick(GetTransform(), "Button_Close", [] {
        if (UIPopUpManager* ui = Screens()) ui->Hide("UI_PlayMenu");
    });
}

void UI_PlayMenu::ShowCallback() {
    MainCore* core = MainCore::Instance();
    if (UIPopUpManager* ui = Screens()) ui->HideOthers("UI_PlayMenu");
    if (UI_PlayMenu_SetData* data = ui_PlayMenu_SetData.Get()) data->SetMaxStatus();
    UserSecureDataManager* progress = Progress();
    // Read once, so that the bars, the 3D model and the name all describe the same weapon.
    const std::string weaponKey = progress ? progress->GetSelectedWeapon() : std::string();
    GameUtils::Log("UI_PlayMenu / ShowCallback() / weaponKey: " + weaponKey);
    SetWeaponData(weaponKey);
    MainMenu* lobby = MainMenu::Instance();
    if (Weapon3DManager* display = lobby ? lobby->weapon3DManager.Get() : nullptr) {
        display->SetGun3D(weaponKey);
        display->SetGunPos_Shop();
    }
    if (engine::Text* name = weaponName.Get()) {
        LocalizationDataManager_v2* texts = core ? core->localizationDataManager_v2 : nullptr;
        // The text key is the weapon key plus "_Name": "W1" looks up "W1_Name". A missing text
        // clears the label, so the previous weapon's name doesn't remain.
        auto item = texts ? texts->GetData(texts->language, weaponKey + "_Name") : std::nullopt;
        name->SetText(item ? item->Localization_Data : std::string());
    }
    CheckTutorial();
    CheckArmorySale();
    CheckRatePopUp();
    // Sent on every show; there is no once-only check here.
    if (core && core->appEventManager)
        core->appEventManager->LogEvent_FIRST_TIME_FLOW(AppEventManager::FirstTimeFlowType::UI_PlayMenu);
    // The wardrobe button is turned on without a stage condition, unlike the upgrade button in
    // CheckTutorial.
    if (engine::GameObject* wardrobe = buttonEquipment.Get())
        if (!wardrobe->ActiveSelf()) wardrobe->SetActive(true);
}

// For a key without weapon data the method returns early and the bars keep their previous values.
void UI_PlayMenu::SetWeaponData(const std::string& weaponKey) {
    UI_PlayMenu_SetData* data = ui_PlayMenu_SetData.Get();
    auto weapon = GameUtils::CalcWeaponData(weaponKey);
    if (!data || !weapon) return;
    // Pairs each bar with its stat text. The pointers lead into the local `weapon`, so the table
    // must not outlive this call.
    const std::pair<UI_ArmoryMenu_2_Status_Bar*, const std::string*> rows[] = {
        {data->status_Attack.Get(), &weapon->normal_attack},       {data->status_Range.Get(), &weapon->normal_range},
        {data->status_Stability.Get(), &weapon->normal_stability}, {data->status_MaxZoom.Get(), &weapon->normal_maxZoom},
        {data->status_ClipSize.Get(), &weapon->normal_clipSize},   {data->status_ReloadTime.Get(), &weapon->normal_reloadTime},
    };
    for (const auto& [bar, value] : rows) {
        if (!bar) continue;
        // The hub shows no upgrade gain: both bars end at the same length.
        bar->SetNormal(Number(*value));
        bar->SetUpgrade(Number(*value));
    }
}

// Without a tutorial manager all three guide markers are hidden. Without progress the method stops
// after them, and the upgrade button keeps its current state.
void UI_PlayMenu::CheckTutorial() {
    const TutorialManager* tutorials = TutorialManager::Get();
    if (auto* go = buttonMission_Tutorial.Get()) go->SetActive(tutorials && tutorials->Check_UIPlayMenu_ButtonMission());
    if (auto* go = buttonUpgrade_Tutorial.Get()) go->SetActive(tutorials && tutorials->Check_UIPlayMenu_ButtonUpgrade());
    if (auto* go = buttonArmory_Tutorial.Get()) go->SetActive(tutorials && tutorials->Check_UIPlayMenu_ButtonArmory());
    UserSecureDataManager* progress = Progress();
    if (!progress) return;
    const int32_t stage = progress->GetUserMaxStage(GameDefine::MissionType::Normal, 0);
    if (tutorials && tutorials->Check_UIPlayMenu_SelectionReward()) {
        // The reward popup is asked for until its name is in the saved list. This method only
        // reads that list, so the popup comes back on each show until the name has been added
        // elsewhere.
        const auto seen = progress->GetTutorialPopUp();
        if (std::find(seen.begin(), seen.end(), "UI_SelectionReward_Tutorial") == seen.end())
            if (UIPopUpManager* ui = Screens()) ui->Show("UI_SelectionReward_Tutorial");
    }
    // A highest stage of 1 hides the upgrade button, 2 shows it. This is set on each show, so it
    // follows progress made since the last one.
    if (auto* go = buttonUpgrade.Get()) go->SetActive(stage >= 2);
}

void UI_PlayMenu::CheckArmorySale() {
    MainCore* core = MainCore::Instance();
    const bool sale = core && core->saleCheckManager && core->saleCheckManager->CheckArmoryMenuSale();
    if (auto* tag = armorySaleTag.Get()) tag->SetActive(sale);
    // Past this point `core` is known to exist, because `sale` can only be true with it. Without a
    // sale the tag is hidden and its text is left alone.
    if (!sale) return;
    const auto percent = BalanceList(core->balanceDataManager_v2 ? core->balanceDataManager_v2->GetArmoryMenuSalePercentage()
                                                                 : std::nullopt);
    // Only the first entry is used, as a fraction; an empty list shows "0%".
    const float rate = percent.empty() ? 0.0f : Number(percent[0]);
    // Rounded to the nearest whole percent: 0.256 becomes "26%", where plain truncation would show
    // 25.
    if (engine::Text* t = armorySaleTagText.Get()) t->SetText(std::to_string(std::lround(rate * 100.0f)) + "%");
}

void UI_PlayMenu::CheckRatePopUp() {
    MainCore* core = MainCore::Instance();
    UserSecureDataManager* progress = Progress();
    if (!core || !progress) return;
    // The stage needed before the prompt appears; 3 also applies when there is no balance manager.
    // With 3, a highest stage of 2 shows nothing and 3 does.
    const int32_t need =
        core->balanceDataManager_v2 ? core->balanceDataManager_v2->GetData("UserComment_Appear_CH0_MO0", 3) : 3;
    const int64_t state = progress->GetData("ShowRatePopUp", int64_t{0});
    // The prompt is limited to the time while this value is still -1; any other result ends it,
    // whatever the saved state.
    if (progress->GetMaxClearChapter(GameDefine::MissionType::Normal) != -1) return;
    if (progress->GetUserMaxStage(GameDefine::MissionType::Normal, 0) < need) return;
    UIPopUpManager* ui = Screens();
    if (!ui) return;
    // State 0 opens the check dialog, 1 and 2 the share dialog, and other values nothing. The
    // state is not changed here, so the same dialog opens again on the next show until something
    // else updates it.
    if (state == 0) ui->Show("User_Comment_Check");
    else if (state == 1 || state == 2) ui->Show("User_Comment_Share");
}

// Bound to the screen's hide event rather than to the close button, so hiding the hub from other
// code brings up the main menu too.
void UI_PlayMenu::HideCallback() {
    if (UIPopUpManager* ui = Screens()) ui->Show("UI_MainMenu");
}

void UI_PlayMenu::Click_Button_Armory() {
    if (UIPopUpManager* ui = Screens()) ui->Show("UI_ArmoryMenu_1");
}
