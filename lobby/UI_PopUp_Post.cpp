/*
 * Hands the player one post after another and pays each as it comes up. The box asks its icon for
 * a post, the reply opens the item screen, and filling that screen credits the reward. Confirming
 * hides the screen and asks the icon again, so the two components drive each other in a loop that
 * goes on only while the icon replies. Closing hides both and breaks the loop. The item finds its
 * way back to the box through the parent reference set in Initialize.
 */
#include "lobby/UI_PopUp_Post.h"

#include <algorithm>
#include <cstdlib>

#include "content/GameAssetBundleManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/data/Format.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "lobby/Icon_Post.h"
#include "lobby/UI_TopMenu.h"
#include "mission/CurrencyUtils.h"
#include "net/TitlePanel.h"
#include "screens/ScreenHelpers.h"

ENGINE_REGISTER_COMPONENT(UI_PopUp_Post)
ENGINE_REGISTER_COMPONENT(UI_PopUp_Post_Item)

void UI_PopUp_Post::Awake() {}

void UI_PopUp_Post::Initialize(Icon_Post* icon) {
    GameUtils::Log("UI_PopUp_Post / Initialize()");
    // The icon is stored before ShowNext runs, because ShowNext reads it from icon_post and
    // requests nothing when it is null.
    icon_post = engine::Ref<Icon_Post>(icon);
    ShowNext();
}

void UI_PopUp_Post::ShowNext() {
    GameUtils::Log("UI_PopUp_Post / ShowNext()");
    // The reply may come after this box is gone, so the callback captures a reference and tests it
    // instead of using a bare this.
    if (Icon_Post* icon = icon_post.Get())
        icon->GetNext([self = engine::Ref<UI_PopUp_Post>(this)](const RES_Post& post) {
            if (self) self->ShowNextCallback(post);
        });
}

void UI_PopUp_Post::ShowNextCallback(const RES_Post& post) {
    GameUtils::Log("UI_PopUp_Post / ShowNextCallback()");
    MainCore* core = MainCore::Instance();
    UI_PopUp_Post_Item* item =
        core && core->uiPopUpManager ? core->uiPopUpManager->ShowAndGet<UI_PopUp_Post_Item>("UI_PopUp_Post_Item") : nullptr;
    // The reward is credited inside Initialize, so without an item screen this post pays nothing
    // and no further post is requested.
    if (item) item->Initialize(this, post);
}

void UI_PopUp_Post_Item::Describe(engine::FieldSet<UI_PopUp_Post_Item>& f) {
    // The parent reference is left out of this list, as Initialize sets it at run time.
    f.Field("coin", &UI_PopUp_Post_Item::coin)
        .Field("diamond", &UI_PopUp_Post_Item::diamond)
        .Field("battleCoin", &UI_PopUp_Post_Item::battleCoin)
        .Field("weapon", &UI_PopUp_Post_Item::weapon)
        .Field("coin_Text", &UI_PopUp_Post_Item::coin_Text)
        .Field("diamond_Text", &UI_PopUp_Post_Item::diamond_Text)
        .Field("battleCoin_Text", &UI_PopUp_Post_Item::battleCoin_Text)
        .Field("weapon_Text", &UI_PopUp_Post_Item::weapon_Text)
        .Field("weapon_Image", &UI_PopUp_Post_Item::weapon_Image)
        .Field("getPostText", &UI_PopUp_Post_Item::getPostText)
        .Field("alreadyOwnedWeapon", &UI_PopUp_Post_Item::alreadyOwnedWeapon);
}

void UI_PopUp_Post_Item::Awake() {
    // Confirm moves on to the next post and Close ends the round; neither pays anything.
    titleui::BindClick(GetTransform(), "Panel/Button_Confirm", [this] { ConfirmButtonClicked(); });
    titleui::BindClick(GetTransform(), "Panel/Button_Close", [this] { Click_Hide(); });
}

namespace {
void Shown(const engine::Ref<engine::GameObject>& go, bool shown) {
    // A missing object is skipped, so a panel that is not linked does not stop the credit that
    // follows.
    if (engine::GameObject* o = go.Get()) o->SetActive(shown);
}

enum class Credit { Coin, Diamond, BattleCoin };

// Adds `amount` to the stored currency; the setter reports the earned amount and writes the file.
void Add(Credit kind, int64_t amount) {
    MainCore* core = MainCore::Instance();
    UserSecureDataManager* progress = core ? core->userSecureDataManager : nullptr;
    if (!progress) return;
    // The plain number goes through its decimal text to become a CurrencyAmount, the form Merge
    // works with.
    const CurrencyAmount add = CurrencyUtils::GetNumberStringToCurrency(std::to_string(amount));
    CurrencyAmount value = kind == Credit::Coin      ? progress->GetCoin()
                           : kind == Credit::Diamond ? progress->GetDiamond()
                                                     : progress->GetBattleCoin();
    // The setters below take a new total, not a difference, so the sum must be in value first: a
    // stored 1200 and a post of 300 hand 1500 to the setter.
    CurrencyUtils::Merge(value, add);
    if (kind == Credit::Coin)
        progress->SetCoin(value);
    else if (kind == Credit::Diamond)
        progress->SetDiamond(value);
    else
        progress->SetBattleCoin(value);
}
// Shows the panel of the currency with the amount and credits it.
void Reward(const engine::Ref<engine::GameObject>& panel, const engine::Ref<engine::Text>& text, Credit kind,
            int64_t amount) {
    Shown(panel, true);
    if (engine::Text* t = text.Get()) t->SetText(std::to_string(amount));
    // The credit does not depend on the panel or the text; with both missing the amount is still
    // added.
    Add(kind, amount);
}
}  // namespace

void UI_PopUp_Post_Item::Initialize(UI_PopUp_Post* parentScreen, const RES_Post& post) {
    // Set before the switch, because the default branch calls ConfirmButtonClicked, which needs
    // the parent to ask for the next post.
    parent = engine::Ref<UI_PopUp_Post>(parentScreen);
    // All four panels are hidden first, so a panel left on by an earlier post cannot stay beside
    // the new one.
    for (auto* panel : {&coin, &diamond, &battleCoin, &weapon}) Shown(*panel, false);
    if (engine::Text* note = alreadyOwnedWeapon.Get()) note->GetGameObject()->SetActive(false);
    Shown(getPostText, true);
    switch (post.type) {
        case PostItemType::Coin: Reward(coin, coin_Text, Credit::Coin, post.amount); break;
        case PostItemType::Diamond: Reward(diamond, diamond_Text, Credit::Diamond, post.amount); break;
        case PostItemType::BattleCoin: Reward(battleCoin, battleCoin_Text, Credit::BattleCoin, post.amount); break;
        case PostItemType::Weapon:
            // A weapon post without a key is looked up under an empty one. True means given or
            // refunded and ends the case; false falls through and moves on.
            if (ShowWeapon(post.key.value_or(""))) break;
            [[fallthrough]];
        default:
            // Nothing to show: on to the next post, as a confirm would.
            ConfirmButtonClicked();
            // Nothing was credited, so the top menu needs no refresh. The screen may already hold
            // the next post if the icon answered at once, so it is not touched again.
            return;
    }
    // Comes after the credit, so the top menu is redrawn from the new totals.
    UI_TopMenu::RefreshAll();
}

// Gives a new weapon, or refunds one the player owns in the currency named by its balance row.
// With RefundType "2" and RefundCost "50", an owned weapon shows the diamond panel with 50 and
// adds 50 diamonds.
bool UI_PopUp_Post_Item::ShowWeapon(const std::string& key) {
    MainCore* core = MainCore::Instance();
    UserSecureDataManager* progress = core ? core->userSecureDataManager : nullptr;
    BalanceDataManager_v2* balance = core ? core->balanceDataManager_v2 : nullptr;
    auto row = balance ? balance->GetWeaponData(key) : std::nullopt;
    // A key the balance table does not know is no weapon: handled as a post of nothing.
    if (!progress || !row) {
        GameUtils::Log("UI_PopUp_Post_Item / unknown weapon key " + key);
        return false;
    }
    const std::string name = core->localizationDataManager_v2 ? core->localizationDataManager_v2->GetWeaponName(key) : key;
    const auto owned = progress->GetBuyWeaponList();
    // The owned list is read before AddBuyWeaponList; read after it, each new weapon would look
    // like one already owned.
    if (std::find(owned.begin(), owned.end(), key) == owned.end()) {
        Shown(weapon, true);
        if (engine::Text* t = weapon_Text.Get()) t->SetText(name);
        progress->AddBuyWeaponList(key);
        if (GameAssetBundleManager* content = core->gameAssetBundleManager) {
            // The list is cleared and the handler set before the download starts, so a completion
            // that comes at once finds both ready. The weapon is already owned by now; a failed
            // download costs only the picture.
            content->lastLoad_DownloadStart_Weapon_ForUI.clear();
            content->OnDownloading_Weapon_ForUI_Complete = [self = engine::Ref<UI_PopUp_Post_Item>(this), key] {
                MainCore* c = MainCore::Instance();
                if (!self || !c || !c->gameAssetBundleManager) return;
                // Runs later, so the core is looked up again and key is the lambda's own copy; the
                // caller's string may be gone.
                auto sprite = c->gameAssetBundleManager->GetWeaponPrefab_NoInstantiate_ForImage(key);
                if (engine::Image* image = self->weapon_Image.Get(); image && sprite) {
                    image->sprite = sprite->name;
                    image->color = {1, 1, 1, 1};
                }
            };
            content->DownloadStart_Weapon_ForUI(key);
        }
        return true;
    }
    Shown(getPostText, false);
    if (engine::Text* note = alreadyOwnedWeapon.Get()) {
        note->GetGameObject()->SetActive(true);
        note->SetText(engine::Format(screenhelpers::Localized("UI_PopUp_Post_Item_AlreadyOwnedWeapon"), name));
    }
    // Text that does not start with a number gives 0, which is then shown and credited as 0.
    const int64_t refund = std::atoll(row->RefundCost.c_str());
    // Any other refund type credits nothing and shows no panel.
    if (row->RefundType == "1")
        Reward(coin, coin_Text, Credit::Coin, refund);
    else if (row->RefundType == "2")
        Reward(diamond, diamond_Text, Credit::Diamond, refund);
    else if (row->RefundType == "3")
        Reward(battleCoin, battleCoin_Text, Credit::BattleCoin, refund);
    return true;
}

void UI_PopUp_Post_Item::ConfirmButtonClicked() {
    // Hidden before ShowNext, because the next post uses a screen of the same name; in the other
    // order, a reply that came at once would be hidden again.
    screenhelpers::Hide("UI_PopUp_Post_Item");
    if (UI_PopUp_Post* box = parent.Get()) box->ShowNext();
}

// Does not call ShowNext, so no further post is requested and none is credited after closing.
void UI_PopUp_Post_Item::Click_Hide() {
    screenhelpers::Hide("UI_PopUp_Post_Item");
    screenhelpers::Hide("UI_PopUp_Post");
}
