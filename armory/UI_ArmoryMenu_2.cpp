/*
 * Drives the weapon list screen: the scrolling cells, the stat bars, the 3D display and the buy
 * block. SetGunType is the entry point; it prepares the bar maxima, the starting selection and the
 * sale data, then fills the list. Taps and the initial choice both end in SetTap_Weapon(int),
 * which stores selectItem, calls Tab_OnSelectionChange to update the rest of the screen and
 * redraws the active cells. The cells and the list reach the screen through the screen manager and
 * read selectItem, saleGunKey and saleGunPer from it, so those must be set before cells are drawn.
 */
#include "armory/UI_ArmoryMenu_2.h"

#include <cstdlib>

#include "armory/ArmoryServices.h"
#include "armory/UI_ArmoryMenu_2_BuyButtons.h"
#include "armory/UI_ArmoryMenu_2_Status_Bar.h"
#include "armory/Weapon3DManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/MainMenu.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/LocalizationItem.h"
#include "core/data/RecordJson.h"
#include "core/data/UserSecureDataManager.h"
#include "core/sound/GameSoundManager.h"
#include "core/ui/UIPopUpManager.h"
#include "core/ui/UIPopUpVisible.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "lobby/UI_TopMenu.h"
#include "mission/SaleCheckManager.h"
#include "net/TitlePanel.h"

ENGINE_REGISTER_COMPONENT(UI_ArmoryMenu_2_SetData)
ENGINE_REGISTER_COMPONENT(ScrollItem_ArmoryMenu2)
ENGINE_REGISTER_COMPONENT(UI_ArmoryMenu_2_BottomScroll)
ENGINE_REGISTER_COMPONENT(UI_ArmoryMenu_2)

using GameDefine::GunType;

namespace {
// strtof reads the leading number and gives 0 for text without one, so a malformed entry becomes
// an empty stat rather than an exception.
float Number(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

// Looks the screen up without showing it. The result can be null, and callers test it.
UI_ArmoryMenu_2* OpenList() {
    UIPopUpManager* ui = armory::Screens();
    return ui ? ui->Get<UI_ArmoryMenu_2>("UI_ArmoryMenu_2") : nullptr;
}

const char* ListKey(GunType type) {
    switch (type) {
        case GunType::AssaultRifle: return "Gun_AssaultRifle_List";
        case GunType::ShotGun: return "Gun_ShotGun_List";
        case GunType::Pistol: return "Gun_Pistol_List";
        case GunType::Special: return "Gun_Special_List";
        // SniperRifle and any type not named above share this list.
        default: return "Gun_SniperRifle_List";
    }
}
}  // namespace

// ---- stat bars

void UI_ArmoryMenu_2_SetData::Describe(engine::FieldSet<UI_ArmoryMenu_2_SetData>& f) {
    f.Field("status_Attack", &UI_ArmoryMenu_2_SetData::status_Attack)
        .Field("status_Range", &UI_ArmoryMenu_2_SetData::status_Range)
        .Field("status_Stability", &UI_ArmoryMenu_2_SetData::status_Stability)
        .Field("status_MaxZoom", &UI_ArmoryMenu_2_SetData::status_MaxZoom)
        .Field("status_ClipSize", &UI_ArmoryMenu_2_SetData::status_ClipSize)
        .Field("status_ReloadTime", &UI_ArmoryMenu_2_SetData::status_ReloadTime);
}

// The order is a contract: SetMaxStatus matches it by position with the "Status_Max" list, and
// SetWeaponData with its two arrays. Unset bars stay in as null, so the later positions do not
// shift.
std::vector<UI_ArmoryMenu_2_Status_Bar*> UI_ArmoryMenu_2_SetData::Bars() const {
    return {status_Attack.Get(),  status_Range.Get(),    status_Stability.Get(),
            status_MaxZoom.Get(), status_ClipSize.Get(), status_ReloadTime.Get()};
}

void UI_ArmoryMenu_2_SetData::SetMaxStatus() {
    const auto max = armory::BalanceList("Status_Max");
    const auto bars = Bars();
    // A list that is too short gives the remaining bars a maximum of 0; with five entries the
    // sixth bar, reload time, gets 0.
    for (size_t i = 0; i < bars.size(); ++i)
        if (bars[i]) bars[i]->SetMax(i < max.size() ? Number(max[i]) : 0.0f);
}

// ---- cell

void ScrollItem_ArmoryMenu2::Describe(engine::FieldSet<ScrollItem_ArmoryMenu2>& f) {
    f.Base<engine::ListCellView>()
        .Field("Tab_Weapon_Off", &ScrollItem_ArmoryMenu2::Tab_Weapon_Off)
        .Field("Tab_Weapon_On", &ScrollItem_ArmoryMenu2::Tab_Weapon_On)
        .Field("Tab_Weapon_Premium_Off", &ScrollItem_ArmoryMenu2::Tab_Weapon_Premium_Off)
        .Field("Tab_Weapon_Premium_On", &ScrollItem_ArmoryMenu2::Tab_Weapon_Premium_On)
        .Field("Tab_Have", &ScrollItem_ArmoryMenu2::Tab_Have)
        .Field("WeaponName", &ScrollItem_ArmoryMenu2::WeaponName)
        .Field("WeaponTier", &ScrollItem_ArmoryMenu2::WeaponTier)
        .Field("armorySaleTag", &ScrollItem_ArmoryMenu2::armorySaleTag)
        .Field("armorySaleTagText", &ScrollItem_ArmoryMenu2::armorySaleTagText);
}

void ScrollItem_ArmoryMenu2::Awake() {
    engine::Ref<ScrollItem_ArmoryMenu2> self(this);
    // The table points at the tab members and is used just within Awake; the listeners copy the
    // handler and a Ref, not the table. Both premium tabs share one handler.
    const std::pair<const engine::Ref<engine::GameObject>*, void (ScrollItem_ArmoryMenu2::*)()> buttons[] = {
        {&Tab_Weapon_Off, &ScrollItem_ArmoryMenu2::Click_Button_Off},
        {&Tab_Weapon_On, &ScrollItem_ArmoryMenu2::Click_Button_On},
        {&Tab_Weapon_Premium_Off, &ScrollItem_ArmoryMenu2::Click_Button_Premium},
        {&Tab_Weapon_Premium_On, &ScrollItem_ArmoryMenu2::Click_Button_Premium},
    };
    for (const auto& [object, handler] : buttons) {
        engine::GameObject* go = object->Get();
        engine::Button* b = go ? go->GetComponent<engine::Button>() : nullptr;
        // A tab that is unset or carries no Button is skipped, and the other tabs are still wired.
        if (!b) continue;
        b->onClick.AddListener([self, handler = handler] {
            if (auto* s = self.Get()) (s->*handler)();
        });
    }
}

// Redraws the whole cell from its index. Cells can be reused for another weapon, so the tabs, the
// owned mark and the sale tag are set both on and off rather than just switched on.
void ScrollItem_ArmoryMenu2::SetData() {
    UI_ArmoryMenu_2* screen = OpenList();
    UI_ArmoryMenu_2_BottomScroll* list = screen ? screen->ui_ArmoryMenu_2_BottomScroll.Get() : nullptr;
    UserSecureDataManager* progress = armory::Progress();
    BalanceDataManager_v2* balance = armory::Balance();
    // The index is checked against the current list, since a cell may still hold a position from a
    // longer one. On failure the cell keeps its old look.
    if (!list || !progress || !balance || index < 0 || index >= static_cast<int>(list->scrollList.size())) return;
    const std::string key = list->scrollList[static_cast<size_t>(index)].weaponKey;
    GetGameObject()->SetName(key);
    const bool owned = progress->IsBuyWeapon(key);
    if (auto* go = Tab_Have.Get()) go->SetActive(owned);
    const bool selected = screen->selectItem == key;
    const bool premium = balance->GetWeaponPremium(key);
    // The two flags select exactly one of four tabs: a premium weapon that is not selected shows
    // Tab_Weapon_Premium_Off and hides the other three.
    if (auto* go = Tab_Weapon_On.Get()) go->SetActive(!premium && selected);
    if (auto* go = Tab_Weapon_Off.Get()) go->SetActive(!premium && !selected);
    if (auto* go = Tab_Weapon_Premium_On.Get()) go->SetActive(premium && selected);
    if (auto* go = Tab_Weapon_Premium_Off.Get()) go->SetActive(premium && !selected);
    SetTier(balance->GetWeaponTier(key));
    SetGunName(armory::WeaponName(key));
    // saleGunKey is worked out in CheckSaleGun and not renewed by a purchase. Testing ownership
    // again here removes the tag from a weapon bought in the meantime, once its cell is filled
    // again. The optional is tested before it is dereferenced.
    const bool onSale = screen->saleGunKey && *screen->saleGunKey == key && !owned;
    if (auto* go = armorySaleTag.Get()) go->SetActive(onSale);
    if (onSale)
        if (auto* t = armorySaleTagText.Get()) t->SetText(armory::PercentText(screen->saleGunPer));
}

// Tiers in the balance data are shown one higher, so tier 0 appears as 1. The labels are all
// written, whether or not they are visible now.
void ScrollItem_ArmoryMenu2::SetTier(int t) {
    for (auto& item : WeaponTier)
        if (LocalizationItem* l = item.Get()) l->SetText_UIText(static_cast<int32_t>(t + 1));
}

void ScrollItem_ArmoryMenu2::SetGunName(const std::string& t) {
    for (auto& text : WeaponName)
        if (engine::Text* x = text.Get()) x->SetText(t);
}

namespace {
// The cell does not change its own look. It passes its index to the list, which moves the
// selection and then redraws the active cells, including the one that loses the highlight.
void TapCell(int index, const char* log) {
    GameUtils::Log(log);
    UI_ArmoryMenu_2* screen = OpenList();
    if (screen && screen->ui_ArmoryMenu_2_BottomScroll) screen->ui_ArmoryMenu_2_BottomScroll->SetTap_Weapon(index);
}
}  // namespace

void ScrollItem_ArmoryMenu2::Click_Button_Off() { TapCell(index, "ScrollItem_ArmoryMenu2 / Click_Button_Off ()"); }
// Tapping the weapon that is already selected runs the full selection again, sound included.
void ScrollItem_ArmoryMenu2::Click_Button_On() { TapCell(index, "ScrollItem_ArmoryMenu2 / Click_Button_On ()"); }
void ScrollItem_ArmoryMenu2::Click_Button_Premium() {
    TapCell(index, "ScrollItem_ArmoryMenu2 / Click_Button_Premium ()");
}

// ---- list

class UI_ArmoryMenu_2_BottomScroll::ScrollView_ArmoryMenu2_Delegate : public engine::ListViewDataSource {
public:
    // The owner is held as a Ref, so GetCellView can test whether it still resolves before using
    // its template.
    explicit ScrollView_ArmoryMenu2_Delegate(UI_ArmoryMenu_2_BottomScroll* owner) : owner_(owner) {}
    // Counts the entries left after the tier filter, not the raw balance list. Without an open
    // screen object the view gets 0 cells.
    int GetNumberOfCells(engine::ListView&) override {
        UI_ArmoryMenu_2* screen = OpenList();
        UI_ArmoryMenu_2_BottomScroll* list = screen ? screen->ui_ArmoryMenu_2_BottomScroll.Get() : nullptr;
        return list ? static_cast<int>(list->scrollList.size()) : 0;
    }
    // A fixed size for all cells, so ten weapons take 2300 units before any spacing.
    float GetCellViewSize(engine::ListView&, int) override { return 230.0f; }
    engine::ListCellView* GetCellView(engine::ListView& view, int dataIndex, int) override {
        UI_ArmoryMenu_2_BottomScroll* owner = owner_.Get();
        if (!owner) return nullptr;
        // The view hands out cells as the base type; a template without a ScrollItem_ArmoryMenu2
        // yields null here and the cell is not supplied.
        auto* cell = dynamic_cast<ScrollItem_ArmoryMenu2*>(view.GetCellView(owner->cellTemplate.Get()));
        if (!cell) return nullptr;
        // SetData finds the weapon through index, so this assignment must come first.
        cell->index = dataIndex;
        cell->SetData();
        return cell;
    }

private:
    engine::Ref<UI_ArmoryMenu_2_BottomScroll> owner_;
};

void UI_ArmoryMenu_2_BottomScroll::Describe(engine::FieldSet<UI_ArmoryMenu_2_BottomScroll>& f) {
    f.Field("cellTemplate", &UI_ArmoryMenu_2_BottomScroll::cellTemplate)
        .Field("ScrollView_ArmoryMenu2", &UI_ArmoryMenu_2_BottomScroll::ScrollView_ArmoryMenu2);
}

void UI_ArmoryMenu_2_BottomScroll::Awake() {
    // The view stays hidden until Show has attached the data source.
    if (engine::ListView* view = ScrollView_ArmoryMenu2.Get()) view->GetGameObject()->SetActive(false);
}

void UI_ArmoryMenu_2_BottomScroll::Start() { EnsureDelegate(); }

// Called from both Start and Show, in whichever order they come. The early return keeps the first
// delegate, so the view is not given a second data source.
void UI_ArmoryMenu_2_BottomScroll::EnsureDelegate() {
    if (scrollView_ArmoryMenu2_Delegate) return;
    scrollView_ArmoryMenu2_Delegate = std::make_shared<ScrollView_ArmoryMenu2_Delegate>(this);
    if (engine::ListView* view = ScrollView_ArmoryMenu2.Get()) view->SetDataSource(scrollView_ArmoryMenu2_Delegate);
}

void UI_ArmoryMenu_2_BottomScroll::Show() {
    // The screen fills the list in the frame it opens, before this component has started.
    EnsureDelegate();
    // The data source is attached by now, so the view can initialise and later serve the reload in
    // SetList.
    if (engine::ListView* view = ScrollView_ArmoryMenu2.Get()) {
        view->ForceInitialize();
        view->GetGameObject()->SetActive(true);
    }
}

// Keeps the weapons whose tier is at most ChapterMax: with ChapterMax 5, tier 5 stays and tier 6
// is dropped. Without balance data the list ends up empty.
void UI_ArmoryMenu_2_BottomScroll::SetList(GunType selectGunType) {
    BalanceDataManager_v2* balance = armory::Balance();
    const int chapterMax = balance ? balance->GetData("ChapterMax", 0) : 0;
    const auto keys = armory::BalanceList(ListKey(selectGunType));
    scrollList.clear();
    for (const std::string& key : keys)
        if (balance && balance->GetWeaponTier(key) <= chapterMax) scrollList.push_back({key});
    // The reload comes after the refill and before the selection, so the refresh in SetTap_Weapon
    // works on cells of the new list.
    if (engine::ListView* view = ScrollView_ArmoryMenu2.Get()) view->ReloadData(0.0f);
    UI_ArmoryMenu_2* screen = OpenList();
    if (!screen || keys.empty()) return;
    // Keeps the current selection if it belongs to this gun type. SetGunType has just set it to
    // the player's selected weapon, so opening the matching type highlights that one.
    for (const std::string& key : keys) {
        if (key == screen->selectItem) {
            SetTap_Weapon(screen->selectItem);
            return;
        }
    }
    // The selected weapon is of another type, for example a pistol while the sniper list opens, so
    // the first key of this type is tried.
    SetTap_Weapon(keys[0]);
}

// Turns a key into a position and hands over to the index overload. The first match counts, and a
// key missing from the filtered list leaves the selection as it was.
void UI_ArmoryMenu_2_BottomScroll::SetTap_Weapon(const std::string& weaponKey) {
    for (size_t i = 0; i < scrollList.size(); ++i) {
        if (scrollList[i].weaponKey == weaponKey) {
            SetTap_Weapon(static_cast<int>(i));
            return;
        }
    }
}

// The common end of taps and preselection. An index outside the list is ignored.
void UI_ArmoryMenu_2_BottomScroll::SetTap_Weapon(int index) {
    UI_ArmoryMenu_2* screen = OpenList();
    if (!screen || index < 0 || index >= static_cast<int>(scrollList.size())) return;
    const std::string key = scrollList[static_cast<size_t>(index)].weaponKey;
    // Set before the cells are refreshed, because SetData compares its key with selectItem to
    // choose the highlighted tab.
    screen->selectItem = key;
    screen->Tab_OnSelectionChange(key);
    if (engine::ListView* view = ScrollView_ArmoryMenu2.Get()) view->RefreshActiveCellViews();
}

// ---- screen

void UI_ArmoryMenu_2::Describe(engine::FieldSet<UI_ArmoryMenu_2>& f) {
    f.Field("uiTopMenu", &UI_ArmoryMenu_2::uiTopMenu)
        .Field("ui_ArmoryMenu_2_BuyButtons", &UI_ArmoryMenu_2::ui_ArmoryMenu_2_BuyButtons)
        .Field("ui_ArmoryMenu_2_BottomScroll", &UI_ArmoryMenu_2::ui_ArmoryMenu_2_BottomScroll)
        .Field("weaponName", &UI_ArmoryMenu_2::weaponName)
        .Field("DownloadProgressBar", &UI_ArmoryMenu_2::DownloadProgressBar)
        .Field("DownloadProgressBarSlider", &UI_ArmoryMenu_2::DownloadProgressBarSlider)
        .Field("ui_ArmoryMenu_2_SetData", &UI_ArmoryMenu_2::ui_ArmoryMenu_2_SetData)
        .Field("Guide_Text", &UI_ArmoryMenu_2::Guide_Text);
}

void UI_ArmoryMenu_2::Awake() {
    engine::Ref<UI_ArmoryMenu_2> self(this);
    if (auto* visible = GetComponent<UIPopUpVisible>()) {
        // Clears listeners attached before this Awake, so other code that wants to hear these
        // events has to subscribe afterwards.
        visible->ShowCallback.RemoveAllListeners();
        visible->HideCallback.RemoveAllListeners();
        // Each showing forgets where the player came from. From_PopUp_MissionWarning and
        // From_GrobalRanking must therefore be called after the screen is shown, or their flag is
        // lost.
        visible->ShowCallback.AddListener([self] {
            if (auto* s = self.Get()) s->fromWarning = s->fromRanking = false;
        });
        visible->HideCallback.AddListener([self] {
            if (auto* s = self.Get()) s->HideCallback();
        });
    }
    if (auto* bar = DownloadProgressBar.Get()) bar->SetActive(false);
}

// The order matters: the maxima are set before a weapon fills the bars, and selectItem and the
// sale data before SetScrollView, which draws cells and selects a weapon from them.
void UI_ArmoryMenu_2::SetGunType(GunType gunType) {
    selectGunType = gunType;
    GameUtils::Log("UI_ArmoryMenu_2 SetGunType : " + GameDefine::ToString(gunType));
    if (auto* guide = Guide_Text.Get()) guide->SetActive(gunType == GunType::Special);
    if (UIPopUpManager* ui = armory::Screens()) ui->HideOthers("UI_ArmoryMenu_2");
    if (auto* data = ui_ArmoryMenu_2_SetData.Get()) data->SetMaxStatus();
    UserSecureDataManager* progress = armory::Progress();
    // Without progress data the selection is empty; unless a listed key is empty too, SetList then
    // falls back to the first key.
    selectItem = progress ? progress->GetSelectedWeapon() : std::string();
    CheckSaleGun();
    SetScrollView();
}

// Makes HideCallback lead back to the mission menu, unless the ranking flag is set as well.
void UI_ArmoryMenu_2::From_PopUp_MissionWarning() {
    GameUtils::Log("UI_ArmoryMenu_2 From_PopUp_MissionWarning");
    fromWarning = true;
}

void UI_ArmoryMenu_2::From_GrobalRanking() {
    GameUtils::Log("UI_ArmoryMenu_2 From_GrobalRanking");
    fromRanking = true;
}

// Both fields are reset first, so each early return means no sale. A weapon the player already
// owns counts as not on sale.
void UI_ArmoryMenu_2::CheckSaleGun() {
    saleGunKey.reset();
    saleGunPer = 0.0f;
    MainCore* core = MainCore::Instance();
    UserSecureDataManager* progress = armory::Progress();
    BalanceDataManager_v2* balance = armory::Balance();
    if (!core || !core->saleCheckManager || !progress || !balance) return;
    const auto key = core->saleCheckManager->GetArmoryMenuSaleGunKey();
    if (!key || progress->IsBuyWeapon(*key)) return;
    saleGunKey = *key;
    saleGunPer = armory::FirstFloat(balance->GetArmoryMenuSalePercentage());
}

void UI_ArmoryMenu_2::SetScrollView() {
    UI_ArmoryMenu_2_BottomScroll* list = ui_ArmoryMenu_2_BottomScroll.Get();
    if (!list) return;
    // Show must precede SetList, since it attaches the data source and initialises the view that
    // SetList reloads.
    list->Show();
    list->SetList(selectGunType);
}

// Redraws the active cells without refilling the list or running a selection, so no sound is
// played and the 3D model is left alone.
void UI_ArmoryMenu_2::RefreshScrollView() {
    UI_ArmoryMenu_2_BottomScroll* list = ui_ArmoryMenu_2_BottomScroll.Get();
    if (engine::ListView* view = list ? list->ScrollView_ArmoryMenu2.Get() : nullptr) view->RefreshActiveCellViews();
}

// Brings the rest of the screen in line with the chosen weapon. It also runs for the automatic
// selection when the list opens, so the selection sound is requested then too.
void UI_ArmoryMenu_2::Tab_OnSelectionChange(const std::string& itemName) {
    GameUtils::Log("Tab_OnSelectionChange () / " + itemName);
    if (GameSoundManager* sound = armory::Sound()) sound->Play_ES_Button_SelectWeapon();
    selectItem = itemName;
    MainMenu* lobby = MainMenu::Instance();
    if (Weapon3DManager* display = lobby ? lobby->weapon3DManager.Get() : nullptr) {
        display->SetGun3D(itemName);
        display->SetGunPos_Shop();
    }
    SetWeaponData(itemName);
    SetWeaponName(itemName);
    if (UI_ArmoryMenu_2_BuyButtons* block = ui_ArmoryMenu_2_BuyButtons.Get()) {
        // The block keeps its own copy of the sale data, so it is handed over on each selection
        // and before CheckBuyButton.
        block->saleGunKey = saleGunKey;
        block->saleGunPer = saleGunPer;
        block->CheckBuyButton(itemName);
    }
}

void UI_ArmoryMenu_2::SetWeaponData(const std::string& weaponKey) {
    UI_ArmoryMenu_2_SetData* data = ui_ArmoryMenu_2_SetData.Get();
    const auto stats = GameUtils::CalcWeaponData(weaponKey);
    // Returns before touching a bar, so when there are no stats the bars keep the values of the
    // previous weapon.
    if (!data || !stats) return;
    // Both arrays follow the order of Bars() and hold six entries. The loops below run to the
    // number of bars, so a bar added there needs an entry in each array, or the read goes past the
    // end.
    const std::string* normal[] = {&stats->normal_attack,  &stats->normal_range,    &stats->normal_stability,
                                   &stats->normal_maxZoom, &stats->normal_clipSize, &stats->normal_reloadTime};
    const std::string* max[] = {&stats->max_attack,  &stats->max_range,    &stats->max_stability,
                                &stats->max_maxZoom, &stats->max_clipSize, &stats->max_reloadTime};
    const auto bars = data->Bars();
    for (size_t i = 0; i < bars.size(); ++i)
        if (bars[i]) bars[i]->SetNormal(Number(*normal[i]));
    for (size_t i = 0; i < bars.size(); ++i)
        if (bars[i]) bars[i]->SetUpgrade(Number(*max[i]));
}

void UI_ArmoryMenu_2::SetWeaponName(const std::string& weaponKey) {
    if (engine::Text* t = weaponName.Get()) t->SetText(armory::WeaponName(weaponKey));
}

void UI_ArmoryMenu_2::SetDownloadProgressBar(float per) {
    // The bar is visible while a download is under way: 0.4 shows it, while 0 and exactly 1 hide
    // it.
    const bool show = per > 0.0f && per != 1.0f;
    if (auto* bar = DownloadProgressBar.Get()) bar->SetActive(show);
    if (show)
        if (engine::Slider* s = DownloadProgressBarSlider.Get()) s->SetValueWithoutNotify(per);
}

// Picks the screen to return to from the two origin flags. Ranking is tested first and wins if
// both are set; with neither, the entry screen opens. The flags are left as they are, because the
// next showing resets them.
void UI_ArmoryMenu_2::HideCallback() {
    GameUtils::Log(std::string("UI_ArmoryMenu_2 HideCallback : ") + (fromRanking ? "True" : "False") + ", " +
                   (fromWarning ? "True" : "False"));
    UIPopUpManager* ui = armory::Screens();
    // Without a screen manager nothing happens, including the return to the ranking.
    if (!ui) return;
    if (fromRanking) {
        armory::ReturnToRanking();
    } else if (fromWarning) {
        ui->Show("UI_MissionMenu");
    } else {
        ui->Show("UI_ArmoryMenu_1");
    }
}
