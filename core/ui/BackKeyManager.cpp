/*
 * Polls the Escape key in late update and resolves a press against popupList, whose last entry is
 * the screen on top. Dead entries are dropped from the top until a live one is met, and that one
 * alone handles the press: IsClose either allows the hide or runs the screen's own step. Showing
 * and hiding are left to the screen registry, whose shows come back through AddList, so the list
 * can grow while a press is being handled.
 */
#include "core/ui/BackKeyManager.h"

#include <algorithm>
#include <set>

#include "armory/UI_Costum.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/input/Input.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/time/Streams.h"
#include "range/UI_GlobalRanking.h"

namespace {

// Screens the back key closes by name, whatever their state.
const std::set<std::string>& AlwaysClosable() {
    // Names must match exactly. A live screen that is neither here nor handled in IsClose stays
    // open and still uses up the press.
    static const std::set<std::string> names = {
        "UI_PlayMenu", "UI_MissionMenu", "UI_PopUp_GameEnd", "UI_UpgradeMenu", "UI_ArmoryMenu_1",
        "UI_ArmoryMenu_2", "UI_ShopMenu_1", "UI_UserInfoMenu", "UI_PopUp_CoinCount", "UI_PopUp_NickNameChange",
        "UI_PopUp_Energy", "UI_PopUp_PVP_Energy", "UI_PopUp_Supplies_1", "UI_PopUp_Supplies_Tutorial_0",
        "UI_PopUp_Supplies_Tutorial_1", "UI_PopUp_Tutorial07", "UI_PopUp_NewCityUnlock",
        "UI_PopUp_MissionWarning_Armory", "UI_PopUp_MissionWarning_Armory_CanNotPlay",
        "UI_PopUp_MissionWarning_Armory_WeaponEquipment", "UI_PopUp_MissionWarning_Upgrade",
        "UI_PopUp_MissionWarning_Upgrade_Armory", "UI_SettingMenu", "UI_PopUp_GiftBonusCoin_Video",
        "UI_PopUp_GiftBonusDiamond_Video", "UI_PopUp_GetGiftCoin", "UI_PopUp_GetGiftDiamond", "UI_PopUp_Post_Item",
    };
    return names;
}

// An entry can outlive its screen, so the handle may give null, an object being destroyed or one
// that is switched off.
bool IsLive(const Data_BackKeyManager& entry) {
    const engine::GameObject* go = entry.go.Get();
    return go && !go->IsDestroying() && go->ActiveInHierarchy();
}

bool IsShown(const engine::Ref<engine::GameObject>& ref) {
    const engine::GameObject* go = ref.Get();
    return go && go->ActiveInHierarchy();
}

}  // namespace

BackKeyManager::~BackKeyManager() = default;

void BackKeyManager::Describe(engine::FieldSet<BackKeyManager>&) {}

// A registry on the same object wins over the one on the core.
UIPopUpManager* BackKeyManager::Registry() const {
    if (auto* own = GetComponent<UIPopUpManager>()) return own;
    MainCore* core = MainCore::Instance();
    return core ? core->uiPopUpManager : nullptr;
}

void BackKeyManager::Start() {
    popupList.clear();
    // Read after the frame's routines: a scene switch shows its first screen from one, and a press in that
    // frame meets it. A press under the wait or download overlay is refused there, never kept for later.
    Disposables().Add(engine::Streams::EveryLateUpdate().Subscribe([this] {
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) BackKeyProcess();
    }));
}

void BackKeyManager::AddList(const std::string& location, const std::string& popupName, engine::GameObject* go,
                             size_t at) {
    GameUtils::Log("BackKeyManager AddList() / " + location + " / " + popupName);
    // The cap turns the default place, the largest size_t, into a push on top. With three entries,
    // at = 1 puts the new one second from the bottom, with two above it.
    popupList.insert(popupList.begin() + static_cast<std::ptrdiff_t>(std::min(at, popupList.size())),
                     {location, popupName, go});
}

void BackKeyManager::BackKeyProcess() {
    UIPopUpManager* registry = Registry();
    if (registry && registry->IsBusyOverlayVisible()) return;
    // With a live main menu under two dead entries, two passes pop the dead ones and the third
    // handles the menu, all in one press.
    for (int pass = 0; pass < kMaxPasses && !popupList.empty(); ++pass) {
        // A copy: the special steps show screens, which pushes onto the list.
        const Data_BackKeyManager top = popupList.back();
        GameUtils::Log("BackKeyManager BackKeyProcess() / " + top.location + " / " + top.popupName);
        if (IsLive(top)) {
            // IsClose is asked before the registry is tested, so its special steps run either way.
            // The hidden screen's entry stays on the list until a later press finds it inactive.
            if (IsClose(top) && registry) registry->Hide(top.popupName);
            return;
        }
        popupList.pop_back();
    }
}

bool BackKeyManager::IsClose(const Data_BackKeyManager& data) {
    const std::string& name = data.popupName;
    if (AlwaysClosable().count(name)) return true;
    engine::GameObject* go = data.go.Get();
    if (name == "UI_GlobalRanking") {
        // The ranking closes unless its waiting notice is shown; a missing component does not hold
        // it open.
        const auto* ranking = go ? go->GetComponent<UI_GlobalRanking>() : nullptr;
        return !(ranking && IsShown(ranking->UI_PopUp_Waiting));
    }
    UIPopUpManager* registry = Registry();
    if (name == "UI_MainMenu") {
        if (registry) registry->Show("UI_PopUp_GameEnd");
    } else if (name == "UI_Costum") {
        auto* costum = go ? go->GetComponent<UI_Costum>() : nullptr;
        // Back moves one level at a time: from the category list to the play menu, from the item
        // list to the category list.
        if (costum && IsShown(costum->scrollViewCostumCategory)) {
            if (registry) {
                registry->Hide();
                registry->Show("UI_PlayMenu");
            }
        } else if (costum && IsShown(costum->scrollViewCostumItem)) {
            costum->ShowCategorys();
        }
    }
    return false;
}

ENGINE_REGISTER_COMPONENT(BackKeyManager)
