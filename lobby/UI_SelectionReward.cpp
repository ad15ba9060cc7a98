/*
 * Leads a player through the gift of a first rifle in two screens. OK on the introduction swaps it
 * for the choice screen, which starts loading both pictures as it is enabled and fills its two
 * images when they arrive. A click on either side ends in Choose, the one place that stores
 * anything. The buttons do not wait for the pictures, so a choice can be made before they load.
 */
#include "lobby/UI_SelectionReward.h"

#include "armory/ArmoryNotices.h"
#include "content/GameAssetBundleManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/log/EventLog.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "net/TitlePanel.h"

namespace {
constexpr const char* kIntroduction = "UI_SelectionReward_Tutorial";
constexpr const char* kChoice = "UI_PopUp_SelectionReward";

// Gives null without a core, so callers need a single test.
UIPopUpManager* Screens() {
    MainCore* core = MainCore::Instance();
    return core ? core->uiPopUpManager : nullptr;
}
}  // namespace

void UI_SelectionReward_Tutorial::Describe(engine::FieldSet<UI_SelectionReward_Tutorial>&) {}

void UI_SelectionReward_Tutorial::Awake() {
    titleui::BindClick(GetTransform(), "Panel/Button_OK", [self = engine::Ref<UI_SelectionReward_Tutorial>(this)] {
        if (self) self->Click_OK();
    });
}

void UI_SelectionReward_Tutorial::Click_OK() {
    if (UIPopUpManager* ui = Screens()) {
        // The introduction is not marked seen here but in Choose, so leaving between the two
        // screens records nothing.
        ui->Hide(kIntroduction);
        ui->Show(kChoice);
    }
}

// Defined here because the header only forward-declares engine::Image, while this file includes
// the full type.
UI_PopUp_SelectionReward::~UI_PopUp_SelectionReward() = default;

void UI_PopUp_SelectionReward::Describe(engine::FieldSet<UI_PopUp_SelectionReward>& f) {
    f.Field("weapon01", &UI_PopUp_SelectionReward::weapon01).Field("weapon02", &UI_PopUp_SelectionReward::weapon02);
}

void UI_PopUp_SelectionReward::Awake() {
    titleui::BindClick(GetTransform(), "Panel/Button_Left", [self = engine::Ref<UI_PopUp_SelectionReward>(this)] {
        if (self) self->Click_Left();
    });
    titleui::BindClick(GetTransform(), "Panel/Button_Right", [self = engine::Ref<UI_PopUp_SelectionReward>(this)] {
        if (self) self->Click_Right();
    });
}

void UI_PopUp_SelectionReward::OnEnable() {
    // The order matters: entry 0 is drawn in weapon01 and entry 1 in weapon02. The keys repeat
    // kLeftWeapon and kRightWeapon, so a change must be made in both places or a button gives
    // another rifle than the one pictured.
    weaponKeys = {"Key_SniperRifle_T0-5", "Key_SniperRifle_T0-6"};
    MainCore* core = MainCore::Instance();
    GameAssetBundleManager* content = core ? core->gameAssetBundleManager : nullptr;
    if (!content) return;
    // Clearing the list and setting the handler come before the start call, so that a completion
    // during that call is not missed.
    content->lastLoad_DownloadStart_Weapon_ForUI.clear();
    content->OnDownloading_Weapon_ForUI_Complete = [self = engine::Ref<UI_PopUp_SelectionReward>(this)] {
        if (self) self->OnDownloading_Weapon_ForUI_Complete();
    };
    content->DownloadStart_Weapon_ForUI(weaponKeys, nullptr);
}

void UI_PopUp_SelectionReward::OnDownloading_Weapon_ForUI_Complete() {
    GameUtils::Log("OnDownloading_Weapon_ForUI_Complete ()");
    MainCore* core = MainCore::Instance();
    GameAssetBundleManager* content = core ? core->gameAssetBundleManager : nullptr;
    // The loop below reads entries 0 and 1, so a shorter list must stop here.
    if (!content || weaponKeys.size() < 2) return;
    engine::Image* images[] = {weapon01.Get(), weapon02.Get()};
    for (size_t i = 0; i < 2; ++i) {
        if (!images[i]) continue;
        if (auto picture = content->GetWeaponPrefab_NoInstantiate_ForImage(weaponKeys[i])) {
            images[i]->sprite = picture->name;
            // The image is resized only when the picture carries its data; otherwise it keeps its
            // present size.
            if (picture->data) images[i]->SetNativeSize(*picture->data);
        }
        // Set whether or not a picture was found; an image without one keeps its former sprite.
        images[i]->color = {1.0f, 1.0f, 1.0f, 1.0f};
    }
}

void UI_PopUp_SelectionReward::Click_Left() { Choose(kLeftWeapon); }
void UI_PopUp_SelectionReward::Click_Right() { Choose(kRightWeapon); }

void UI_PopUp_SelectionReward::Choose(const std::string& weaponKey) {
    MainCore* core = MainCore::Instance();
    UserSecureDataManager* progress = core ? core->userSecureDataManager : nullptr;
    UIPopUpManager* ui = Screens();
    // Both are checked before the first write, so a missing one leaves no half-stored choice.
    if (!progress || !ui) return;
    // The setter takes the whole list, so the stored one is read and extended; passing the new
    // name alone would drop the notices seen before.
    std::vector<std::string> seen = progress->GetTutorialPopUp();
    seen.push_back(kIntroduction);
    progress->SetTutorialPopUp(seen);
    // The rifle is made owned before it is selected, so the selected weapon is one the player has.
    progress->AddBuyWeaponList(weaponKey);
    progress->SetSelectedWeapon(weaponKey);
    engine::EventLog::Emit("first_rifle", {{"weaponKey", weaponKey}}, "chose the first rifle " + weaponKey);
    ui->Hide(kChoice);
    // The rifle is already stored at this point; if this screen cannot be opened, only the
    // announcement is lost.
    if (auto* obtained = ui->ShowAndGet<UI_PopUp_ArmoryMenu_BuyComplete>("UI_PopUp_ArmoryMenu_BuyComplete"))
        obtained->SetviewGun(weaponKey);
}

ENGINE_REGISTER_COMPONENT(UI_SelectionReward_Tutorial)
ENGINE_REGISTER_COMPONENT(UI_PopUp_SelectionReward)
