#pragma once
// The wardrobe screen "UI_Costum": a category list of the nine costume slots and the item list of one
// slot, exactly one of them shown while it is open; a preview character at the model anchor that the
// screen's flow graph dresses, and a drag that turns it. Buying and wearing happen in the flow graphs
// (the wardrobe's graph tasks); the lists tell them what was picked.
#include <optional>
#include <string>
#include <vector>

#include "core/GameDefine.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
template <class T>
class FieldSet;
class FlowGraphController;
class Image;
}  // namespace engine
class LocalizationItem;
class BuyButton_Diamond;
class BuyButton_BattleCoin;
class BuyButton_Equipment;
class BuyButton_NowEquipment;

// One costume item's balance row: a JSON array of 16 strings under the item key.
class DataCostumItem {
public:
    int id = 0;
    int type = 0;
    int tier = 0;
    int uiOrder = 0;
    bool isPremium = false;
    int premiumBuyType_1 = 0;
    std::string premiumCost_1 = "0";
    int premiumBuyType_2 = 0;
    std::string premiumCost_2 = "0";
    int normalBuyType_1 = 0;
    std::string normalCost_1 = "0";
    int normalBuyType_2 = 0;
    std::string normalCost_2 = "0";
    std::string ingamePrefabName;
    std::string uiPrefabName;
    std::string imageName;

    // Null (logged) for a key without a row of 16 strings.
    static std::optional<DataCostumItem> DeserializeObject(const std::string& key);
};

class CostumeController {
public:
    // The slot named by the third "_" field of an item key; Top for any other word.
    static GameDefine::CostumType GetCostumType(const std::string& key);
};

struct ScrollData_Costum_Category {
    int index = 0;
    std::string nameTextKey;
    std::string balanceKey;
    int itemCount = 0;
    std::string costumeListKey;
};

struct ScrollData_Costum_Item {
    int index = 0;
    std::string balanceKey;
    GameDefine::CostumType custumType = GameDefine::CostumType::Skin;
};

class ScrollItem_Costum_Category : public engine::ListCellView {
public:
    static void Describe(engine::FieldSet<ScrollItem_Costum_Category>& f);
    engine::Ref<LocalizationItem> nameText;
    void Awake() override;
    void ClickButton();
};

class ScrollItem_Costum_Item : public engine::ListCellView {
public:
    static void Describe(engine::FieldSet<ScrollItem_Costum_Item>& f);
    int index = 0;
    std::string costumKey;
    engine::Ref<engine::GameObject> selectOn;
    engine::Ref<engine::GameObject> selectOff;
    engine::Ref<engine::GameObject> Equip;
    engine::Ref<engine::GameObject> Possess;
    engine::Ref<engine::GameObject> Lock;
    engine::Ref<engine::Image> skinImage;
    bool isOnOff = false;
    bool isEquip = false;
    bool isPossess = false;
    bool isLock = false;

    void Awake() override;
    void SetView();
    void RefreshCellView() override { SetView(); }
    void ClickButton();
};

class ScrollView_Costum_Category : public engine::Component {
public:
    static void Describe(engine::FieldSet<ScrollView_Costum_Category>& f);
    engine::Ref<engine::GameObject> cellViewPrefab;
    engine::Ref<engine::ListView> listView;
    std::vector<ScrollData_Costum_Category> itemList;

    void Awake() override;
    void Show();
    void Hide();
    void SetDatas();
    void DataRefresh() {}
    bool IsShown() const;
};

class ScrollView_Costum_Item : public engine::Component {
public:
    static void Describe(engine::FieldSet<ScrollView_Costum_Item>& f);
    engine::Ref<engine::GameObject> cellViewPrefab;
    engine::Ref<engine::ListView> listView;
    std::vector<ScrollData_Costum_Item> itemList;
    int selectItemIndex = 0;
    std::string selectCostumKey;

    void Awake() override;
    void Show(const std::string& costumeListKey);
    void Hide();
    void SetDatas(const std::string& costumeListKey);
    void RefreshActiveCellViews();
    void DataRefresh() {}
    bool IsShown() const;
};

class UI_Costum : public engine::Component {
public:
    ~UI_Costum() override;
    static void Describe(engine::FieldSet<UI_Costum>& f);

    // The objects of the two lists (their ScrollView_Costum_* components sit on them).
    engine::Ref<engine::GameObject> scrollViewCostumCategory;
    engine::Ref<engine::GameObject> scrollViewCostumItem;
    engine::Ref<BuyButton_Diamond> buyButton_Diamond;
    engine::Ref<BuyButton_BattleCoin> buyButton_BattleCoin;
    engine::Ref<BuyButton_Equipment> buyButton_Equipment;
    engine::Ref<BuyButton_NowEquipment> buyButton_NowEquipment;
    engine::Ref<engine::Transform> modelPos;
    engine::Ref<engine::FlowGraphController> flow;

    void Awake() override;
    void ShowCallback();
    void HideCallback();
    // Back from the item list to the category list.
    void ShowCategorys();
    void ShowItems(const std::string& costumeListKey);
    void DisableButtons();
    void DeleteModel();
    ScrollView_Costum_Category* CategoryList() const;
    ScrollView_Costum_Item* ItemList() const;
};

class UICostumeModelRotation : public engine::Component, public engine::DragHandler {
public:
    static void Describe(engine::FieldSet<UICostumeModelRotation>& f);
    engine::Ref<engine::Transform> modelPos;
    void OnDrag(const engine::PointerEventData& data) override;
};
