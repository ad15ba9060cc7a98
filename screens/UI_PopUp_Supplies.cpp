/*
 * Runs the supplies event from one stored record: an event number, the tick at which a reward
 * falls due, and a taken flag. The preview, waiting and opening screens read that record anew when
 * shown, and two predicates decide what it permits. Diamonds and weapons are granted in the
 * opening screen's OnEnable, which stores the record in the same call, so that a second showing
 * grants nothing more. Its confirm button then leads to the follow-up screen for events 0 to 2, or
 * straight to restarting the icons after event 3. The screens open and close each other by name.
 */
#include "screens/UI_PopUp_Supplies.h"

#include "content/GameAssetBundleManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/time/DateTime.h"
#include "engine/time/Timers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "core/TutorialManager.h"
#include "lobby/UI_MainMenu.h"
#include "lobby/UI_TopMenu.h"
#include "mission/CurrencyUtils.h"
#include "net/TitlePanel.h"
#include "screens/Icon_Supplies.h"
#include "screens/ScreenHelpers.h"

ENGINE_REGISTER_COMPONENT(UI_PopUp_Supplies_0)
ENGINE_REGISTER_COMPONENT(UI_PopUp_Supplies_1)
ENGINE_REGISTER_COMPONENT(UI_PopUp_Supplies_2)
ENGINE_REGISTER_COMPONENT(UI_PopUp_Supplies_Tutorial_0)
ENGINE_REGISTER_COMPONENT(UI_PopUp_Supplies_Tutorial_1)
ENGINE_REGISTER_COMPONENT(UI_PopUp_Supplies_Tutorial_2)

namespace {
MainCore* Core() { return MainCore::Instance(); }
LocalizationDataManager_v2* Texts() { return Core() ? Core()->localizationDataManager_v2 : nullptr; }

// A reference that leads to no object is skipped, so callers need no null checks of their own.
void SetActive(const engine::Ref<engine::GameObject>& ref, bool active) {
    if (engine::GameObject* go = ref.Get()) go->SetActive(active);
}

void Font0(engine::Text* t) {
    if (t && Texts()) Texts()->SetFont_UIText(t, 0);
}

std::string WeaponName(const std::string& key) { return Texts() ? Texts()->GetWeaponName(key) : std::string(); }

// The diamonds of event 0, as the table writes them, read as a 32-bit number.
int32_t Diamonds() { return static_cast<int32_t>(supplies::Whole(supplies::RowAt(0).diamonds)); }

// Closing a screen from inside its own showing would leave the registry half-way: it closes on the next
// frame instead, unless it was closed by then.
void HideSoon(engine::Component& screen, const std::string& name) {
    // The name is copied into the closure because the closure runs after this call has returned.
    // The timer is handed to the screen's own disposables, which ties it to that screen.
    screen.Disposables().Add(engine::Timers::AfterFrames(0, [name] { screenhelpers::Hide(name); }));
}

// Event 0 has no waiting time, so its tick value is -1. Once the opening screen has set isGet, the
// record no longer passes.
bool DiamondRewardDue(const UserSecureData_Supplies& r) {
    return r.getEventNum == 0 && r.getEventTicks == -1 && !r.isGet;
}
// True while a weapon is owed, whether or not its time has come: callers deal with the ticks
// themselves. A granted record has isGet set and ticks of -1, so it fails on both counts.
bool WeaponRewardPending(const UserSecureData_Supplies& r) {
    return r.getEventNum >= 1 && r.getEventNum <= 3 && r.getEventTicks >= 0 && !r.isGet;
}
}  // namespace

// ---- the diamond preview ----

void UI_PopUp_Supplies_0::Describe(engine::FieldSet<UI_PopUp_Supplies_0>& f) {
    f.Field("reward_Special_0", &UI_PopUp_Supplies_0::reward_Special_0)
        .Field("reward_Special_1", &UI_PopUp_Supplies_0::reward_Special_1)
        .Field("reward_Special_2", &UI_PopUp_Supplies_0::reward_Special_2)
        .Field("reward_Diamond", &UI_PopUp_Supplies_0::reward_Diamond)
        .Field("diamondText", &UI_PopUp_Supplies_0::diamondText);
}

void UI_PopUp_Supplies_0::Awake() {
    titleui::BindClick(GetTransform(), "Panel/Button_GetReward", [this] { Click_GetReward(); });
}

void UI_PopUp_Supplies_0::OnEnable() {
    // With no diamonds due, the layout is left as it was.
    if (!DiamondRewardDue(supplies::Read())) return;
    SetActive(reward_Diamond, true);
    if (engine::Text* t = diamondText.Get()) t->SetText(std::to_string(Diamonds()));
    SetActive(reward_Special_0, false);
    SetActive(reward_Special_1, false);
    SetActive(reward_Special_2, false);
}

void UI_PopUp_Supplies_0::Click_GetReward() {
    GameUtils::Log("UI_PopUp_Supplies_0 / Click_GetReward()");
    screenhelpers::Show("UI_PopUp_Supplies_2");
    screenhelpers::Hide("UI_PopUp_Supplies_0");
}

// ---- the waiting screen ----

void UI_PopUp_Supplies_1::Describe(engine::FieldSet<UI_PopUp_Supplies_1>& f) {
    f.Field("itemCount", &UI_PopUp_Supplies_1::itemCount)
        .Field("timeText", &UI_PopUp_Supplies_1::timeText)
        .Field("iconImage", &UI_PopUp_Supplies_1::iconImage);
}

void UI_PopUp_Supplies_1::Awake() {
    titleui::BindClick(GetTransform(), "Panel/Button_Close", [this] { Click_Close(); });
}

void UI_PopUp_Supplies_1::OnEnable() {
    Font0(itemCount.Get());
    Font0(timeText.Get());
    const UserSecureData_Supplies record = supplies::Read();
    if (!WeaponRewardPending(record)) return;
    // Events 1 to 3 count from 1 but picture keys from 0: event 2 asks for Key_Special_T0-1 and
    // takes its name from row 2.
    const int k = record.getEventNum;
    // The picture is the special weapon of the event's place, the name that of the row's weapon.
    SetviewGun("Key_Special_T0-" + std::to_string(k - 1));
    if (engine::Text* t = itemCount.Get()) t->SetText(WeaponName(supplies::RowAt(k).weaponKey));
    // Must be set before SetTimer, which passes it to the countdown.
    getTime = record.getEventTicks;
    SetTimer();
}

// Ends the countdown with the screen and leaves an empty handle for the next showing.
void UI_PopUp_Supplies_1::OnDisable() {
    timer.Dispose();
    timer = engine::Disposable();
}

void UI_PopUp_Supplies_1::SetviewGun(const std::string& key) {
    GameUtils::Log("SetviewGun() / " + key);
    // Kept because the completion handler takes no key and looks the picture up under this one.
    weaponKey = key;
    GameAssetBundleManager* content = Core() ? Core()->gameAssetBundleManager : nullptr;
    if (!content) return;
    content->lastLoad_DownloadStart_Weapon_ForUI.clear();
    // The handler is in place before the download starts, so a load that finishes at once still
    // finds it. It is a single slot on the shared manager, so assigning it replaces the earlier
    // handler; the Ref makes a late call do nothing once this screen is gone.
    engine::Ref<UI_PopUp_Supplies_1> self(this);
    content->OnDownloading_Weapon_ForUI_Complete = [self] {
        if (self) self->OnDownloading_Weapon_ForUI_Complete();
    };
    content->DownloadStart_Weapon_ForUI(key);
}

void UI_PopUp_Supplies_1::OnDownloading_Weapon_ForUI_Complete() {
    GameUtils::Log("OnDownloading_Weapon_ForUI_Complete () : " + weaponKey);
    GameAssetBundleManager* content = Core() ? Core()->gameAssetBundleManager : nullptr;
    engine::Image* image = iconImage.Get();
    auto picture = content && image ? content->GetWeaponPrefab_NoInstantiate_ForImage(weaponKey) : std::nullopt;
    // Without a manager, an image or a picture, the icon keeps what it showed before.
    if (!picture) return;
    image->sprite = picture->name;
    if (picture->data) image->SetNativeSize(*picture->data);
    image->color = {1.0f, 1.0f, 1.0f, 1.0f};
}

// The countdown can end in two ways. If it ends during OnEnable, the close has to wait a frame; if
// it runs out later, ItemGet closes the screen directly.
void UI_PopUp_Supplies_1::SetTimer() {
    engine::Ref<UI_PopUp_Supplies_1> self(this);
    supplies::RunCountdown(*this, timer, getTime, timeText, [self](bool atOnce) {
        if (!self) return;
        // At once means while the screen is being shown.
        if (atOnce) HideSoon(*self, "UI_PopUp_Supplies_1");
        else self->ItemGet();
    });
}

// Grants nothing: the record stays pending until the opening screen is shown.
void UI_PopUp_Supplies_1::ItemGet() { Click_Close(); }

void UI_PopUp_Supplies_1::Click_Close() { screenhelpers::Hide("UI_PopUp_Supplies_1"); }

// ---- the opening screen ----

void UI_PopUp_Supplies_2::Describe(engine::FieldSet<UI_PopUp_Supplies_2>& f) {
    f.Field("SupplyBox_01", &UI_PopUp_Supplies_2::SupplyBox_01)
        .Field("Button_Confirm", &UI_PopUp_Supplies_2::Button_Confirm)
        .Field("RewardIcon_Diamond", &UI_PopUp_Supplies_2::RewardIcon_Diamond)
        .Field("RewardIcon_Diamond_Text", &UI_PopUp_Supplies_2::RewardIcon_Diamond_Text)
        .Field("RewardIcon_Gun", &UI_PopUp_Supplies_2::RewardIcon_Gun)
        .Field("RewardIcon_Gun_Images", &UI_PopUp_Supplies_2::RewardIcon_Gun_Images)
        .Field("RewardIcon_Gun_Text", &UI_PopUp_Supplies_2::RewardIcon_Gun_Text);
}

void UI_PopUp_Supplies_2::Awake() {
    titleui::BindClick(GetTransform(), "Panel/Button_Confirm", [this] { Click_GetReward(); });
}

// A timer left running would reach into the next showing and bring up its button too early.
void UI_PopUp_Supplies_2::OnDisable() { confirmTimer_.Dispose(); }

// Clears what an earlier showing left visible, then takes one of three ways: diamonds, a weapon,
// or nothing due. The first two end by storing the record, except that a weapon asked for too
// early returns before that.
void UI_PopUp_Supplies_2::OnEnable() {
    for (const auto& image : RewardIcon_Gun_Images) SetActive(image, false);
    SetActive(Button_Confirm, false);
    SetActive(SupplyBox_01, false);
    SetActive(RewardIcon_Diamond, false);
    SetActive(RewardIcon_Gun, false);
    UserSecureData_Supplies record = supplies::Read();
    // Kept for Click_GetReward, which picks the next screen by it.
    getEventNum = record.getEventNum;
    if (DiamondRewardDue(record)) {
        const int32_t diamonds = Diamonds();
        SetActive(RewardIcon_Diamond, true);
        if (engine::Text* t = RewardIcon_Diamond_Text.Get()) t->SetText(std::to_string(diamonds));
        if (UserSecureDataManager* progress = Core() ? Core()->userSecureDataManager : nullptr) {
            // The balance is read, raised in place by the amount as decimal text, and written
            // back. The top menus are refreshed after that, so that they can show the new sum.
            CurrencyAmount owned = progress->GetDiamond();
            CurrencyUtils::Plus(owned, std::to_string(diamonds));
            progress->SetDiamond(owned);
        }
        UI_TopMenu::RefreshAll();
        record.isGet = true;
    } else if (WeaponRewardPending(record)) {
        // A reward not yet due (a whole second or more left) is refused and the record stays.
        if (record.getEventTicks - supplies::NowTicks() >= engine::DateTime::TicksPerSecond) {
            // With 1.0 s left the screen closes again; with 0.4 s left the weapon is granted. No
            // confirm timer is started on this path.
            HideSoon(*this, "UI_PopUp_Supplies_2");
            return;
        }
        const int k = record.getEventNum;
        // Event 1 lights picture 0 and event 3 picture 2. k is at least 1 here, so the cast cannot
        // wrap, and a list that is too short just shows no picture.
        if (static_cast<size_t>(k - 1) < RewardIcon_Gun_Images.size()) SetActive(RewardIcon_Gun_Images[k - 1], true);
        SetActive(RewardIcon_Gun, true);
        const std::string key = supplies::RowAt(k).weaponKey;
        if (engine::Text* t = RewardIcon_Gun_Text.Get()) {
            t->SetText(WeaponName(key));
            Font0(t);
        }
        if (UserSecureDataManager* progress = Core() ? Core()->userSecureDataManager : nullptr; progress && !key.empty())
            progress->AddBuyWeaponList(key);
        record.isGet = true;
        record.getEventTicks = -1;
    } else {
        // Nothing is due (the reward was already taken): no box, but the way out still comes.
        ConfirmLater();
        return;
    }
    // From here on a new showing reads the taken flag and falls through to the branch where
    // nothing is due.
    supplies::Store(record);
    SetActive(SupplyBox_01, true);
    if (auto* box = SupplyBox_01 ? SupplyBox_01->GetComponent<engine::Animator>() : nullptr) box->Play("Play", -1, 0.0f);
    ConfirmLater();
}

// Drops an earlier wait first, so at most one timer is pending, and brings up the button 1.5 s
// later.
void UI_PopUp_Supplies_2::ConfirmLater() {
    confirmTimer_.Dispose();
    engine::Ref<UI_PopUp_Supplies_2> self(this);
    confirmTimer_ = engine::Timers::After(1.5, [self] {
        if (self) SetActive(self->Button_Confirm, true);
    });
}

// Event 3 has no follow-up screen, so the icons are restarted here; for events 0 to 2 the
// follow-up's own button does it.
void UI_PopUp_Supplies_2::Click_GetReward() {
    GameUtils::Log("UI_PopUp_Supplies_2 / Click_GetReward()");
    screenhelpers::Hide("UI_PopUp_Supplies_2");
    if (getEventNum < 3) screenhelpers::Show("UI_PopUp_Supplies_Tutorial_1");
    else supplies::RestartIcons();
}

// ---- the introduction and the follow-up ----

void UI_PopUp_Supplies_Tutorial_0::Awake() {
    titleui::BindClick(GetTransform(), "Panel/Button_OK", [this] { Click_Button(); });
    // "Later" does what the back key does: nothing is granted and the introduction comes again.
    titleui::BindClick(GetTransform(), "Panel/Button_Close", [] { screenhelpers::Hide("UI_PopUp_Supplies_Tutorial_0"); });
}

// Only changes screens; the grant happens as the opening screen is shown.
void UI_PopUp_Supplies_Tutorial_0::Click_Button() {
    screenhelpers::Show("UI_PopUp_Supplies_2");
    screenhelpers::Hide("UI_PopUp_Supplies_Tutorial_0");
}

void UI_PopUp_Supplies_Tutorial_1::Awake() {
    titleui::BindClick(GetTransform(), "Panel/Button_OK", [this] { Click_Button(); });
}

// Restarts the icons once the screen is hidden, then sets the main menu's play mark from the
// tutorial's current state, provided both the menu and the tutorial manager exist.
void UI_PopUp_Supplies_Tutorial_1::Click_Button() {
    screenhelpers::Hide("UI_PopUp_Supplies_Tutorial_1");
    supplies::RestartIcons();
    UIPopUpManager* r = Core() ? Core()->uiPopUpManager : nullptr;
    if (auto* main = r ? r->Get<UI_MainMenu>("UI_MainMenu") : nullptr)
        if (engine::GameObject* mark = main->buttonPlay_Tutorail.Get())
            if (const TutorialManager* t = TutorialManager::Get()) mark->SetActive(t->Check_UIMainMenu_ButtonPlay());
}
