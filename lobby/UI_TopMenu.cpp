#include "lobby/UI_TopMenu.h"

#include "core/GameUtils.h"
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
UserSecureDataManager* Progress() {
    MainCore* core = MainCore::Instance();
    return core ? core->userSecureDataManager : nullptr;
}
void Put(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}
}  // namespace

void UI_TopMenu::Awake() {
    // The energy counter is a button on the bar.
    if (engine::Transform* t = GetTransform().Find("Button_Energy"))
        if (auto* b = t->GetGameObject()->GetComponent<engine::Button>())
            b->onClick.AddListener([this] { Click_EnergyButton(); });
}

void UI_TopMenu::OnEnable() { SetView(); }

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
    auto table =
        core->balanceDataManager_v2 ? core->balanceDataManager_v2->GetData("UserLV_EXP") : std::nullopt;
    auto needs = table ? recordjson::TextList(recordjson::Parse(*table)) : std::nullopt;
    int64_t a = progress->GetUserXp(), b = 0;
    for (const std::string& text : needs.value_or(std::vector<std::string>{})) {
        b = ParseInteger(text).value_or(0);
        if (a < b) break;
        a -= b;
    }
    if (engine::Slider* s = slider_Exp.Get())
        s->SetValue(b > 0 ? static_cast<float>(a) / static_cast<float>(b) : 0.0f);
    Put(text_Lv, std::to_string(progress->GetUserLevel()));
}

void UI_TopMenu::SetEnergy() {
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
    for (UI_TopMenu* bar : engine::GameObject::FindObjectsOfType<UI_TopMenu>())
        if (bar->IsActiveAndEnabled()) bar->SetView();
}
