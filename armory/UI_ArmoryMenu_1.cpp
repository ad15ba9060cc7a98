/*
 * Runs the armory's entry screen, from button wiring to the sale panel. Awake connects the show
 * and hide events and the buttons; each showing then runs CheckArmoryMenuSale, which resets the
 * screen to its plain state and adds the badge and panel if a sale is on. The sale's type, key and
 * rate are read again from the managers each time, so nothing about the sale is cached here. The
 * type buttons go through OpenList, and the sale button reuses their handlers before selecting the
 * sale weapon in the opened list.
 */
#include "armory/UI_ArmoryMenu_1.h"

#include "armory/ArmoryServices.h"
#include "armory/UI_ArmoryMenu_2.h"
#include "armory/UI_ArmoryMenu_2_BuyButtons.h"
#include "armory/Weapon3DManager.h"
#include "core/MainCore.h"
#include "core/MainMenu.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "core/sound/GameSoundManager.h"
#include "core/ui/UIPopUpManager.h"
#include "core/ui/UIPopUpVisible.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "lobby/UI_TopMenu.h"
#include "mission/SaleCheckManager.h"
#include "net/TitlePanel.h"

ENGINE_REGISTER_COMPONENT(UI_ArmoryMenu_1)

using GameDefine::GunType;

namespace {
// Null when the lobby is absent or has no display set, so callers test the result before use.
Weapon3DManager* Display() {
    MainMenu* lobby = MainMenu::Instance();
    return lobby ? lobby->weapon3DManager.Get() : nullptr;
}
SaleCheckManager* Sales() {
    MainCore* core = MainCore::Instance();
    return core ? core->saleCheckManager : nullptr;
}
// The badge index of a gun type: 0 AssaultRifle, 1 Pistol, 2 ShotGun, 3 SniperRifle, 4 Special.
int BadgeIndex(GunType type) {
    switch (type) {
        case GunType::AssaultRifle: return 0;
        case GunType::Pistol: return 1;
        case GunType::ShotGun: return 2;
        case GunType::SniperRifle: return 3;
        case GunType::Special: return 4;
        // A type without a badge gives -1, which the range check in CheckArmoryMenuSale rejects.
        default: return -1;
    }
}
// Shows the list screen first and then sets the type, because SetGunType fills a screen that is
// already open and hides the others.
UI_ArmoryMenu_2* OpenList(GunType type) {
    UIPopUpManager* ui = armory::Screens();
    if (!ui) return nullptr;
    ui->Show("UI_ArmoryMenu_2");
    UI_ArmoryMenu_2* list = ui->Get<UI_ArmoryMenu_2>("UI_ArmoryMenu_2");
    if (list) list->SetGunType(type);
    return list;
}
}  // namespace

void UI_ArmoryMenu_1::Describe(engine::FieldSet<UI_ArmoryMenu_1>& f) {
    f.Field("uiTopMenu", &UI_ArmoryMenu_1::uiTopMenu)
        .Field("ui_ArmoryMenu_2_BuyButtons", &UI_ArmoryMenu_1::ui_ArmoryMenu_2_BuyButtons)
        .Field("Background", &UI_ArmoryMenu_1::Background)
        .Field("SaleTags", &UI_ArmoryMenu_1::SaleTags)
        .Field("salePercentTexts", &UI_ArmoryMenu_1::salePercentTexts)
        .Field("BuyBtn", &UI_ArmoryMenu_1::BuyBtn)
        .Field("saleWeaponName", &UI_ArmoryMenu_1::saleWeaponName);
}

void UI_ArmoryMenu_1::Awake() {
    engine::Ref<UI_ArmoryMenu_1> self(this);
    if (auto* visible = GetComponent<UIPopUpVisible>()) {
        visible->ShowCallback.AddListener([self] {
            if (auto* s = self.Get()) s->ShowCallback();
        });
        // Captures nothing, since returning to the play menu needs just the screen manager and no
        // state of this component.
        visible->HideCallback.AddListener([] {
            if (UIPopUpManager* ui = armory::Screens()) ui->Show("UI_PlayMenu");
        });
    }
    // Pairs a child path with its click handler, so a new button needs one more row. The paths
    // must match the object hierarchy; the last one is nested because that button sits under
    // BuyBtn.
    const std::pair<const char*, void (UI_ArmoryMenu_1::*)()> buttons[] = {
        {"Button_SniperRifle", &UI_ArmoryMenu_1::Click_Button_SniperRifle},
        {"Button_AssaultRifle", &UI_ArmoryMenu_1::Click_Button_AssaultRifle},
        {"Button_Shotgun", &UI_ArmoryMenu_1::Click_Button_Shotgun},
        {"Button_Pistol", &UI_ArmoryMenu_1::Click_Button_Pistol},
        {"Button_Special", &UI_ArmoryMenu_1::Click_Button_Special},
        {"BuyBtn/Button_MoveToSaleGun", &UI_ArmoryMenu_1::Click_MoveToSaleGun},
    };
    // The handler is copied into the lambda by name because the table is local to Awake, and
    // because C++ before C++20 does not let a lambda capture a structured binding directly.
    for (const auto& [path, handler] : buttons)
        titleui::BindClick(GetTransform(), path, [self, handler = handler] {
            if (auto* s = self.Get()) (s->*handler)();
        });
}

void UI_ArmoryMenu_1::ShowCallback() {
    if (UIPopUpManager* ui = armory::Screens()) ui->HideOthers("UI_ArmoryMenu_1");
    CheckArmoryMenuSale();
}

// Everything that belongs to a sale is switched off first, so an early return leaves the plain
// screen even if a sale was showing last time.
void UI_ArmoryMenu_1::CheckArmoryMenuSale() {
    if (Weapon3DManager* display = Display())
        if (engine::GameObject* root = display->weapon3D.Get()) root->SetActive(false);
    if (auto* go = BuyBtn.Get()) go->SetActive(false);
    if (auto* go = Background.Get()) go->SetActive(true);
    for (auto& tag : SaleTags)
        if (auto* go = tag.Get()) go->SetActive(false);
    SaleCheckManager* sales = Sales();
    if (!sales || !sales->CheckArmoryMenuSale()) return;
    // The sale's type is asked for once the check above has confirmed that a sale is running.
    const int index = BadgeIndex(sales->WhatArmoryMenuSale());
    BalanceDataManager_v2* balance = armory::Balance();
    const float rate = armory::FirstFloat(balance ? balance->GetArmoryMenuSalePercentage() : std::nullopt);
    // A ShotGun sale gives index 2, so SaleTags[2] lights up and salePercentTexts[2] gets the
    // rate. The test for negative values must come before the cast to size_t, which would turn -1
    // into a huge index. The text list is checked separately because it may be shorter than the
    // tag list.
    if (index >= 0 && index < static_cast<int>(SaleTags.size())) {
        if (auto* go = SaleTags[static_cast<size_t>(index)].Get()) go->SetActive(true);
        if (index < static_cast<int>(salePercentTexts.size()))
            if (auto* t = salePercentTexts[static_cast<size_t>(index)].Get()) t->SetText(armory::PercentText(rate));
    }
    ShowSaleGun();
}

// Offers the first key of the sale list; further keys are ignored here. Without balance data,
// progress data or a key, the panel stays hidden as CheckArmoryMenuSale left it.
void UI_ArmoryMenu_1::ShowSaleGun() {
    BalanceDataManager_v2* balance = armory::Balance();
    UserSecureDataManager* progress = armory::Progress();
    if (!balance || !progress) return;
    const auto keys = armory::ListOf(balance->GetArmoryMenuSaleGun());
    if (keys.empty()) return;
    const std::string& key = keys[0];
    const float rate = armory::FirstFloat(balance->GetArmoryMenuSalePercentage());
    // Ownership is tested before anything is switched on, so an owner of the sale weapon still
    // sees the badge on its type but gets no panel.
    if (progress->IsBuyWeapon(key)) return;
    if (auto* go = BuyBtn.Get()) go->SetActive(true);
    if (auto* go = Background.Get()) go->SetActive(false);
    if (Weapon3DManager* display = Display()) {
        display->SetGun3D(key);
        display->SetGunPos_Center();
    }
    if (UI_ArmoryMenu_2_BuyButtons* block = ui_ArmoryMenu_2_BuyButtons.Get()) {
        // The block receives the key and rate before CheckBuyButton, so that the check runs with
        // the current sale already in place.
        block->SetSaleData(key, rate);
        block->CheckBuyButton(key);
    }
    if (engine::Text* t = saleWeaponName.Get()) {
        t->SetText(armory::WeaponName(key));
        if (LocalizationDataManager_v2* texts = armory::Texts()) texts->SetFont_UIText(t, 0);
    }
}

// Opening the list also selects a weapon in it, so by the time this sound is requested the list
// has run its own selection step.
void UI_ArmoryMenu_1::Click_Button_SniperRifle() {
    OpenList(GunType::SniperRifle);
    if (GameSoundManager* sound = armory::Sound()) sound->Play_ES_Button_WeaponType();
}
void UI_ArmoryMenu_1::Click_Button_AssaultRifle() {
    OpenList(GunType::AssaultRifle);
    if (GameSoundManager* sound = armory::Sound()) sound->Play_ES_Button_WeaponType();
}
void UI_ArmoryMenu_1::Click_Button_Shotgun() {
    OpenList(GunType::ShotGun);
    if (GameSoundManager* sound = armory::Sound()) sound->Play_ES_Button_WeaponType();
}
void UI_ArmoryMenu_1::Click_Button_Pistol() {
    OpenList(GunType::Pistol);
    if (GameSoundManager* sound = armory::Sound()) sound->Play_ES_Button_WeaponType();
}
// Opens the list without the weapon-type sound that the other four handlers play.
void UI_ArmoryMenu_1::Click_Button_Special() { OpenList(GunType::Special); }

// Acts as if the player had pressed the type button of the sale weapon and then tapped that weapon
// in the list.
void UI_ArmoryMenu_1::Click_MoveToSaleGun() {
    BalanceDataManager_v2* balance = armory::Balance();
    SaleCheckManager* sales = Sales();
    const auto keys = armory::ListOf(balance ? balance->GetArmoryMenuSaleGun() : std::nullopt);
    // Checked before any navigation, because keys[0] is read after the list has been opened.
    if (keys.empty() || !sales) return;
    switch (sales->WhatArmoryMenuSale()) {
        case GunType::SniperRifle: Click_Button_SniperRifle(); break;
        case GunType::AssaultRifle: Click_Button_AssaultRifle(); break;
        case GunType::ShotGun: Click_Button_Shotgun(); break;
        case GunType::Pistol: Click_Button_Pistol(); break;
        case GunType::Special: Click_Button_Special(); break;
        default: return;
    }
    UIPopUpManager* ui = armory::Screens();
    UI_ArmoryMenu_2* list = ui ? ui->Get<UI_ArmoryMenu_2>("UI_ArmoryMenu_2") : nullptr;
    // This has to follow the click handler, which fills the list for the right type: SetTap_Weapon
    // searches that list and does nothing if the key is not in it. It replaces the selection made
    // while opening.
    if (list && list->ui_ArmoryMenu_2_BottomScroll) list->ui_ArmoryMenu_2_BottomScroll->SetTap_Weapon(keys[0]);
}
