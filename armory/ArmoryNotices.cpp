/*
 * Runs the lobby's weapon and money dialogs. Whoever opens the obtained-weapon or the purchase
 * dialog shows it first and then fills it through SetviewGun or SetItem, while the coin count
 * fills itself whenever it is enabled. Buttons are bound in Awake by their object path, and their
 * handlers close the dialog through the screen manager. The purchase itself is a callback handed
 * in by the opener, so this code changes no balance. Core services are looked up at each use and
 * may be null, in which case the step that needs them is passed over.
 */
#include "armory/ArmoryNotices.h"

#include "armory/ArmoryServices.h"
#include "armory/UI_ArmoryMenu_2.h"
#include "content/GameAssetBundleManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "core/data/LocalizationItem.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "core/ui/UIPopUpVisible.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/UI_PlayMenu.h"
#include "mission/CurrencyUtils.h"
#include "net/TitlePanel.h"

// The base class ArmoryNotice has no line here; the concrete screens derived from it do.
ENGINE_REGISTER_COMPONENT(UI_PopUp_ArmoryMenu_BuyComplete)
ENGINE_REGISTER_COMPONENT(UI_PopUp_ArmoryMenu_Buy_Theme_Diamond)
ENGINE_REGISTER_COMPONENT(UI_PopUp_CoinCount)
ENGINE_REGISTER_COMPONENT(UI_PopUp_ArmoryMenu_Buy_Coin)
ENGINE_REGISTER_COMPONENT(UI_PopUp_ArmoryMenu_Buy_Diamond)
ENGINE_REGISTER_COMPONENT(UI_PopUp_ArmoryMenu_CanNotBuy_Coin)
ENGINE_REGISTER_COMPONENT(UI_PopUp_Upgrade_BattleCoin)
ENGINE_REGISTER_COMPONENT(UI_PopUp_Upgrade_Coin)
ENGINE_REGISTER_COMPONENT(UI_PopUp_Upgrade_DeliveryCoin)
ENGINE_REGISTER_COMPONENT(UI_PopUp_Upgrade_DeliveryImmediatelyDiamond)
ENGINE_REGISTER_COMPONENT(UI_PopUp_Upgrade_Diamond)

namespace {
// Shown and hidden events that the dialog has nothing to do on.
void ListenQuietly(engine::Component& screen) {
    // A screen object without a UIPopUpVisible is accepted and gets no listeners.
    if (auto* visible = screen.GetComponent<UIPopUpVisible>()) {
        visible->ShowCallback.AddListener([] {});
        visible->HideCallback.AddListener([] {});
    }
}
}  // namespace

void ArmoryNotice::Awake() { ListenQuietly(*this); }

void UI_PopUp_ArmoryMenu_BuyComplete::Describe(engine::FieldSet<UI_PopUp_ArmoryMenu_BuyComplete>& f) {
    f.Field("weaponName", &UI_PopUp_ArmoryMenu_BuyComplete::weaponName)
        .Field("ui3DObj", &UI_PopUp_ArmoryMenu_BuyComplete::ui3DObj)
        .Field("weaponImage", &UI_PopUp_ArmoryMenu_BuyComplete::weaponImage);
}

void UI_PopUp_ArmoryMenu_BuyComplete::Awake() {
    ListenQuietly(*this);
    // The handler keeps a Ref and tests it on each click instead of capturing `this`, so a click
    // that arrives when the Ref no longer resolves does nothing.
    engine::Ref<UI_PopUp_ArmoryMenu_BuyComplete> self(this);
    titleui::BindClick(GetTransform(), "Panel/Button_OK", [self] {
        if (auto* s = self.Get()) s->Click_OK();
    });
}

// Fills in the name at once and leaves the picture to the download's completion handler. Without a
// booted core it stops after the name, and weaponImage stays as it was.
void UI_PopUp_ArmoryMenu_BuyComplete::SetviewGun(const std::string& gunKey) {
    GameUtils::Log("SetviewGun() / " + gunKey);
    // Stored before the download starts, because the completion handler takes no argument and
    // reads the key from here.
    weaponKey = gunKey;
    if (engine::GameObject* view = ui3DObj.Get()) view->SetActive(false);
    if (engine::Text* t = weaponName.Get()) t->SetText(armory::WeaponName(gunKey));
    MainCore* core = MainCore::Instance();
    GameAssetBundleManager* content = core ? core->gameAssetBundleManager : nullptr;
    if (!content) return;
    content->lastLoad_DownloadStart_Weapon_ForUI.clear();
    engine::Ref<UI_PopUp_ArmoryMenu_BuyComplete> self(this);
    // Set before DownloadStart_Weapon_ForUI, so a completion raised inside that call would already
    // find it. It is an assignment, so it replaces the handler of an earlier request.
    content->OnDownloading_Weapon_ForUI_Complete = [self] {
        if (auto* s = self.Get()) s->OnDownloading_Weapon_ForUI_Complete();
    };
    content->DownloadStart_Weapon_ForUI(gunKey);
}

void UI_PopUp_ArmoryMenu_BuyComplete::OnDownloading_Weapon_ForUI_Complete() {
    GameUtils::Log("OnDownloading_Weapon_ForUI_Complete ()");
    MainCore* core = MainCore::Instance();
    GameAssetBundleManager* content = core ? core->gameAssetBundleManager : nullptr;
    engine::Image* image = weaponImage.Get();
    if (!content || !image) return;
    // Looks up the current weaponKey, not the one the download was started with: after
    // SetviewGun("A") and then SetviewGun("B"), a late completion for A asks for B's picture.
    auto picture = content->GetWeaponPrefab_NoInstantiate_ForImage(weaponKey);
    if (!picture) return;
    image->sprite = picture->name;
    if (picture->data) image->SetNativeSize(*picture->data);
    // White at full alpha shows the sprite untinted, whatever colour the image had before.
    image->color = {1.0f, 1.0f, 1.0f, 1.0f};
}

void UI_PopUp_ArmoryMenu_BuyComplete::Click_OK() {
    UIPopUpManager* ui = armory::Screens();
    if (!ui) return;
    ui->Hide("UI_PopUp_ArmoryMenu_BuyComplete");
    // The hub can still be in view beneath this dialog; its ShowCallback is then called by hand,
    // since no new Show of the hub happens here.
    if (ui->CheckIsView("UI_PlayMenu"))
        if (auto* hub = ui->Get<UI_PlayMenu>("UI_PlayMenu")) hub->ShowCallback();
}

void UI_PopUp_ArmoryMenu_Buy_Theme_Diamond::Describe(engine::FieldSet<UI_PopUp_ArmoryMenu_Buy_Theme_Diamond>& f) {
    f.Field("contents_MissionWeaponName", &UI_PopUp_ArmoryMenu_Buy_Theme_Diamond::contents_MissionWeaponName)
        .Field("itemPrice", &UI_PopUp_ArmoryMenu_Buy_Theme_Diamond::itemPrice)
        .Field("diamond", &UI_PopUp_ArmoryMenu_Buy_Theme_Diamond::diamond)
        .Field("coin", &UI_PopUp_ArmoryMenu_Buy_Theme_Diamond::coin)
        .Field("battleCoin", &UI_PopUp_ArmoryMenu_Buy_Theme_Diamond::battleCoin);
}

void UI_PopUp_ArmoryMenu_Buy_Theme_Diamond::Awake() {
    ListenQuietly(*this);
    engine::Ref<UI_PopUp_ArmoryMenu_Buy_Theme_Diamond> self(this);
    titleui::BindClick(GetTransform(), "Panel/Button_Buy", [self] {
        if (auto* s = self.Get()) s->Click_BuyItem();
    });
    titleui::BindClick(GetTransform(), "Panel/Button_Cancel", [self] {
        if (auto* s = self.Get()) s->Click_Cancel();
    });
}

// Prepares the dialog for one offer. It must run before each use, because the callback, price and
// icons of the last offer otherwise remain.
void UI_PopUp_ArmoryMenu_Buy_Theme_Diamond::SetItem(const DataWeapon& dataWeapon, GameDefine::BuyType buyType,
                                                    int32_t price, std::function<void()> action,
                                                    const std::string& weaponKey) {
    GameUtils::Log("UI_PopUp_ArmoryMenu_Buy_Theme_Diamond SetItem : " + GameDefine::ToString(buyType) + ", " +
                   std::to_string(price));
    BuyAction = std::move(action);
    if (engine::Text* t = itemPrice.Get()) t->SetText(std::to_string(price));
    currentBuyType = buyType;
    // At most one currency icon is on after this: for Coin, the battle coin and diamond icons go
    // off. None leaves the icons as the last offer set them.
    if (buyType != GameDefine::BuyType::None) {
        if (auto* go = coin.Get()) go->SetActive(buyType == GameDefine::BuyType::Coin);
        if (auto* go = battleCoin.Get()) go->SetActive(buyType == GameDefine::BuyType::BattleCoin);
        if (auto* go = diamond.Get()) go->SetActive(buyType == GameDefine::BuyType::Diamond);
    }
    LocalizationDataManager_v2* texts = armory::Texts();
    std::string chapter;
    if (texts)
        if (auto entry = texts->GetData(texts->language, "ChapterName_" + dataWeapon.tier))
            chapter = entry->Localization_Data;
    // The list screen shows the name; from the sale panel no list screen is open.
    UIPopUpManager* ui = armory::Screens();
    UI_ArmoryMenu_2* list = ui ? ui->Get<UI_ArmoryMenu_2>("UI_ArmoryMenu_2") : nullptr;
    // The label wins over `weaponKey` whenever the list screen is found, so the key matters only
    // in the fallback.
    if (list && list->weaponName) weaponName = list->weaponName->GetText();
    else weaponName = armory::WeaponName(weaponKey);
    if (LocalizationItem* item = contents_MissionWeaponName.Get()) item->SetText_UIText(chapter, weaponName);
}

void UI_PopUp_ArmoryMenu_Buy_Theme_Diamond::Click_BuyItem() {
    // Runs a copy, so an action that calls SetItem again, and so replaces BuyAction, does not
    // destroy the function being executed.
    std::function<void()> action = BuyAction;
    if (action) action();
    // The dialog closes whatever the action did, as it reports no result. Hiding by name keeps
    // this aimed at the dialog even if the action opened another screen.
    if (UIPopUpManager* ui = armory::Screens()) ui->Hide("UI_PopUp_ArmoryMenu_Buy_Theme_Diamond");
}

// BuyAction is not run and not cleared; it stays until the next SetItem.
void UI_PopUp_ArmoryMenu_Buy_Theme_Diamond::Click_Cancel() {
    if (UIPopUpManager* ui = armory::Screens()) ui->Hide("UI_PopUp_ArmoryMenu_Buy_Theme_Diamond");
}

void UI_PopUp_CoinCount::Describe(engine::FieldSet<UI_PopUp_CoinCount>& f) {
    f.Field("coinCount", &UI_PopUp_CoinCount::coinCount);
}

void UI_PopUp_CoinCount::Awake() {
    engine::Ref<UI_PopUp_CoinCount> self(this);
    titleui::BindClick(GetTransform(), "Panel/Button_OK", [self] {
        if (auto* s = self.Get()) s->Click_OK();
    });
}

// The count is read on enabling only, so coins gained while the dialog is open do not show until
// it is enabled again. Without a progress store the label keeps its old text.
void UI_PopUp_CoinCount::OnEnable() {
    UserSecureDataManager* progress = armory::Progress();
    if (engine::Text* t = coinCount.Get(); t && progress) t->SetText(CurrencyUtils::GetCountToFullString(progress->GetCoin()));
}

void UI_PopUp_CoinCount::Click_OK() {
    // Passes no screen name, unlike the other dialogs here, so the manager decides which screen
    // closes.
    if (UIPopUpManager* ui = armory::Screens()) ui->Hide();
}
