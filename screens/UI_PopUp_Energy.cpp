/*
 * Offers ways to regain energy for one pool, chosen by type, and keeps its rows and countdown
 * current while open. ShowCallback switches every row on and fills in the cost, then SetView hides
 * the rows that don't apply, stacks the rest and arms a one-shot timer. That timer calls Tick,
 * which writes the countdown and calls SetView again, so the two keep each other going until
 * OnDisable disposes the timer. Button handlers are attached in Awake, and a refill ends in
 * SetView so the rows follow the new state.
 */
#include "screens/UI_PopUp_Energy.h"

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/MainMenu.h"
#include "core/data/DataMission.h"
#include "core/data/LocalizationItem.h"
#include "engine/time/DateTime.h"
#include "engine/time/Timers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "mission/MissionLoadManager.h"
#include "mission/MissionReward.h"
#include "mission/Mission_X.h"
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
    f.Field("ListItems", &UI_PopUp_Energy::ListItems)
        .Field("ListItemPos", &UI_PopUp_Energy::ListItemPos)
        .Field("timeText", &UI_PopUp_Energy::timeText)
        .Field("requiredEnergyText", &UI_PopUp_Energy::requiredEnergyText)
        .Field("type", &UI_PopUp_Energy::type);
}

// Breaks the cycle of SetView and Tick; without it a hidden dialog would go on re-arming itself.
void UI_PopUp_Energy::OnDisable() {
    showTimer.Dispose();
    showTimer = engine::Disposable();
}

void UI_PopUp_Energy::Awake() {
    if (auto* visible = GetComponent<UIPopUpVisible>())
        visible->ShowCallback.AddListener([this] { ShowCallback(); });
    // A missing row, child or button is skipped, so a layout without one of them still binds the
    // others.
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

// Full here means not low by the manager's own test. Without a manager it reports full, which
// hides the three rows.
bool UI_PopUp_Energy::PoolFull() {
    MainCore* core = MainCore::Instance();
    EnergyManager* energy = core ? core->energyManager : nullptr;
    if (!energy) return true;
    return type == Type::PVP ? !energy->LowBattleEnergy() : !energy->lowEnergy();
}

std::string UI_PopUp_Energy::RequiredEnergy() const {
    const DataMission* row = nullptr;
    int level = 0;
    // The lobby's row is tried first, with the level from its load manager, or 0 without one.
    if (MainMenu* lobby = MainMenu::Instance()) {
        MissionNeedPowerCheckManager* check = lobby->missionNeedPowerCheckManager.Get();
        if (check && check->dataMission) {
            row = &*check->dataMission;
            level = lobby->missionLoadManager ? lobby->missionLoadManager->currentLevel : 0;
        }
    }
    // A mission's own row wins over the lobby's.
    if (Mission_X* m = Mission_X::Instance()) {
        if (MissionReward* reward = m->missionReward.Get(); reward && reward->dataMission) {
            row = &*reward->dataMission;
            level = m->level;
        }
    }
    if (!row) return "1";
    // The battle cost ignores the level and takes the first entry; the mission cost is picked by
    // level, with a negative level read as 0.
    const std::string* cost = type == Type::PVP ? DataMission::At(row->UseBattleEnergy, 0)
                                                : DataMission::At(row->UseEnergy, static_cast<size_t>(std::max(level, 0)));
    return cost ? *cost : "1";
}

void UI_PopUp_Energy::ShowCallback() {
    // SetView never turns row 0 back on, so a row hidden earlier by a full pool must be restored
    // here.
    for (size_t i = 0; i < ListItems.size(); ++i) Row(i, true);
    if (engine::Text* t = requiredEnergyText.Get()) t->SetText(RequiredEnergy());
    SetView();
}

void UI_PopUp_Energy::SetView() {
    ShowTime();
    MainCore* core = MainCore::Instance();
    // Set before the pool test, which overrides it: a full pool hides the video row even when a
    // video is ready.
    Row(1, core && core->adsMediation && core->adsMediation->IsAvailable_Video());
    if (PoolFull()) {
        Row(0, false);
        Row(1, false);
        Row(2, false);
    } else {
        Row(2, true);
    }
    // Slots count visible rows only. With row 1 hidden, row 0 takes slot 0 and row 2 takes slot 1,
    // leaving no gap.
    size_t slot = 0;
    for (const auto& item : ListItems) {
        engine::GameObject* row = item.Get();
        if (!row || !row->ActiveSelf()) continue;
        if (slot < ListItemPos.size())
            if (auto* rect = row->GetComponent<engine::RectTransform>()) rect->anchoredPosition = ListItemPos[slot];
        ++slot;
    }
}

void UI_PopUp_Energy::ShowTime() {
    // SetView also runs from a refill click, so the pending timer is dropped first; otherwise a
    // second refresh chain could run beside the first.
    showTimer.Dispose();
    showTimer = engine::Disposable();
    engine::Ref<UI_PopUp_Energy> self(this);
    showTimer = engine::Timers::After(0.5, [self] {
        if (self) self->Tick();
    }, engine::TimeKind::Unscaled);
}

// Minutes aren't wrapped into hours: 65 min 5 s is 39,050,000,000 ticks and gives 65 and 5.
std::pair<int64_t, int64_t> UI_PopUp_Energy::MinutesSeconds(int64_t remainingTicks) {
    return {remainingTicks / engine::DateTime::TicksPerMinute,
            (remainingTicks / engine::DateTime::TicksPerSecond) % 60};
}

void UI_PopUp_Energy::Tick() {
    MainCore* core = MainCore::Instance();
    EnergyManager* energy = core ? core->energyManager : nullptr;
    const int64_t target = energy ? (type == Type::PVP ? energy->battleChargeTicks : energy->chargeTicks) : 0;
    const auto [minutes, seconds] = MinutesSeconds(target - GameUtils::GetGameTime().Ticks());
    if (LocalizationItem* t = timeText.Get()) t->SetText_UIText(std::to_string(minutes), std::to_string(seconds));
    SetView();
}

void UI_PopUp_Energy::Click_RefillEnergy_Diamond() {
    MainCore* core = MainCore::Instance();
    UserSecureDataManager* progress = core ? core->userSecureDataManager : nullptr;
    EnergyManager* energy = core ? core->energyManager : nullptr;
    // The price is checked before anything changes, and the low tests below return before payment,
    // so a click on a pool that isn't low costs nothing.
    if (!progress || !energy || !CurrencyUtils::IsMore(progress->GetDiamond(), kRefillPrice)) return;
    if (type == Type::PVP) {
        if (!energy->LowBattleEnergy()) return;
        energy->RefillBattleEnergy();
    } else {
        if (!energy->lowEnergy()) return;
        energy->refillEnergy();
    }
    // The local amount is reduced first; the store learns of it only through SetDiamond.
    CurrencyAmount diamonds = progress->GetDiamond();
    CurrencyUtils::Subtract(diamonds, kRefillPrice);
    progress->SetDiamond(diamonds);
    UI_TopMenu::RefreshAll();
    SetView();
}

// Only asks for the video; no energy is added here, and the next refresh picks up a changed pool.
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
    // Two screens share this component, so the name to close follows type.
    if (core && core->uiPopUpManager)
        core->uiPopUpManager->Hide(type == Type::PVP ? "UI_PopUp_PVP_Energy" : "UI_PopUp_Energy");
}
