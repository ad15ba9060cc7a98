#include "screens/UI_PopUp_Energy.h"

#include "core/MainCore.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "core/ui/UIPopUpVisible.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "lobby/UI_TopMenu.h"
#include "mission/AdsMediation.h"
#include "mission/CurrencyUtils.h"
#include "mission/EnergyManager.h"

ENGINE_REGISTER_COMPONENT(UI_PopUp_Energy)

void UI_PopUp_Energy::Describe(engine::FieldSet<UI_PopUp_Energy>& f) {
    f.Field("ListItems", &UI_PopUp_Energy::ListItems).Field("type", &UI_PopUp_Energy::type);
}

void UI_PopUp_Energy::Awake() {
    if (auto* visible = GetComponent<UIPopUpVisible>())
        visible->ShowCallback.AddListener([this] { ShowCallback(); });
    auto bind = [this](engine::Transform* under, const char* path, void (UI_PopUp_Energy::*handler)()) {
        engine::Transform* t = under ? under->Find(path) : nullptr;
        auto* b = t ? t->GetGameObject()->GetComponent<engine::Button>() : nullptr;
        if (b) b->onClick.AddListener([this, handler] { (this->*handler)(); });
    };
    auto row = [this](size_t i) -> engine::Transform* {
        engine::GameObject* go = i < ListItems.size() ? ListItems[i].Get() : nullptr;
        return go ? &go->GetTransform() : nullptr;
    };
    bind(&GetTransform(), "Panel/Button_Close", &UI_PopUp_Energy::Click_Hide);
    bind(row(0), "Button", &UI_PopUp_Energy::Click_RefillEnergy_Diamond);
    bind(row(1), "Button", &UI_PopUp_Energy::Click_PlusEnergy);
}

void UI_PopUp_Energy::Row(size_t index, bool visible) {
    if (index < ListItems.size())
        if (engine::GameObject* row = ListItems[index].Get()) row->SetActive(visible);
}

bool UI_PopUp_Energy::PoolFull() {
    MainCore* core = MainCore::Instance();
    EnergyManager* energy = core ? core->energyManager : nullptr;
    if (!energy) return true;
    return type == Type::PVP ? !energy->LowBattleEnergy() : !energy->lowEnergy();
}

void UI_PopUp_Energy::ShowCallback() {
    for (size_t i = 0; i < ListItems.size(); ++i) Row(i, true);
    SetView();
}

void UI_PopUp_Energy::SetView() {
    MainCore* core = MainCore::Instance();
    Row(1, core && core->adsMediation && core->adsMediation->IsAvailable_Video());
    if (PoolFull()) {
        Row(0, false);
        Row(1, false);
        Row(2, false);
    } else {
        Row(2, true);
    }
}

void UI_PopUp_Energy::Click_RefillEnergy_Diamond() {
    MainCore* core = MainCore::Instance();
    UserSecureDataManager* progress = core ? core->userSecureDataManager : nullptr;
    EnergyManager* energy = core ? core->energyManager : nullptr;
    if (!progress || !energy || !CurrencyUtils::IsMore(progress->GetDiamond(), kRefillPrice)) return;
    if (type == Type::PVP) {
        if (!energy->LowBattleEnergy()) return;
        energy->RefillBattleEnergy();
    } else {
        if (!energy->lowEnergy()) return;
        energy->refillEnergy();
    }
    CurrencyAmount diamonds = progress->GetDiamond();
    CurrencyUtils::Subtract(diamonds, kRefillPrice);
    progress->SetDiamond(diamonds);
    UI_TopMenu::RefreshAll();
    SetView();
}

void UI_PopUp_Energy::Click_PlusEnergy() {
    MainCore* core = MainCore::Instance();
    if (!core || !core->adsMediation) return;
    if (type == Type::PVP)
        core->adsMediation->FreeBattleEnergyButton();
    else
        core->adsMediation->FreeEnergyButton();
}

void UI_PopUp_Energy::Click_Hide() {
    MainCore* core = MainCore::Instance();
    if (core && core->uiPopUpManager)
        core->uiPopUpManager->Hide(type == Type::PVP ? "UI_PopUp_PVP_Energy" : "UI_PopUp_Energy");
}
