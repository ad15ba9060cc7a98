/*
 * Runs both energy pools by one set of rules: a Pool bundles pointers to one pool's fields with
 * the store calls for it, and CatchUp, Grant, Arm and Spend work on whichever Pool they get.
 * Counts and charge times live in the user data store, while this component keeps intervals,
 * maxima, targets and timers. Init loads the balance values, grants the units that came due and
 * arms a repeating poll; the poll grants one unit at its target and arms the next until the pool
 * is full.
 */
#include "mission/EnergyManager.h"

#include <string>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/graph/GraphOperations.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/pool/Pool.h"
#include "engine/time/Timers.h"
#include "lobby/UI_TopMenu.h"

ENGINE_REGISTER_COMPONENT(EnergyManager)
ENGINE_GRAPH_OPERATION(EnergyManager, "show_PopUpEnergy_InGame", &EnergyManager::show_PopUpEnergy_InGame)
ENGINE_GRAPH_OPERATION(EnergyManager, "hide_PopUpEnergy_InGame", &EnergyManager::hide_PopUpEnergy_InGame)

namespace {
// One tick is 100 ns. An interval of 300 s is 3,000,000,000 ticks, too many for 32 bits, so the
// products are 64-bit.
constexpr int64_t kTicksPerSecond = 10'000'000;

int64_t Now() { return GameUtils::GetGameTime().Ticks(); }

UserSecureDataManager* Progress() {
    MainCore* core = MainCore::Instance();
    return core ? core->userSecureDataManager : nullptr;
}

int32_t BalanceInt(const char* key, int32_t fallback) {
    MainCore* core = MainCore::Instance();
    return core && core->balanceDataManager_v2 ? core->balanceDataManager_v2->GetData(key, fallback)
                                               : fallback;
}
}  // namespace

// The twin members, store operations and texts of one pool, so both pools run the same rules.
struct EnergyManager::Pool {
    // A Pool owns nothing: its pointers lead to the manager's fields, so copies share one state
    // and none may outlive the manager.
    bool battle;
    int64_t* intervalSec;
    int32_t* max;
    int64_t* workingTicks;
    int64_t* targetTicks;
    engine::Disposable* timer;
    const char* plusText;
    const char* minusText;

    int32_t Units() const {
        UserSecureDataManager* s = Progress();
        // Without a store the count is one of these fixed numbers and SetUnits drops its value, so
        // spending has no effect then.
        if (!s) return battle ? 5 : 10;
        return battle ? s->GetUserBattleEnergy() : s->GetUserEnergy();
    }
    void SetUnits(int32_t v) const {
        UserSecureDataManager* s = Progress();
        if (!s) return;
        if (battle)
            s->SetUserBattleEnergy(v);
        else
            s->SetUserEnergy(v);
    }
    int64_t ChargeTime() const {
        UserSecureDataManager* s = Progress();
        if (!s) return 0;
        return battle ? s->GetUserBattleEnergyChageTimeTicks() : s->GetUserEnergyChageTimeTicks();
    }
    void SetChargeTime(int64_t v) const {
        UserSecureDataManager* s = Progress();
        if (!s) return;
        if (battle)
            s->SetUserBattleEnergyChageTimeTicks(v);
        else
            s->SetUserEnergyChageTimeTicks(v);
    }
    bool Low() const { return Units() < *max; }
};

EnergyManager::Pool EnergyManager::MissionPool() {
    // Values go in by position. Several fields have the same type, so a swapped pair would still
    // compile.
    return Pool{false,        &chargeSec, &maxEnerge,      &userEnergyChageTimeTicks,
                &chargeTicks, &openTimer, "PlusEnergy : ", "MinusEnergy : "};
}

EnergyManager::Pool EnergyManager::BattlePool() {
    return Pool{true,
                &battleChargeSec,
                &maxBattleEnerge,
                &battleChageTimeTicks,
                &battleChargeTicks,
                &openBattleTimer,
                "PlusBattleEnergy : ",
                "MinusBattleEnergy : "};
}

void EnergyManager::OnFocus() {
    if (initialised_) Init();
}

void EnergyManager::Init() {
    initialised_ = true;
    chargeSec = BalanceInt("Energy_ChargingTime", 0);
    battleChargeSec = BalanceInt("BattleEnergy_ChargingTime", 0);
    GameUtils::Log("chargeSec : " + std::to_string(chargeSec));
    GameUtils::Log("battleChargeSec : " + std::to_string(battleChargeSec));
    maxEnerge = BalanceInt("Energy_PremiumMax", 0);
    maxBattleEnerge = BalanceInt("BattleEnergy_NormalMax", 0);
    const Pool mission = MissionPool();
    const Pool battle = BattlePool();
    // Needs the intervals and maxima read above, and leaves in workingTicks the start of the
    // current interval, from which the poll is aimed.
    CatchUp(mission);
    CatchUp(battle);
    for (const Pool* p : {&mission, &battle}) {
        // With a 300 s interval and 700 s gone, a pool that is still low got two units and
        // workingTicks moved on by 600 s. The poll then aims at 900 s, so the 100 s already waited
        // count.
        if (p->Low())
            Arm(*p, *p->workingTicks + *p->intervalSec * kTicksPerSecond);
        else
            p->SetChargeTime(0);
    }
    RefreshTopBars();
}

void EnergyManager::CatchUp(const Pool& p) {
    *p.workingTicks = p.ChargeTime();
    const int32_t before = p.Units();
    {
        // One event per unit, but one line for the whole catch-up.
        const engine::EventLog::QuietLines quiet;
        // A clock at or before the stored time grants nothing. Each pass gives at most one unit,
        // so one catch-up is capped at 101.
        for (int pass = 0; pass < 101; ++pass) {
            if (Now() <= *p.workingTicks || !p.Low()) break;
            const int64_t due = *p.workingTicks + *p.intervalSec * kTicksPerSecond;
            if (Now() >= due) {
                Grant(p);
                *p.workingTicks = due;
            }
        }
    }
    const int32_t after = p.Units();
    if (after > before) {
        const int32_t units = after - before;
        engine::EventLog::Emit("energy_caught_up",
                               {{"pool", p.battle ? "BattleEnergy" : "Energy"}, {"units", units}, {"value", after}},
                               std::string(p.battle ? "Battle energy: " : "Energy: ") + std::to_string(after) + " (" +
                                   std::to_string(units) + (units == 1 ? " unit" : " units") + " recharged)");
    }
}

void EnergyManager::Grant(const Pool& p) {
    // A full pool is left alone, charge time included, so repeated calls cannot pass the maximum.
    if (!p.Low()) return;
    const int32_t units = p.Units() + 1;
    p.SetUnits(units);
    p.SetChargeTime(Now());
    GameUtils::Log(p.plusText + std::to_string(units));
}

void EnergyManager::Arm(const Pool& p, int64_t target) {
    *p.targetTicks = target;
    // The old poll ends first; two polls on one pool would each grant.
    p.timer->Dispose();
    *p.timer = engine::Disposable();
    if (target <= 0) return;
    // The flag is captured instead of p, which refers to a caller's local that is gone when the
    // poll runs; the lambda builds its Pool anew.
    const bool battle = p.battle;
    *p.timer = engine::Timers::Interval(0.5, [this, battle] {
        const Pool pool = battle ? BattlePool() : MissionPool();
        if (*pool.targetTicks - Now() > 0) return;
        Grant(pool);
        pool.timer->Dispose();
        *pool.timer = engine::Disposable();
        RefreshTopBars();
        // A pool that is full again gets charge time zero and no new poll; the next Spend starts
        // one.
        if (!pool.Low()) {
            pool.SetChargeTime(0);
            return;
        }
        *pool.workingTicks = Now();
        Arm(pool, Now() + *pool.intervalSec * kTicksPerSecond);
    });
}

void EnergyManager::Spend(const Pool& p, int energy) {
    // Tested before the units go: a full pool starts a fresh interval, while a low one keeps the
    // target it is already waiting for. With a maximum of 10, going from 10 to 9 arms the poll,
    // from 9 to 8 does not.
    if (!p.Low()) Arm(p, Now() + *p.intervalSec * kTicksPerSecond);
    // No lower bound: callers test with canUseEnergy first.
    const int32_t units = p.Units() - energy;
    p.SetUnits(units);
    p.SetChargeTime(Now());
    GameUtils::Log(p.minusText + std::to_string(units));
}

bool EnergyManager::lowEnergy() { return MissionPool().Low(); }
bool EnergyManager::LowBattleEnergy() { return BattlePool().Low(); }
bool EnergyManager::canUseEnergy(int energy) { return MissionPool().Units() >= energy; }
bool EnergyManager::CanUseBattleEnergy() { return BattlePool().Units() > 0; }
// Spending may leave a negative count, which adds to the result: -2 with a maximum of 10 gives 12.
int EnergyManager::getBlankEnergyCount() { return maxEnerge - MissionPool().Units(); }
void EnergyManager::plusEnergy() { Grant(MissionPool()); }
void EnergyManager::PlusBattleEnergy() { Grant(BattlePool()); }
void EnergyManager::minusEnergy(int energy) { Spend(MissionPool(), energy); }
void EnergyManager::MinusBattleEnergy(int energy) { Spend(BattlePool(), energy); }

void EnergyManager::refillEnergy() {
    const Pool p = MissionPool();
    // Sets the count instead of adding to it. A running poll is not stopped: if the pool is still
    // full at the target, Grant adds nothing and the poll ends with the charge time zeroed.
    p.SetUnits(maxEnerge);
    p.SetChargeTime(Now());
}

void EnergyManager::RefillBattleEnergy() {
    const Pool p = BattlePool();
    p.SetUnits(maxBattleEnerge);
    p.SetChargeTime(Now());
}

void EnergyManager::SetEnergyChargeTime(int64_t target) { Arm(MissionPool(), target); }
void EnergyManager::SetBattleEnergyChargeTime(int64_t target) { Arm(BattlePool(), target); }

void EnergyManager::show_PopUpEnergy() {
    GameUtils::Log("EnergyManager / show_PopUpEnergy ()");
    MainCore* core = MainCore::Instance();
    if (lowEnergy() && core && core->uiPopUpManager) core->uiPopUpManager->Show("UI_PopUp_Energy");
}

void EnergyManager::show_PopUpBattleEnergy() {
    GameUtils::Log("EnergyManager / show_PopUpBattleEnergy ()");
    MainCore* core = MainCore::Instance();
    if (LowBattleEnergy() && core && core->uiPopUpManager) core->uiPopUpManager->Show("UI_PopUp_PVP_Energy");
}

void EnergyManager::show_PopUpEnergy_InGame() {
    GameUtils::Log("EnergyManager / show_PopUpEnergy_InGame ()");
    if (ui_PopUp_Energy) return;
    engine::SpawnPool* pool = engine::PoolManager::Get("GamePoolManager");
    if (!pool) {
        engine::Log::Warn("EnergyManager: no pool GamePoolManager here; the in-mission energy dialog is not shown");
        return;
    }
    ui_PopUp_Energy = pool->Spawn("UI_PopUp_Energy");
}

void EnergyManager::hide_PopUpEnergy_InGame() {
    engine::GameObject* dialog = ui_PopUp_Energy.Get();
    // Emptied whatever follows, so the next show can spawn again. The IsSpawned test below keeps
    // an instance that is already back from being returned twice.
    ui_PopUp_Energy = nullptr;
    engine::SpawnPool* pool = engine::PoolManager::Get("GamePoolManager");
    if (dialog && pool && pool->IsSpawned(dialog)) pool->Despawn(dialog);
}

void EnergyManager::RefreshTopBars() { UI_TopMenu::RefreshAll(); }

void EnergyManager::OnDestroy() {
    // The poll callbacks hold a plain `this`, so they must end with the component.
    openTimer.Dispose();
    openBattleTimer.Dispose();
}
