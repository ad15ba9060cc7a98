/*
 * Runs the wardrobe's two lists, the preview clean-up and the drag that turns the anchor. A
 * clicked category cell asks the screen to swap the category list for that slot's item list, which
 * preselects its first row. A clicked item cell stores its key and row index on the item list,
 * redraws the visible cells and asks the screen's flow graph to load the model. The selection
 * lives on the item list, so it has to be written before cells are drawn or an event is sent.
 * Cells keep no pointer to the screen; they look it up through the popup manager each time.
 */
#include "armory/UI_Costum.h"

#include <cstdlib>

#include "armory/ArmoryServices.h"
#include "armory/BuyButtonViews.h"
#include "content/GameAssetBundleManager.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/LocalizationItem.h"
#include "core/data/RecordJson.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "core/ui/UIPopUpVisible.h"
#include "engine/animation/MorphableCharacter.h"
#include "engine/data/Format.h"
#include "engine/graph/FlowGraph.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/time/Timers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

ENGINE_REGISTER_COMPONENT(ScrollItem_Costum_Category)
ENGINE_REGISTER_COMPONENT(ScrollItem_Costum_Item)
ENGINE_REGISTER_COMPONENT(ScrollView_Costum_Category)
ENGINE_REGISTER_COMPONENT(ScrollView_Costum_Item)
ENGINE_REGISTER_COMPONENT(UI_Costum)
ENGINE_REGISTER_COMPONENT(UICostumeModelRotation)

using GameDefine::CostumType;

namespace {
// The category rows, always in this order: slot word, name number.
constexpr std::pair<const char*, int> kCategories[] = {{"Skin", 0},   {"Top", 5},    {"Pants", 10},
                                                       {"Shoes", 12}, {"Hat", 3},    {"Glasses", 1},
                                                       {"Vest", 4},   {"Gloves", 8}, {"Belt", 9}};
// The position of a word here is cast straight to CostumType, so the order has to follow that
// enum. It differs from a category's name number: "Hat" is position 4 here but has number 3 above.
// Two loops below run over exactly nine entries.
constexpr const char* kSlotWords[] = {"Skin", "Top", "Pants", "Shoes", "Hat", "Glasses", "Vest", "Gloves", "Belt"};

// Null when there is no popup manager or it has no such screen, so the cells test the result
// before using it.
UI_Costum* Wardrobe() {
    UIPopUpManager* ui = armory::Screens();
    return ui ? ui->Get<UI_Costum>("UI_Costum") : nullptr;
}

// A list view kept hidden until its list shows; the data source answers from the list component.
template <class List, class Cell>
class ListSource : public engine::ListViewDataSource {
public:
    using Fill = void (*)(List&, Cell&, int);
    ListSource(List* list, float size, Fill fill) : list_(list), size_(size), fill_(fill) {}
    // The count is read live from itemList, which is why the lists fill itemList before they call
    // ReloadData.
    int GetNumberOfCells(engine::ListView&) override { return list_ ? static_cast<int>(list_->itemList.size()) : 0; }
    float GetCellViewSize(engine::ListView&, int) override { return size_; }
    // The view supplies the cell from the list's prefab. A prefab without the expected cell
    // component makes the cast give null, and the fill step is then skipped.
    engine::ListCellView* GetCellView(engine::ListView& view, int dataIndex, int) override {
        List* list = list_.Get();
        if (!list) return nullptr;
        auto* cell = dynamic_cast<Cell*>(view.GetCellView(list->cellViewPrefab.Get()));
        if (cell) fill_(*list, *cell, dataIndex);
        return cell;
    }

private:
    // Held as a Ref and tested on use, because the view owns this source through a shared pointer
    // and does not depend on the list component for its lifetime.
    engine::Ref<List> list_;
    float size_;
    Fill fill_;
};

// Undoes the SetActive(false) of the lists' Awake. Initialization is forced first, while the view
// may still be inactive, so that it is ready for the ReloadData that follows.
void ShowListView(engine::ListView* view) {
    if (!view) return;
    view->ForceInitialize();
    view->GetGameObject()->SetActive(true);
}
}  // namespace

// ---- records

std::optional<DataCostumItem> DataCostumItem::DeserializeObject(const std::string& key) {
    // A missing balance manager, an unknown key and text that is not a list of strings all end in
    // the same empty optional as a wrong field count. The check for 16 is what keeps the fixed
    // positions up to r[15] in range.
    BalanceDataManager_v2* balance = armory::Balance();
    const auto value = balance ? balance->GetData(key) : std::nullopt;
    const auto row = value ? recordjson::TextList(recordjson::Parse(*value)) : std::nullopt;
    if (!row || row->size() != 16) {
        engine::Log::Warn("DataCostumItem: no 16-field row for '" + key + "'");
        return std::nullopt;
    }
    const auto& r = *row;
    // strtol gives 0 for text that is not a number, so a damaged number field turns into 0 and
    // does not reject the row. Costs are kept as text and do not pass through here.
    auto i = [&](size_t n) { return static_cast<int>(std::strtol(r[n].c_str(), nullptr, 10)); };
    DataCostumItem d;
    d.id = i(0);
    d.type = i(1);
    d.tier = i(2);
    d.uiOrder = i(3);
    d.isPremium = i(4) != 0;
    d.premiumBuyType_1 = i(5);
    d.premiumCost_1 = r[6];
    d.premiumBuyType_2 = i(7);
    d.premiumCost_2 = r[8];
    d.normalBuyType_1 = i(9);
    d.normalCost_1 = r[10];
    d.normalBuyType_2 = i(11);
    d.normalCost_2 = r[12];
    d.ingamePrefabName = r[13];
    d.uiPrefabName = r[14];
    d.imageName = r[15];
    return d;
}

// Cuts out the text between the second and third underscore. "Key_Costume_Hat_03" has underscores
// at 3, 11 and 15, so the word is "Hat", position 4 in kSlotWords. Without a third underscore the
// rest of the key is the word; with fewer than two the result is Top.
CostumType CostumeController::GetCostumType(const std::string& key) {
    size_t a = key.find('_');
    size_t b = a == std::string::npos ? a : key.find('_', a + 1);
    if (b == std::string::npos) return CostumType::Top;
    const size_t c = key.find('_', b + 1);
    const std::string word = key.substr(b + 1, c == std::string::npos ? std::string::npos : c - b - 1);
    for (int s = 0; s < 9; ++s)
        if (word == kSlotWords[s]) return static_cast<CostumType>(s);
    return CostumType::Top;
}

// ---- cells

void ScrollItem_Costum_Category::Describe(engine::FieldSet<ScrollItem_Costum_Category>& f) {
    f.Base<engine::ListCellView>().Field("nameText", &ScrollItem_Costum_Category::nameText);
}

void ScrollItem_Costum_Category::Awake() {
    // The listener captures a Ref and resolves it at click time, so a click after the cell is gone
    // does nothing.
    engine::Ref<ScrollItem_Costum_Category> self(this);
    if (auto* b = GetComponent<engine::Button>())
        b->onClick.AddListener([self] {
            if (auto* s = self.Get()) s->ClickButton();
        });
}

void ScrollItem_Costum_Category::ClickButton() {
    UI_Costum* wardrobe = Wardrobe();
    ScrollView_Costum_Category* list = wardrobe ? wardrobe->CategoryList() : nullptr;
    // dataIndex is checked against the list as it is now, since itemList is rebuilt on each Show
    // and the cell may carry an index from before.
    if (!list || dataIndex < 0 || dataIndex >= static_cast<int>(list->itemList.size())) return;
    // This hides the category list the clicked cell belongs to, so nothing that needs the cell to
    // be visible should follow it.
    wardrobe->ShowItems(list->itemList[static_cast<size_t>(dataIndex)].costumeListKey);
}

void ScrollItem_Costum_Item::Describe(engine::FieldSet<ScrollItem_Costum_Item>& f) {
    f.Base<engine::ListCellView>()
        .Field("selectOn", &ScrollItem_Costum_Item::selectOn)
        .Field("selectOff", &ScrollItem_Costum_Item::selectOff)
        .Field("Equip", &ScrollItem_Costum_Item::Equip)
        .Field("Possess", &ScrollItem_Costum_Item::Possess)
        .Field("Lock", &ScrollItem_Costum_Item::Lock)
        .Field("skinImage", &ScrollItem_Costum_Item::skinImage);
}

void ScrollItem_Costum_Item::Awake() {
    engine::Ref<ScrollItem_Costum_Item> self(this);
    if (auto* b = GetComponent<engine::Button>())
        b->onClick.AddListener([self] {
            if (auto* s = self.Get()) s->ClickButton();
        });
}

// Redraws the whole cell from the list row and the player's progress. It runs from the list's fill
// callback and again through RefreshCellView, so it has to set both the on and the off state of
// each mark: a reused cell still shows its previous row.
void ScrollItem_Costum_Item::SetView() {
    UI_Costum* wardrobe = Wardrobe();
    ScrollView_Costum_Item* list = wardrobe ? wardrobe->ItemList() : nullptr;
    UserSecureDataManager* progress = armory::Progress();
    // Leaves the cell untouched if the screen, the progress data or the row is missing.
    if (!list || !progress || index < 0 || index >= static_cast<int>(list->itemList.size())) return;
    const ScrollData_Costum_Item& row = list->itemList[static_cast<size_t>(index)];
    costumKey = row.balanceKey;
    GetGameObject()->SetName(costumKey);
    isPossess = progress->IsBuyCostumItem(costumKey);
    // A slot with nothing stored compares as an empty string, so a row with a real key is then
    // shown as not worn.
    isEquip = progress->GetSelectedCostumParts(row.custumType).value_or("") == costumKey;
    // Selection is compared by row index and not by key, so a key listed twice still highlights
    // one row.
    isOnOff = index == list->selectItemIndex;
    if (auto* go = selectOn.Get()) go->SetActive(isOnOff);
    if (auto* go = selectOff.Get()) go->SetActive(!isOnOff);
    // The selected cell reports its key to the graph on the list object. This happens on each
    // redraw of that cell, not just on a click, so the graph's handler has to tolerate repeats of
    // the same key.
    if (isOnOff)
        if (auto* graph = list->GetComponent<engine::FlowGraphController>())
            graph->SendEvent("OnClickButton_CostumItem", costumKey);
    if (engine::Image* image = skinImage.Get())
        if (auto item = DataCostumItem::DeserializeObject(costumKey)) image->sprite = "UI/Costume/" + item->imageName;
    if (auto* go = Equip.Get()) go->SetActive(isEquip);
    if (auto* go = Possess.Get()) go->SetActive(isPossess);
    if (auto* go = Lock.Get()) go->SetActive(isLock);
}

void ScrollItem_Costum_Item::ClickButton() {
    UI_Costum* wardrobe = Wardrobe();
    ScrollView_Costum_Item* list = wardrobe ? wardrobe->ItemList() : nullptr;
    if (!list) return;
    // Key and index are stored before the refresh because SetView reads selectItemIndex to move
    // the highlight and to report the key. The model event goes last, to the screen's own graph,
    // when the new selection is complete.
    list->selectCostumKey = costumKey;
    list->selectItemIndex = index;
    list->RefreshActiveCellViews();
    if (engine::FlowGraphController* graph = wardrobe->flow.Get()) graph->SendEvent("LoadCostumeModel");
}

// ---- lists

void ScrollView_Costum_Category::Describe(engine::FieldSet<ScrollView_Costum_Category>& f) {
    f.Field("cellViewPrefab", &ScrollView_Costum_Category::cellViewPrefab)
        .Field("listView", &ScrollView_Costum_Category::listView);
}

void ScrollView_Costum_Category::Awake() {
    if (engine::ListView* view = listView.Get()) {
        // The view stays off until Show, so it does not draw cells from an itemList that has not
        // been filled yet.
        view->GetGameObject()->SetActive(false);
        view->SetDataSource(std::make_shared<ListSource<ScrollView_Costum_Category, ScrollItem_Costum_Category>>(
            this, 75.0f, [](ScrollView_Costum_Category& list, ScrollItem_Costum_Category& cell, int i) {
                cell.GetGameObject()->SetName(list.itemList[static_cast<size_t>(i)].costumeListKey);
                if (LocalizationItem* t = cell.nameText.Get()) {
                    // The key has to be replaced before SetText, or a reused cell would show the
                    // text of its former category.
                    t->key = list.itemList[static_cast<size_t>(i)].nameTextKey;
                    t->SetText();
                }
            }));
    }
}

// Also false while a parent object is inactive, for example when the list is switched on but the
// screen around it is not.
bool ScrollView_Costum_Category::IsShown() const { return GetGameObject()->ActiveInHierarchy(); }

void ScrollView_Costum_Category::Show() {
    GetGameObject()->SetActive(true);
    ShowListView(listView.Get());
    SetDatas();
}

void ScrollView_Costum_Category::Hide() { GetGameObject()->SetActive(false); }

// Rebuilds all rows from kCategories. {"Hat", 3} gives the text key "UI_Custom_Btn_03_Text", the
// item prefix "Key_Costume_Hat_" and the list key "Costume_Hat_List". The index field holds that
// name number, not the row's position in the list.
void ScrollView_Costum_Category::SetDatas() {
    itemList.clear();
    int row = 0;
    for (const auto& [word, number] : kCategories) {
        ScrollData_Costum_Category d;
        d.index = number;
        d.nameTextKey = engine::Format("UI_Custom_Btn_{0:00}_Text", number);
        d.balanceKey = std::string("Key_Costume_") + word + "_";
        d.costumeListKey = std::string("Costume_") + word + "_List";
        d.itemCount = static_cast<int>(armory::BalanceList(d.costumeListKey).size());
        itemList.push_back(d);
        ++row;
    }
    if (engine::ListView* view = listView.Get()) view->ReloadData(0.0f);
}

void ScrollView_Costum_Item::Describe(engine::FieldSet<ScrollView_Costum_Item>& f) {
    f.Field("cellViewPrefab", &ScrollView_Costum_Item::cellViewPrefab).Field("listView", &ScrollView_Costum_Item::listView);
}

void ScrollView_Costum_Item::Awake() {
    if (engine::ListView* view = listView.Get()) {
        view->GetGameObject()->SetActive(false);
        view->SetDataSource(std::make_shared<ListSource<ScrollView_Costum_Item, ScrollItem_Costum_Item>>(
            this, 120.0f, [](ScrollView_Costum_Item&, ScrollItem_Costum_Item& cell, int i) {
                // The index must be set before SetView, which finds its row through it.
                cell.index = i;
                cell.SetView();
            }));
    }
}

bool ScrollView_Costum_Item::IsShown() const { return GetGameObject()->ActiveInHierarchy(); }

void ScrollView_Costum_Item::Show(const std::string& costumeListKey) {
    GetGameObject()->SetActive(true);
    selectCostumKey.clear();
    SetDatas(costumeListKey);
}

// Clears just the picked key; itemList and selectItemIndex keep their old values until the next
// SetDatas.
void ScrollView_Costum_Item::Hide() {
    GetGameObject()->SetActive(false);
    selectCostumKey.clear();
}

// Loads the item keys of one slot and selects the first. The slot is found by building each
// possible list name: "Costume_Gloves_List" matches position 7, and a name that matches none
// leaves Skin. Every row gets this slot, which SetView later uses to look up the worn part.
void ScrollView_Costum_Item::SetDatas(const std::string& costumeListKey) {
    ShowListView(listView.Get());
    itemList.clear();
    const auto keys = armory::BalanceList(costumeListKey);
    CostumType slot = CostumType::Skin;
    for (int s = 0; s < 9; ++s)
        if (costumeListKey == std::string("Costume_") + kSlotWords[s] + "_List") slot = static_cast<CostumType>(s);
    for (size_t i = 0; i < keys.size(); ++i) itemList.push_back({static_cast<int>(i), keys[i], slot});
    // Selection is reset before ReloadData, because the cells compare themselves with it while
    // they are filled. An index left from a longer list could otherwise point past the end of this
    // one.
    selectItemIndex = 0;
    // An empty or missing list selects nothing.
    selectCostumKey = itemList.empty() ? std::string() : itemList[0].balanceKey;
    if (engine::ListView* view = listView.Get()) view->ReloadData(0.0f);
}

void ScrollView_Costum_Item::RefreshActiveCellViews() {
    if (engine::ListView* view = listView.Get()) view->RefreshActiveCellViews();
}

// ---- screen

UI_Costum::~UI_Costum() = default;

void UI_Costum::Describe(engine::FieldSet<UI_Costum>& f) {
    f.Field("scrollViewCostumCategory", &UI_Costum::scrollViewCostumCategory)
        .Field("scrollViewCostumItem", &UI_Costum::scrollViewCostumItem)
        .Field("buyButton_Diamond", &UI_Costum::buyButton_Diamond)
        .Field("buyButton_BattleCoin", &UI_Costum::buyButton_BattleCoin)
        .Field("buyButton_Equipment", &UI_Costum::buyButton_Equipment)
        .Field("buyButton_NowEquipment", &UI_Costum::buyButton_NowEquipment)
        .Field("modelPos", &UI_Costum::modelPos)
        .Field("flow", &UI_Costum::flow);
}

// Null if the object is not assigned or lacks the list component. ShowCategorys then falls back to
// switching the bare object.
ScrollView_Costum_Category* UI_Costum::CategoryList() const {
    engine::GameObject* go = scrollViewCostumCategory.Get();
    return go ? go->GetComponent<ScrollView_Costum_Category>() : nullptr;
}

ScrollView_Costum_Item* UI_Costum::ItemList() const {
    engine::GameObject* go = scrollViewCostumItem.Get();
    return go ? go->GetComponent<ScrollView_Costum_Item>() : nullptr;
}

void UI_Costum::Awake() {
    engine::Ref<UI_Costum> self(this);
    if (auto* visible = GetComponent<UIPopUpVisible>()) {
        visible->ShowCallback.AddListener([self] {
            if (auto* s = self.Get()) s->ShowCallback();
        });
        visible->HideCallback.AddListener([self] {
            if (auto* s = self.Get()) s->HideCallback();
        });
    }
    // The buy and wear buttons speak to the item list's graph, which decides what they do.
    auto tell = [self](const char* event) {
        // Stores the bare char pointer, which is fine for string literals as passed below but not
        // for a temporary string. The item list and its graph are looked up at click time.
        return [self, event] {
            UI_Costum* s = self.Get();
            ScrollView_Costum_Item* items = s ? s->ItemList() : nullptr;
            if (auto* graph = items ? items->GetComponent<engine::FlowGraphController>() : nullptr) graph->SendEvent(event);
        };
    };
    // Both buy buttons send the same event, so the event name does not tell the graph which of the
    // two was pressed. buyButton_NowEquipment gets no listener here.
    const std::pair<engine::Component*, const char*> buttons[] = {
        {buyButton_Diamond.Get(), "ClickBuy"}, {buyButton_BattleCoin.Get(), "ClickBuy"}, {buyButton_Equipment.Get(), "ClickEquip"}};
    for (const auto& [holder, event] : buttons)
        if (auto* b = holder ? holder->GetComponent<engine::Button>() : nullptr) b->onClick.AddListener(tell(event));
}

void UI_Costum::ShowCallback() { ShowCategorys(); }

// A drag leaves the anchor turned, so its angle goes back to 180 degrees and the next opening
// starts from the same view.
void UI_Costum::HideCallback() {
    DeleteModel();
    if (engine::Transform* anchor = modelPos.Get()) anchor->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
}

// Switches all four buttons off and tolerates unassigned ones. Nothing in this class switches them
// on again, so whoever shows an item has to do that.
void UI_Costum::DisableButtons() {
    for (engine::GameObject* go :
         {buyButton_Diamond ? buyButton_Diamond->GetGameObject() : nullptr,
          buyButton_NowEquipment ? buyButton_NowEquipment->GetGameObject() : nullptr,
          buyButton_BattleCoin ? buyButton_BattleCoin->GetGameObject() : nullptr,
          buyButton_Equipment ? buyButton_Equipment->GetGameObject() : nullptr})
        if (go) go->SetActive(false);
}

// Entry point both for opening the screen and for going back from the items. Hiding the item list
// also empties selectCostumKey, so the delayed model load below starts without an old pick.
void UI_Costum::ShowCategorys() {
    DisableButtons();
    if (ScrollView_Costum_Category* list = CategoryList()) list->Show();
    else if (engine::GameObject* go = scrollViewCostumCategory.Get()) go->SetActive(true);
    if (ScrollView_Costum_Item* items = ItemList()) items->Hide();
    else if (engine::GameObject* go = scrollViewCostumItem.Get()) go->SetActive(false);
    engine::Ref<UI_Costum> self(this);
    // The event goes out one frame after the lists were switched. The screen can be gone by then,
    // hence the Ref and the check inside.
    engine::Timers::AfterFrames(1, [self] {
        UI_Costum* s = self.Get();
        if (engine::FlowGraphController* graph = s ? s->flow.Get() : nullptr) graph->SendEvent("LoadCostumeModel");
    });
}

void UI_Costum::ShowItems(const std::string& costumeListKey) {
    if (ScrollView_Costum_Category* list = CategoryList()) list->Hide();
    ScrollView_Costum_Item* items = ItemList();
    if (!items) return;
    // Show selects the first item, so it must come before the model event. An empty list stays on
    // screen with nothing picked and sends no event.
    items->Show(costumeListKey);
    if (items->itemList.empty()) return;
    if (engine::FlowGraphController* graph = flow.Get()) graph->SendEvent("LoadCostumeModel");
}

void UI_Costum::DeleteModel() {
    MainCore* core = MainCore::Instance();
    // Cleared before the early return below, so the record of the last costume load is dropped
    // even when no model stands at the anchor.
    if (core && core->gameAssetBundleManager) core->gameAssetBundleManager->lastLoad_DownloadStart_Costume_ForUI.clear();
    engine::Transform* anchor = modelPos.Get();
    if (!anchor || anchor->ChildCount() == 0) return;
    // Clothing packs are taken off while the body still exists; only the anchor's first child is
    // checked for them.
    if (auto* body = anchor->GetChild(0)->GetGameObject()->GetComponent<engine::MorphableCharacter>())
        body->RemoveAllClothingPacks();
    // A copy of the child list, since SetParent in the loop changes the anchor's own children.
    const std::vector<engine::Transform*> children = anchor->Children();
    for (engine::Transform* c : children) {
        // Out of the anchor now, so a loader that follows in this frame finds it empty.
        c->SetParent(nullptr, false);
        engine::GameObject::Destroy(c->GetGameObject());
    }
}

void UICostumeModelRotation::Describe(engine::FieldSet<UICostumeModelRotation>& f) {
    f.Field("modelPos", &UICostumeModelRotation::modelPos);
}

// One unit of horizontal drag turns the anchor by one degree against the drag direction: from 180,
// a delta of 30 gives 150. The x and z angles are kept.
void UICostumeModelRotation::OnDrag(const engine::PointerEventData& data) {
    engine::Transform* anchor = modelPos.Get();
    if (!anchor) return;
    glm::vec3 e = anchor->LocalEulerAngles();
    e.y -= data.delta.x;
    anchor->SetLocalEulerAngles(e);
}
