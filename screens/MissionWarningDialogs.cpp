/*
 * Drives the lobby dialogs that appear when a stage requirement is not met, from button wiring to
 * the screen each button leads to. On showing, a dialog has the mission menu's side panel fill its
 * requirement list from the current selection. The pressed item's weapon, mission and gun type
 * arrive separately through HandOver and stay in the dialog's fields until a click uses them.
 * Clicks end in one of three shared paths: start, armory or upgrade, and each path closes the
 * dialog before going on. Managers and screens are looked up afresh on each call, and a missing
 * one makes the step do nothing.
 */
#include "screens/MissionWarningDialogs.h"

#include "armory/UI_ArmoryMenu_2.h"
#include "armory/UI_UpgradeMenu.h"
#include "armory/Weapon3DManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/MainMenu.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "core/data/LocalizationItem.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "core/ui/UIPopUpVisible.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "lobby/Item_StageRecommended.h"
#include "lobby/UI_MissionMenu.h"
#include "lobby/UI_MissionMenu_Button_MissionStart.h"
#include "lobby/UI_MissionMenu_SideMenu.h"
#include "mission/MissionLoadManager.h"
#include "net/TitlePanel.h"
#include "range/UI_GlobalRanking.h"

// The base class is not registered: its ScreenName is pure virtual, so only the concrete dialogs
// can be instantiated.
ENGINE_REGISTER_COMPONENT(UI_PopUp_MissionWarning_Armory)
ENGINE_REGISTER_COMPONENT(UI_PopUp_MissionWarning_Armory_CanNotPlay)
ENGINE_REGISTER_COMPONENT(UI_PopUp_MissionWarning_Armory_WeaponEquipment)
ENGINE_REGISTER_COMPONENT(UI_PopUp_MissionWarning_Upgrade)
ENGINE_REGISTER_COMPONENT(UI_PopUp_MissionWarning_Upgrade_Armory)

namespace {
MainCore* Core() { return MainCore::Instance(); }
UIPopUpManager* Registry() { return Core() ? Core()->uiPopUpManager : nullptr; }

MissionLoadManager* Selection() {
    MainMenu* lobby = MainMenu::Instance();
    return lobby ? lobby->missionLoadManager.Get() : nullptr;
}

UI_MissionMenu* MissionMenu() {
    UIPopUpManager* r = Registry();
    return r ? r->Get<UI_MissionMenu>("UI_MissionMenu") : nullptr;
}

// Asked at click time rather than remembered, so the ranking screen must still be listed as
// visible when a dialog opens the armory or upgrade screen.
bool FromRanking() {
    UIPopUpManager* r = Registry();
    return r && r->CheckIsView("UI_GlobalRanking");
}

// Hide without a name acts on whatever is on top, so calling this twice for one click would close
// the screen under the dialog as well.
void CloseTop() {
    if (UIPopUpManager* r = Registry()) r->Hide();
}

// The container is declared in the base class, yet each dialog describes its own type, hence the
// template.
template <class T>
void DescribeCommon(engine::FieldSet<T>& f) {
    f.Field("scrollViewContent", &T::scrollViewContent);
}

// The proposal as the requirement item hands it over.
template <class D>
void StoreProposal(D& dialog, const std::string& key, const std::optional<DataMission>& mission,
                   const std::string& sprite) {
    // Works for any dialog with these three fields. The mission may be empty; it is kept that way
    // and only replaced by a default one in OpenUpgrade.
    dialog.weaponKey = key;
    dialog.dataMission = mission;
    dialog.itemSprite = sprite;
}
}  // namespace

// ---- shared ----

void MissionWarningDialog::Awake() {
    if (auto* visible = GetComponent<UIPopUpVisible>()) {
        visible->ShowCallback.AddListener([this] { ShowCallback(); });
        visible->HideCallback.AddListener([this] { HideCallback(); });
    }
    // Click_Button_No is virtual and is called through a member pointer, so a dialog that
    // overrides it gets its own version from this one binding.
    Bind("Panel/Button_No", &MissionWarningDialog::Click_Button_No);
    // Adds the buttons that differ per dialog; the No button is already bound for all of them.
    BindButtons();
}

void MissionWarningDialog::BindClick(const char* path, std::function<void()> handler) {
    titleui::BindClick(GetTransform(), path, std::move(handler));
}

void MissionWarningDialog::ShowCallback() {
    // Applied on every showing, before the early return below, so the dialog is placed even when
    // its list cannot be built.
    GetTransform().SetLocalPosition({0.0f, 0.0f, -500.0f});
    UI_MissionMenu* menu = MissionMenu();
    UI_MissionMenu_SideMenu* panel = menu ? menu->ui_MissionMenu_SideMenu.Get() : nullptr;
    MissionLoadManager* selection = Selection();
    if (!panel || !selection) {
        GameUtils::Log(ScreenName() + ": no mission selection open; the requirement list stays empty");
        return;
    }
    // Uses the selection only. The item hands its proposal over after the dialog is shown, so
    // weaponKey or gunType could still be those of an earlier showing here.
    panel->AddNeedAbility_ForWarningPopUp(selection->currentChapter, selection->currentMissionType,
                                          selection->currentLevel, scrollViewContent.Get());
}

void MissionWarningDialog::Click_Button_No() { CloseTop(); }

void MissionWarningDialog::StartAnyway() {
    CloseTop();
    StartWithoutCheck();
}

void MissionWarningDialog::StartWithoutCheck() {
    MissionLoadManager* selection = Selection();
    // The shooting range starts from the ranking screen. This branch returns even if that screen
    // is not found, so a range match never falls through to the mission menu's start button.
    if (selection && selection->currentMissionType == GameDefine::MissionType::ShootingRange) {
        UIPopUpManager* r = Registry();
        if (auto* ranking = r ? r->Get<UI_GlobalRanking>("UI_GlobalRanking") : nullptr) ranking->MissionStartButtonClicked();
        return;
    }
    UI_MissionMenu* menu = MissionMenu();
    if (UI_MissionMenu_Button_MissionStart* start = menu ? menu->ui_MissionMenu_Button_MissionStart.Get() : nullptr)
        start->GameStart();
}

void MissionWarningDialog::Equip(const std::string& key) {
    // The display model and the stored selection are updated independently: without a lobby
    // display the weapon is still saved as selected.
    if (MainMenu* lobby = MainMenu::Instance())
        if (Weapon3DManager* display = lobby->weapon3DManager.Get()) display->SetGun3D(key);
    if (Core() && Core()->userSecureDataManager) Core()->userSecureDataManager->SetSelectedWeapon(key);
}

void MissionWarningDialog::OpenArmory(GameDefine::GunType gunType) {
    CloseTop();
    UIPopUpManager* r = Registry();
    auto* armory = r ? r->ShowAndGet<UI_ArmoryMenu_2>("UI_ArmoryMenu_2") : nullptr;
    if (!armory) return;
    // The origin mark decides where the armory returns to; showing the armory clears it, so it follows.
    if (FromRanking()) armory->From_GrobalRanking();
    else armory->From_PopUp_MissionWarning();
    // Set on the instance that was just shown. A dialog that has received no hand-over still holds
    // GunType::None and passes that on.
    armory->SetGunType(gunType);
}

// A null `equip` leaves the current weapon in place; a non-null one must stay valid for the call,
// and callers pass their own weaponKey field.
void MissionWarningDialog::OpenUpgrade(const std::optional<DataMission>& dataMission, const std::string* equip) {
    CloseTop();
    if (equip) Equip(*equip);
    UIPopUpManager* r = Registry();
    auto* upgrade = r ? r->ShowAndGet<UI_UpgradeMenu>("UI_UpgradeMenu") : nullptr;
    if (!upgrade) return;
    // With no mission handed over, the upgrade screen receives a default-constructed DataMission
    // instead of the call being skipped.
    const DataMission mission = dataMission.value_or(DataMission{});
    if (FromRanking()) upgrade->From_GrobalRanking(mission);
    else upgrade->From_PopUp_MissionWarning(mission);
}

// ---- the five dialogs ----

void UI_PopUp_MissionWarning_Armory::Describe(engine::FieldSet<UI_PopUp_MissionWarning_Armory>& f) {
    DescribeCommon(f);
}
void UI_PopUp_MissionWarning_Armory::BindButtons() {
    Bind("Panel/Button_Yes", &UI_PopUp_MissionWarning_Armory::Click_Button_Yes);
    Bind("Panel/Button_Armory", &UI_PopUp_MissionWarning_Armory::Click_Button_Armory);
}
void UI_PopUp_MissionWarning_Armory::Click_Button_Armory() { OpenArmory(gunType); }

void UI_PopUp_MissionWarning_Armory_CanNotPlay::Describe(engine::FieldSet<UI_PopUp_MissionWarning_Armory_CanNotPlay>& f) {
    DescribeCommon(f);
}
// This dialog binds no button that starts the stage: besides No, the armory is the only way on.
void UI_PopUp_MissionWarning_Armory_CanNotPlay::BindButtons() {
    Bind("Panel/Button_Armory",
         &UI_PopUp_MissionWarning_Armory_CanNotPlay::Click_Button_Armory);
}
void UI_PopUp_MissionWarning_Armory_CanNotPlay::Click_Button_Armory() { OpenArmory(gunType); }

void UI_PopUp_MissionWarning_Armory_WeaponEquipment::Describe(
    engine::FieldSet<UI_PopUp_MissionWarning_Armory_WeaponEquipment>& f) {
    DescribeCommon(f);
    f.Field("weaponID", &UI_PopUp_MissionWarning_Armory_WeaponEquipment::weaponID);
}
void UI_PopUp_MissionWarning_Armory_WeaponEquipment::BindButtons() {
    using Self = UI_PopUp_MissionWarning_Armory_WeaponEquipment;
    Bind("Panel/Button_ChangeWeapon", &Self::Click_ChangeWeapon);
    Bind("Panel/Button_Armory", &Self::Click_Button_Armory);
    Bind("Panel/Button_Upgrade", &Self::Click_Button_Upgrade);
}
void UI_PopUp_MissionWarning_Armory_WeaponEquipment::SetWeaponKey(const std::string& key,
                                                                  const std::optional<DataMission>& mission,
                                                                  const std::string& sprite, GameDefine::GunType _gunType) {
    StoreProposal(*this, key, mission, sprite);
    gunType = _gunType;
    GameUtils::Log("Item_StageRecommended_PopUp : " + key);
    LocalizationDataManager_v2* texts = Core() ? Core()->localizationDataManager_v2 : nullptr;
    // The proposal is already stored at this point, so a missing label or text manager costs only
    // the weapon's name, not the buttons' behaviour.
    if (LocalizationItem* text = weaponID.Get(); text && texts) text->SetText_UIText(texts->GetWeaponName(key));
}
// Closes by name, so this dialog goes even if another screen lies above it, where the inherited
// version would close that one.
void UI_PopUp_MissionWarning_Armory_WeaponEquipment::Click_Button_No() {
    if (UIPopUpManager* r = Registry()) r->Hide(ScreenName());
}
// The order matters: the dialog closes first so that the start acts on the screen beneath, and the
// weapon is equipped before the start so the stage begins with it. StartAnyway would not fit here,
// as it would close a second screen.
void UI_PopUp_MissionWarning_Armory_WeaponEquipment::Click_ChangeWeapon() {
    CloseTop();
    Equip(weaponKey);
    StartWithoutCheck();
}
void UI_PopUp_MissionWarning_Armory_WeaponEquipment::Click_Button_Armory() { OpenArmory(gunType); }
// Passes no weapon, unlike the other two upgrade buttons, which equip the proposed one first.
void UI_PopUp_MissionWarning_Armory_WeaponEquipment::Click_Button_Upgrade() { OpenUpgrade(dataMission, nullptr); }

void UI_PopUp_MissionWarning_Upgrade::Describe(engine::FieldSet<UI_PopUp_MissionWarning_Upgrade>& f) {
    DescribeCommon(f);
}
void UI_PopUp_MissionWarning_Upgrade::BindButtons() {
    using Self = UI_PopUp_MissionWarning_Upgrade;
    Bind("Panel/Button_Yes", &Self::Click_Button_Yes);
    Bind("Panel/Button_Upgrade", &Self::Click_Button_Upgrade);
}
// Takes no gun type, because this dialog has no armory button to use it.
void UI_PopUp_MissionWarning_Upgrade::SetWeaponKey(const std::string& key, const std::optional<DataMission>& mission,
                                                   const std::string& sprite) {
    StoreProposal(*this, key, mission, sprite);
}
void UI_PopUp_MissionWarning_Upgrade::Click_Button_Upgrade() {
    GameUtils::Log("Item_StageRecommended weaponKey : " + weaponKey);
    OpenUpgrade(dataMission, &weaponKey);
}

void UI_PopUp_MissionWarning_Upgrade_Armory::Describe(engine::FieldSet<UI_PopUp_MissionWarning_Upgrade_Armory>& f) {
    DescribeCommon(f);
}
void UI_PopUp_MissionWarning_Upgrade_Armory::BindButtons() {
    using Self = UI_PopUp_MissionWarning_Upgrade_Armory;
    Bind("Panel/Button_Upgrade", &Self::Click_Button_Upgrade);
    Bind("Panel/Button_Armory", &Self::Click_Button_Armory);
}
void UI_PopUp_MissionWarning_Upgrade_Armory::SetWeaponKey(const std::string& key,
                                                          const std::optional<DataMission>& mission,
                                                          const std::string& sprite, GameDefine::GunType _gunType) {
    StoreProposal(*this, key, mission, sprite);
    gunType = _gunType;
}
void UI_PopUp_MissionWarning_Upgrade_Armory::Click_Button_Upgrade() { OpenUpgrade(dataMission, &weaponKey); }
void UI_PopUp_MissionWarning_Upgrade_Armory::Click_Button_Armory() { OpenArmory(gunType); }

namespace missionwarning {

// Finds the dialog's class by trying each type under the same screen name, relying on Get to give
// null for a type that does not match. For "UI_PopUp_MissionWarning_Upgrade" the first three
// lookups fail and the fourth passes weapon, mission and sprite. None of the five classes derives
// from another, so the order of the tests is free. A new dialog needs its own branch here, or its
// fields keep their defaults.
void HandOver(const std::string& screen, const Item_StageRecommended& item) {
    UIPopUpManager* r = Registry();
    if (!r) return;
    if (auto* d = r->Get<UI_PopUp_MissionWarning_Armory>(screen)) d->SetWeaponKey(item.tempGunType);
    else if (auto* c = r->Get<UI_PopUp_MissionWarning_Armory_CanNotPlay>(screen)) c->SetWeaponKey(item.tempGunType);
    else if (auto* e = r->Get<UI_PopUp_MissionWarning_Armory_WeaponEquipment>(screen))
        e->SetWeaponKey(item.weaponKey, item.dataMission, item.tempSprite, item.tempGunType);
    else if (auto* u = r->Get<UI_PopUp_MissionWarning_Upgrade>(screen))
        u->SetWeaponKey(item.weaponKey, item.dataMission, item.tempSprite);
    else if (auto* a = r->Get<UI_PopUp_MissionWarning_Upgrade_Armory>(screen))
        a->SetWeaponKey(item.weaponKey, item.dataMission, item.tempSprite, item.tempGunType);
}

}  // namespace missionwarning
