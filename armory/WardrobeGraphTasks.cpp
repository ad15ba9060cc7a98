// The wardrobe's tasks for the flow graphs of its screen: nine model loaders (one per costume slot) that
// dress the preview character, the purchase, wearing, two price labels and five conditions. The loaders
// end once their content package is in; every other task ends at once. No task fails.
#include <memory>

#include "armory/ArmoryServices.h"
#include "armory/UI_Costum.h"
#include "content/AssetBundleManager.h"
#include "content/GameAssetBundleManager.h"
#include "core/MainCore.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/animation/Animator.h"
#include "engine/animation/MorphableCharacter.h"
#include "engine/graph/FlowGraph.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"
#include "lobby/UI_TopMenu.h"
#include "mission/CurrencyUtils.h"

namespace {

using engine::GraphType;
using engine::TaskContext;
using engine::TaskStatus;
using GameDefine::CostumType;

// Blackboard variable that tells a wanted load from an abandoned one. Load notes its value with
// each request and DeleteCostumeModelAction raises it: a request made at 3 that completes after a
// clear finds 4, so it neither dresses the body nor touches the slot's flag.
constexpr const char* kGeneration = "costumeLoadGeneration";

GameAssetBundleManager* Content() {
    MainCore* core = MainCore::Instance();
    return core ? core->gameAssetBundleManager : nullptr;
}

// The item a slot shows: the tried-on key when it is of this slot, else the worn one.
std::string ResolveItem(CostumType slot, const char* word) {
    UserSecureDataManager* progress = armory::Progress();
    std::string key = progress ? progress->GetSelectedCostumParts(slot).value_or("") : "";
    UIPopUpManager* ui = armory::Screens();
    UI_Costum* wardrobe = ui ? ui->Get<UI_Costum>("UI_Costum") : nullptr;
    ScrollView_Costum_Item* items = wardrobe ? wardrobe->ItemList() : nullptr;
    // A substring test decides the slot, so a tried-on key containing "Hat" takes over for the Hat
    // loader, while a slot whose word is not in it keeps the worn key. With nothing worn or tried
    // on the result is empty.
    if (items && !items->selectCostumKey.empty() && items->selectCostumKey.find(word) != std::string::npos)
        key = items->selectCostumKey;
    return key;
}

// Only the anchor's first child counts as the body, so the skin has to be in place before clothes
// can go on. Null when the anchor is missing or still empty.
engine::MorphableCharacter* Body(engine::Transform* anchor) {
    if (!anchor || anchor->ChildCount() == 0) return nullptr;
    return anchor->GetChild(0)->GetGameObject()->GetComponent<engine::MorphableCharacter>();
}

// Puts one pack on the body from its template, which is not instantiated as an object of its own.
// A missing body or template only costs a warning, so the other pack of a pair is still tried.
void Wear(engine::Transform* anchor, const std::string& pack) {
    engine::MorphableCharacter* body = Body(anchor);
    GameAssetBundleManager* content = Content();
    auto prefab = content ? content->GetCostumePrefab_ForUI_NoInstantiate(pack) : std::nullopt;
    if (!body || !prefab || !prefab->document) {
        engine::Log::Warn("wardrobe: clothing pack '" + pack + "' has no body or template; not worn");
        return;
    }
    body->AddClothingPack(pack, *prefab->document, armory::LayerNumber("MainCoreUI"));
}

// What one slot's loader asks for and puts on.
struct Loader {
    CostumType slot;
    const char* word;
    // Request name that stands for an empty slot. Load compares it after RequestName has added the
    // suffix, which is why the paired slots list it with "_Right".
    const char* noModel;
    const char* requestSuffix;  // added to uiPrefabName for the request ("_Right" for pairs)
    bool pair;                  // right then left pack
};

// Gives the single name that is requested for a slot: a shoe item "Costume_Shoes_2" becomes
// "Costume_Shoes_2_Right". Dress later wears both halves of a pair, and both numbered packs of
// "Costume_Belt_0", so these must be available once this one request completes.
std::string RequestName(const Loader& l, const DataCostumItem& item) {
    if (l.slot == CostumType::Belt && item.uiPrefabName == "Costume_Belt_0") return "Costume_Belt_0_01";
    return item.uiPrefabName + l.requestSuffix;
}

// Runs when the package is in and resolves the item again, so it follows the selection of that
// moment. The skin becomes the body object under the anchor; every other slot adds packs to the
// body already there.
void Dress(const Loader& l, engine::Transform* anchor, const std::string& animatorController) {
    const auto item = DataCostumItem::DeserializeObject(ResolveItem(l.slot, l.word));
    if (!item) return;
    GameAssetBundleManager* content = Content();
    if (l.slot == CostumType::Skin) {
        engine::GameObject* body = content ? content->GetCostumePrefab_ForUI(item->uiPrefabName) : nullptr;
        if (!body || !anchor) return;
        engine::Transform& t = body->GetTransform();
        t.SetParent(anchor, false);
        t.SetLocalPosition({0.0f, 0.0f, 0.0f});
        t.SetLocalScale({1.0f, 1.0f, 1.0f});
        t.SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
        // An empty controller name leaves the prefab's own animator setup alone.
        if (auto* animator = body->GetComponent<engine::Animator>(); animator && !animatorController.empty())
            animator->SetController(animatorController);
        body->SetLayerRecursively(armory::LayerNumber("MainCoreUI"));
        // The new body starts without clothes, so the clothing loaders have to follow the Skin
        // loader; packs put on this body earlier would be lost.
        if (auto* character = body->GetComponent<engine::MorphableCharacter>()) character->RemoveAllClothingPacks();
        return;
    }
    if (l.pair) {
        Wear(anchor, item->uiPrefabName + "_Right");
        Wear(anchor, item->uiPrefabName + "_Left");
    } else if (l.slot == CostumType::Belt && item->uiPrefabName == "Costume_Belt_0") {
        // This one belt is made of two packs, and neither bears the item's plain prefab name.
        Wear(anchor, "Costume_Belt_0_01");
        Wear(anchor, "Costume_Belt_0_02");
    } else {
        Wear(anchor, item->uiPrefabName);
    }
}

// The loader's state lives in the blackboard variable "<Slot>Loading" (0 idle, 1 waiting, 2 done), so
// each graph keeps its own and a restarted state starts afresh.
TaskStatus Load(const Loader& l, TaskContext& c) {
    const std::string flag = std::string(l.word) + "Loading";
    engine::FlowGraphController& graph = c.Graph();
    const int state = graph.GetVariable(flag).AsInt();
    // Going back to 0 as the task ends lets the next run of the same state send a new request
    // instead of finishing at once on the old result.
    if (state == 2) {
        graph.SetVariable(flag, engine::GraphValue(0));
        return TaskStatus::Success;
    }
    if (state == 1) return TaskStatus::Running;
    engine::Transform* anchor = nullptr;
    if (engine::GameObject* go = c.Param("modelPos").AsObject()) anchor = &go->GetTransform();
    const std::string animatorController = l.slot == CostumType::Skin ? c.Param("animatorController").AsString() : "";
    const auto item = DataCostumItem::DeserializeObject(ResolveItem(l.slot, l.word));
    GameAssetBundleManager* content = Content();
    // With nothing to load the task ends straight away and the flag stays 0, so the graph moves on
    // to its next step.
    if (!item || !content) return TaskStatus::Success;
    const std::string name = RequestName(l, *item);
    if (name == l.noModel) return TaskStatus::Success;
    // The flag has to be 1 before the download starts: a completion that arrives within the call
    // sets it to 2, and writing 1 afterwards would leave the task running for good.
    graph.SetVariable(flag, engine::GraphValue(1));
    engine::Ref<engine::FlowGraphController> graphRef(&graph);
    engine::Ref<engine::Transform> anchorRef(anchor);
    // The callback may keep this pointer because it points into kLoaders, which lives as long as
    // the program.
    const Loader* loader = &l;
    const int64_t generation = graph.GetVariable(kGeneration).AsInt();
    // Assigning the handler replaces that of an earlier request, so loaders must run one after
    // another, each finished before the next begins. The graph and the anchor are held as Refs
    // because either may be gone by the time the package arrives.
    content->OnDownloading_Costume_ForUI_Complete = [graphRef, anchorRef, animatorController, loader, flag, generation] {
        engine::FlowGraphController* g = graphRef.Get();
        // A preview cleared since the request is dressed by the loaders that follow the clear.
        const bool current = g && g->GetVariable(kGeneration).AsInt() == generation;
        if (current) Dress(*loader, anchorRef.Get(), animatorController);
        if (GameAssetBundleManager* m = Content()) m->lastLoad_DownloadStart_Costume_ForUI.clear();
        // An abandoned load must not write 2 here, or it would end the wait of a newer request for
        // the same slot before its package is in.
        if (current) g->SetVariable(flag, engine::GraphValue(2));
    };
    content->DownloadStart_Costume_ForUI(name);
    return TaskStatus::Running;
}

// The word drives everything by name: "Hat" gives the task "LoadCostumeHatAction", the variable
// "HatLoading" and the substring ResolveItem looks for. Changing a word therefore also renames the
// task that graphs refer to.
constexpr Loader kLoaders[] = {
    {CostumType::Skin, "Skin", "Costume_Skin", "", false},
    {CostumType::Top, "Top", "Costume_Top", "", false},
    {CostumType::Pants, "Pants", "Costume_Pants", "", false},
    {CostumType::Shoes, "Shoes", "Costume_Shoes_Right", "_Right", true},
    {CostumType::Hat, "Hat", "Costume_Hat", "", false},
    {CostumType::Glasses, "Glasses", "Costume_Glasses", "", false},
    {CostumType::Vest, "Vest", "Costume_Vest", "", false},
    {CostumType::Gloves, "Gloves", "Costume_Gloves_Right", "_Right", true},
    {CostumType::Belt, "Belt", "Costume_Belt", "", false},
};

std::optional<DataCostumItem> ItemOf(TaskContext& c) { return DataCostumItem::DeserializeObject(c.Param("costumKey").AsString()); }

// The isPremium flag alone picks the balance and the price field. The purchase and its condition
// both ask here, so they agree on what is affordable.
bool CanPay(const DataCostumItem& item) {
    UserSecureDataManager* progress = armory::Progress();
    if (!progress) return false;
    return item.isPremium ? CurrencyUtils::IsMore(progress->GetDiamond(), item.premiumCost_1)
                          : CurrencyUtils::IsMore(progress->GetBattleCoin(), item.normalCost_1);
}

// Ends in Success whether or not anything was bought, so a graph that needs the outcome has to ask
// IsBuyCostumCondition afterwards.
TaskStatus BuyCostumAction(TaskContext& c) {
    const std::string key = c.Param("costumKey").AsString();
    const auto item = ItemOf(c);
    UserSecureDataManager* progress = armory::Progress();
    if (!item || !progress || !CanPay(*item)) return TaskStatus::Success;
    // Diamond-priced items take diamonds, every other item battle coins, whatever the type fields say.
    if (item->isPremium) {
        // The subtraction works on a copy of the balance; nothing is charged until the setter
        // writes it back.
        CurrencyAmount d = progress->GetDiamond();
        CurrencyUtils::Subtract(d, item->premiumCost_1);
        progress->SetDiamond(d);
    } else {
        CurrencyAmount b = progress->GetBattleCoin();
        CurrencyUtils::Subtract(b, item->normalCost_1);
        progress->SetBattleCoin(b);
    }
    // The bars are redrawn after the new balance is stored, otherwise they would show the amount
    // from before the purchase.
    for (UI_TopMenu* bar : engine::GameObject::FindObjectsOfType<UI_TopMenu>()) bar->SetView();
    if (!progress->IsBuyCostumItem(key)) progress->AddCostumItem(key);
    const char* currency = item->isPremium ? "Diamond" : "BattleCoin";
    engine::EventLog::Emit("costume_bought", {{"key", key}, {"currency", currency}},
                           "costume bought: " + key + " for " + (item->isPremium ? item->premiumCost_1 : item->normalCost_1) +
                               " " + currency);
    return TaskStatus::Success;
}

// The slot is derived from the key, so a graph passes only the key. An empty key changes nothing,
// and ownership is for the graph to test beforehand with IsBuyCostumCondition.
TaskStatus EquipCostumAction(TaskContext& c) {
    const std::string key = c.Param("costumKey").AsString();
    UserSecureDataManager* progress = armory::Progress();
    if (!progress || key.empty()) return TaskStatus::Success;
    const CostumType slot = CostumeController::GetCostumType(key);
    progress->SetSelectedCostumParts(key, slot);
    engine::EventLog::Emit("costume_worn", {{"slot", GameDefine::ToString(slot)}, {"key", key}},
                           "costume worn: " + GameDefine::ToString(slot) + " " + key);
    return TaskStatus::Success;
}

// Writes the price only for a non-premium item whose buy type is 3. In every other case the label
// keeps the text it had, so the graph must hide or reset it itself.
TaskStatus SetCostumItemCostBattleCoinAction(TaskContext& c) {
    const auto item = ItemOf(c);
    engine::GameObject* go = c.Param("battleCoinCostText").AsObject();
    engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
    if (item && text && !item->isPremium && item->normalBuyType_1 == 3) text->SetText(item->normalCost_1);
    return TaskStatus::Success;
}

// The counterpart for premium items with buy type 2; here too a label that does not apply is left
// as it was.
TaskStatus SetCostumItemCostDiamondAction(TaskContext& c) {
    const auto item = ItemOf(c);
    engine::GameObject* go = c.Param("diamondCostText").AsObject();
    engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
    if (item && text && item->isPremium && item->premiumBuyType_1 == 2) text->SetText(item->premiumCost_1);
    return TaskStatus::Success;
}

bool CheckCostBuyCostumCondition(TaskContext& c) {
    const auto item = ItemOf(c);
    return item && CanPay(*item);
}

// The prices are compared as text, so both must be exactly "0"; an empty price does not count as
// free, nor does a premium item.
bool CheckCostumFreeCostCondition(TaskContext& c) {
    const auto item = ItemOf(c);
    return item && !item->isPremium && item->premiumCost_1 == "0" && item->normalCost_1 == "0";
}

bool CheckPremiumCostumCondition(TaskContext& c) {
    const auto item = ItemOf(c);
    return item && item->isPremium;
}

bool IsBuyCostumCondition(TaskContext& c) {
    UserSecureDataManager* progress = armory::Progress();
    return progress && progress->IsBuyCostumItem(c.Param("costumKey").AsString());
}

// A slot without a choice reads as "", so the empty key is ruled out first; otherwise it would
// count as worn in an empty slot.
bool EquipCostumCondition(TaskContext& c) {
    const std::string key = c.Param("costumKey").AsString();
    UserSecureDataManager* progress = armory::Progress();
    return progress && !key.empty() &&
           progress->GetSelectedCostumParts(CostumeController::GetCostumType(key)).value_or("") == key;
}

// Clears the preview before the loaders dress it again; loads still on their way are disowned.
TaskStatus DeleteCostumeModelAction(TaskContext& c) {
    engine::FlowGraphController& graph = c.Graph();
    graph.SetVariable(kGeneration, engine::GraphValue(graph.GetVariable(kGeneration).AsInt() + 1));
    // The flags are reset together with the generation: a disowned load never writes 2, so a
    // loader left at 1 would wait forever.
    for (const Loader& l : kLoaders) graph.SetVariable(std::string(l.word) + "Loading", engine::GraphValue(0));
    UIPopUpManager* ui = armory::Screens();
    if (UI_Costum* wardrobe = ui ? ui->Get<UI_Costum>("UI_Costum") : nullptr) wardrobe->DeleteModel();
    return TaskStatus::Success;
}

// Uses &= rather than &&, so one failed registration does not keep the following tasks from being
// registered.
bool RegisterAll() {
    using engine::FlowTasks;
    bool ok = true;
    for (const Loader& l : kLoaders) {
        std::vector<engine::TaskParam> params = {{"modelPos", GraphType::Object}};
        // Only Skin declares this parameter, matching Load, which reads it for no other slot.
        if (l.slot == CostumType::Skin) params.push_back({"animatorController", GraphType::String});
        const Loader* lp = &l;
        ok &= FlowTasks::RegisterAction(std::string("LoadCostume") + l.word + "Action", params,
                                        std::string("코스츔 ") + l.word + " 로드하기",
                                        [lp](TaskContext& c) { return Load(*lp, c); });
    }
    const std::vector<engine::TaskParam> key = {{"costumKey", GraphType::String}};
    ok &= FlowTasks::RegisterAction("BuyCostumAction", key, "코스츔 구매하기", BuyCostumAction);
    ok &= FlowTasks::RegisterAction("EquipCostumAction", key, "코스츔 장착하기", EquipCostumAction);
    ok &= FlowTasks::RegisterAction("SetCostumItemCostBattleCoinAction",
                                    {{"costumKey", GraphType::String}, {"battleCoinCostText", GraphType::Object}},
                                    "코스츔 아이템 가격 표시하기 / 배틀코인", SetCostumItemCostBattleCoinAction);
    ok &= FlowTasks::RegisterAction("SetCostumItemCostDiamondAction",
                                    {{"costumKey", GraphType::String}, {"diamondCostText", GraphType::Object}},
                                    "코스츔 아이템 가격 표시하기 / 다이아몬드", SetCostumItemCostDiamondAction);
    ok &= FlowTasks::RegisterAction("DeleteCostumeModelAction", {}, "코스츔 모델 지우기", DeleteCostumeModelAction);
    ok &= FlowTasks::RegisterCondition("CheckCostBuyCostumCondition", key, "코스츔을 구매하는 돈이 충분한가?",
                                       CheckCostBuyCostumCondition);
    ok &= FlowTasks::RegisterCondition("CheckCostumFreeCostCondition", key, "무료 코스츔인가?", CheckCostumFreeCostCondition);
    ok &= FlowTasks::RegisterCondition("CheckPremiumCostumCondition", key, "프리미엄 코스츔인가?", CheckPremiumCostumCondition);
    ok &= FlowTasks::RegisterCondition("IsBuyCostumCondition", key, "장비를 구매했는가?", IsBuyCostumCondition);
    ok &= FlowTasks::RegisterCondition("EquipCostumCondition", key, "장비를 장착했는가?", EquipCostumCondition);
    return ok;
}

// Registration is a side effect of initialising this constant at program start. kLoaders is
// constexpr, so the table is ready by then.
[[maybe_unused]] const bool kRegistered = RegisterAll();

}  // namespace
