/*
 * Paints a bar of player values and keeps it in step with the stores while it is enabled. OnEnable
 * draws everything through SetView, then starts a per-frame watcher that compares the painted
 * values with the stores through IsChanged and calls SetView again; OnDisable stops it. Each
 * setter reads the stores anew, and currentEnergy is the one painted value kept as a number for
 * that comparison. The click handlers open or close other screens through the pop-up manager or
 * the energy manager, and RefreshAll lets other code force a redraw.
 */
#include "lobby/UI_TopMenu.h"

#include "armory/UI_Costum.h"
#include "core/GameUtils.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/object/Layers.h"
#include "engine/time/Streams.h"
#include "engine/time/Time.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/RecordJson.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "mission/CurrencyUtils.h"
#include "mission/EnergyManager.h"
#include "net/InstantDeviceID.h"

ENGINE_REGISTER_COMPONENT(UI_TopMenu)

void UI_TopMenu::Describe(engine::FieldSet<UI_TopMenu>& f) {
    // timer, maxEnerge and currentEnergy are left out: they are run-time state, filled by
    // SetChangeChecker and SetEnergy.
    f.Field("Button_Back", &UI_TopMenu::Button_Back)
        .Field("Button_Shop", &UI_TopMenu::Button_Shop)
        .Field("Button_BattleCoin", &UI_TopMenu::Button_BattleCoin)
        .Field("text_NickName", &UI_TopMenu::text_NickName)
        .Field("text_Lv", &UI_TopMenu::text_Lv)
        .Field("slider_Exp", &UI_TopMenu::slider_Exp)
        .Field("isPVPMode", &UI_TopMenu::isPVPMode)
        .Field("text_battleCoin", &UI_TopMenu::text_battleCoin)
        .Field("text_energy", &UI_TopMenu::text_energy)
        .Field("text_Coin", &UI_TopMenu::text_Coin)
        .Field("text_Diamond", &UI_TopMenu::text_Diamond);
}

namespace {
// Null without a MainCore or without its store. A non-null result also proves that
// MainCore::Instance() is non-null, which SetLvXp and SetEnergy rely on.
UserSecureDataManager* Progress() {
    MainCore* core = MainCore::Instance();
    return core ? core->userSecureDataManager : nullptr;
}
// An unset reference is skipped, so a bar may lack some of the texts.
void Put(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}
}  // namespace

void UI_TopMenu::Awake() {
    // A missing child or a child without a Button is passed over, so layouts may leave buttons
    // out. Binding belongs here and not in OnEnable, where each re-enable would add another
    // listener and one click would run its handler several times.
    auto bind = [this](const char* path, void (UI_TopMenu::*fn)()) {
        if (engine::Transform* t = GetTransform().Find(path))
            if (auto* b = t->GetGameObject()->GetComponent<engine::Button>()) b->onClick.AddListener([this, fn] { (this->*fn)(); });
    };
    bind("Button_Energy", &UI_TopMenu::Click_EnergyButton);
    bind("Button_Back", &UI_TopMenu::Click_BackButton);
    bind("Button_User", &UI_TopMenu::Click_UserButton);
    bind("Button_Shop", &UI_TopMenu::Click_ShopButton);
    bind("Button_Coin", &UI_TopMenu::Click_CoinButton);
}

void UI_TopMenu::OnEnable() {
    // Painted before the watcher starts, so its first comparison does not meet texts left from
    // before the bar was disabled.
    SetView();
    // Drops an earlier subscription first; otherwise two watchers could run on the same bar.
    timer.Dispose();
    timer = engine::Disposable();
    SetChangeChecker();
}

void UI_TopMenu::OnDisable() {
    // The watcher's callback holds a raw this, so it must not go on running once the bar is
    // disabled.
    timer.Dispose();
    timer = engine::Disposable();
}

void UI_TopMenu::SetChangeChecker() {
    // A frame throttle: the redraw comes once kRedrawFrames frames have passed with no difference seen, so
    // a difference that lasts keeps postponing it (an explicit SetView puts the bar right).
    auto lastSeen = std::make_shared<int64_t>(-1);
    // lastSeen is the frame of the latest difference, -1 when none is pending. It is shared with
    // the callback because it must outlive this call, and each subscription starts with its own.
    timer = engine::Streams::EveryLateUpdate().Subscribe([this, lastSeen] {
        const int64_t frame = engine::Time::FrameCount();
        if (IsChanged()) {
            *lastSeen = frame;
            return;
        }
        // With kRedrawFrames at 5, a difference last seen in frame 100 leads to a redraw in frame
        // 105, provided frames 101 to 105 show none.
        if (*lastSeen < 0 || frame - *lastSeen < kRedrawFrames) return;
        *lastSeen = -1;
        SetView();
    });
}

bool UI_TopMenu::IsChanged() {
    MainCore* core = MainCore::Instance();
    UserSecureDataManager* p = Progress();
    if (!core || !p) return false;
    auto shown = [](const engine::Ref<engine::Text>& t) { return t ? t->GetText() : std::string(); };
    if (core->instantDeviceID && text_NickName && shown(text_NickName) != core->instantDeviceID->GetNickName()) return true;
    // SetBattleCoin leaves the text alone while the block is hidden, so a hidden block must not be
    // compared: its old text could count as a difference in every frame.
    if (Button_BattleCoin && Button_BattleCoin->ActiveSelf() && text_battleCoin &&
        shown(text_battleCoin) != CurrencyUtils::GetCountToString(p->GetBattleCoin()))
        return true;
    // Energy is compared by number because its text also carries a colour tag and the maximum. The
    // source must follow isPVPMode just as in SetEnergy, or the two would disagree constantly.
    if (currentEnergy != (isPVPMode ? p->GetUserBattleEnergy() : p->GetUserEnergy())) return true;
    if (text_Coin && shown(text_Coin) != CurrencyUtils::GetCountToString(p->GetCoin())) return true;
    if (text_Diamond && shown(text_Diamond) != CurrencyUtils::GetCountToString(p->GetDiamond())) return true;
    return false;
}

// True means that the parent carries a UI_Costum and Back is used up, even if neither list was
// visible. From the category list it leaves for the play menu; from the item list it goes one
// level up, to the categories.
bool UI_TopMenu::CheckUICostum() {
    engine::Transform* parent = GetTransform().Parent();
    UI_Costum* wardrobe = parent ? parent->GetGameObject()->GetComponent<UI_Costum>() : nullptr;
    if (!wardrobe) return false;
    MainCore* core = MainCore::Instance();
    auto visible = [](const engine::Ref<engine::GameObject>& list) {
        engine::GameObject* go = list.Get();
        return go && go->ActiveInHierarchy();
    };
    if (visible(wardrobe->scrollViewCostumCategory)) {
        if (core && core->uiPopUpManager) {
            core->uiPopUpManager->Hide();
            core->uiPopUpManager->Show("UI_PlayMenu");
        }
    } else if (visible(wardrobe->scrollViewCostumItem)) {
        wardrobe->ShowCategorys();
    }
    return true;
}

void UI_TopMenu::Click_BackButton() {
    GameUtils::Log("TopMenu / Click_BackButton ()");
    // Must come first: inside the wardrobe Back steps between its lists, and the general Hide
    // below would close a screen instead.
    if (CheckUICostum()) return;
    MainCore* core = MainCore::Instance();
    UIPopUpManager* ui = core ? core->uiPopUpManager : nullptr;
    const std::string layer = engine::Layers::LayerToName(GetGameObject()->Layer());
    // The registry puts every screen it shows on its own layer: those are the lobby and core screens.
    const bool lobbyOrCore = layer == "MainMenuUI" || layer == "MainCoreUI" || (ui && layer == ui->layerName);
    if (lobbyOrCore && ui) ui->Hide();
}

void UI_TopMenu::Click_UserButton() {
    GameUtils::Log("TopMenu / Click_UserButton ()");
    if (MainCore* core = MainCore::Instance(); core && core->uiPopUpManager) core->uiPopUpManager->Show("UI_UserInfoMenu");
}

void UI_TopMenu::Click_ShopButton() {
    GameUtils::Log("TopMenu / Click_ShopButton ()");
    if (MainCore* core = MainCore::Instance(); core && core->uiPopUpManager) core->uiPopUpManager->Show("UI_ShopMenu_1");
}

void UI_TopMenu::Click_CoinButton() {
    GameUtils::Log("TopMenu / Click_CoinButton ()");
    if (MainCore* core = MainCore::Instance(); core && core->uiPopUpManager) core->uiPopUpManager->Show("UI_PopUp_CoinCount");
}

void UI_TopMenu::SetView() {
    SetUserInfo();
    SetEnergy();
    SetCoin();
    SetDiamond();
    SetBattleCoin();
}

void UI_TopMenu::SetUserInfo() {
    MainCore* core = MainCore::Instance();
    if (core && core->instantDeviceID) Put(text_NickName, core->instantDeviceID->GetNickName());
    SetLvXp();
}

void UI_TopMenu::SetLvXp() {
    UserSecureDataManager* progress = Progress();
    if (!progress) return;
    MainCore* core = MainCore::Instance();
    // core needs no null check here, as Progress() returned a store.
    auto table =
        core->balanceDataManager_v2 ? core->balanceDataManager_v2->GetData("UserLV_EXP") : std::nullopt;
    auto needs = table ? recordjson::TextList(recordjson::Parse(*table)) : std::nullopt;
    // Starts with the whole experience and takes off one level's need at a time; a ends as the
    // progress within the level and b as that level's need. With needs 100, 200, 300 and 250
    // experience, a becomes 150, stops at b = 200 and the slider shows 0.75. Without a table b
    // stays 0 and the slider shows 0.
    int64_t a = progress->GetUserXp(), b = 0;
    for (const std::string& text : needs.value_or(std::vector<std::string>{})) {
        b = ParseInteger(text).value_or(0);
        if (a < b) break;
        a -= b;
    }
    if (engine::Slider* s = slider_Exp.Get())
        s->SetValue(b > 0 ? static_cast<float>(a) / static_cast<float>(b) : 0.0f);
    // The level comes from the store, not from the walk above, so the table affects the slider
    // only.
    Put(text_Lv, std::to_string(progress->GetUserLevel()));
}

void UI_TopMenu::SetEnergy() {
    // Cleared first, so without a store both read 0 while the text keeps its last content.
    maxEnerge = 0;
    currentEnergy = 0;
    MainCore* core = MainCore::Instance();
    UserSecureDataManager* progress = Progress();
    if (!progress) return;
    if (isPVPMode) {
        maxEnerge = core->energyManager ? core->energyManager->maxBattleEnerge : 0;
        currentEnergy = progress->GetUserBattleEnergy();
    } else {
        maxEnerge =
            core->balanceDataManager_v2 ? core->balanceDataManager_v2->GetData("Energy_PremiumMax", 0) : 0;
        currentEnergy = progress->GetUserEnergy();
    }
    // The colour tag encloses just the current amount, not the maximum.
    Put(text_energy,
        "<color=#FF8C00>" + std::to_string(currentEnergy) + "</color>/" + std::to_string(maxEnerge));
}

void UI_TopMenu::SetCoin() {
    if (UserSecureDataManager* p = Progress()) Put(text_Coin, CurrencyUtils::GetCountToString(p->GetCoin()));
}

void UI_TopMenu::SetDiamond() {
    if (UserSecureDataManager* p = Progress())
        Put(text_Diamond, CurrencyUtils::GetCountToString(p->GetDiamond()));
}

void UI_TopMenu::SetBattleCoin() {
    UserSecureDataManager* p = Progress();
    if (!p) return;
    // Battle coins appear once the shooting range opens.
    const bool shown = p->GetUserMaxStage(GameDefine::MissionType::Normal, 0) >= 2;
    // The block is switched both ways, so it also disappears again if the stored stage falls below
    // 2.
    if (engine::GameObject* block = Button_BattleCoin.Get()) block->SetActive(shown);
    if (shown) Put(text_battleCoin, CurrencyUtils::GetCountToString(p->GetBattleCoin()));
}

void UI_TopMenu::Click_EnergyButton() {
    MainCore* core = MainCore::Instance();
    EnergyManager* energy = core ? core->energyManager : nullptr;
    if (!energy) return;
    if (isPVPMode)
        energy->show_PopUpBattleEnergy();
    else
        energy->show_PopUpEnergy();
}

void UI_TopMenu::RefreshAll() {
    // Disabled bars are skipped, since OnEnable repaints them anyway when they come back.
    for (UI_TopMenu* bar : engine::GameObject::FindObjectsOfType<UI_TopMenu>())
        if (bar->IsActiveAndEnabled()) bar->SetView();
}
