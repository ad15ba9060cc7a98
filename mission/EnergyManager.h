#pragma once
// The two energy pools (mission energy and battle energy): spending, refills and one unit of
// regeneration per charging interval of the game clock, caught up when the pools are initialised.
#include <cstdint>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/time/Disposable.h"

namespace engine {
class GameObject;
}

class EnergyManager : public engine::Component {
  public:
    // Charging intervals in seconds and maxima, from the balance table at Init.
    int64_t chargeSec = 0;
    int64_t battleChargeSec = 0;
    int32_t maxEnerge = 0;
    int32_t maxBattleEnerge = 0;
    // Working copies of the charge times while catching up and re-arming.
    int64_t userEnergyChageTimeTicks = 0;
    int64_t battleChageTimeTicks = 0;
    // When the running poll grants its next unit (game-clock ticks).
    int64_t chargeTicks = 0;
    int64_t battleChargeTicks = 0;
    engine::Disposable openTimer;
    engine::Disposable openBattleTimer;
    // The in-mission energy dialog taken from the mission's pool by show_PopUpEnergy_InGame; empty when
    // none is out.
    engine::Ref<engine::GameObject> ui_PopUp_Energy;

    // Reads intervals and maxima, grants what came due, re-arms the polls and redraws the top bars.
    void Init();
    // Init again, once Init has run: before the boot reads the balance table the maxima are not known.
    void OnFocus();
    bool IsInitialised() const { return initialised_; }
    bool lowEnergy();
    bool LowBattleEnergy();
    bool canUseEnergy(int energy);
    bool CanUseBattleEnergy();
    int getBlankEnergyCount();
    // One unit into a low pool.
    void plusEnergy();
    void PlusBattleEnergy();
    // Spends without checking: more than is stored leaves a negative count.
    void minusEnergy(int energy);
    void MinusBattleEnergy(int energy);
    void refillEnergy();
    void RefillBattleEnergy();
    // Replaces the pool's poll by one aimed at `target` (none for 0 or less).
    void SetEnergyChargeTime(int64_t target);
    void SetBattleEnergyChargeTime(int64_t target);
    void show_PopUpEnergy();
    void show_PopUpBattleEnergy();
    // The energy dialog as an instance of the mission's pool "GamePoolManager" rather than the registry's
    // screen; graphs call these. Without the pool or its entry nothing is shown (logged); a second show
    // keeps the instance that is out; hide without one does nothing.
    void show_PopUpEnergy_InGame();
    void hide_PopUpEnergy_InGame();

    void OnDestroy() override;

  private:
    bool initialised_ = false;
    struct Pool;
    Pool MissionPool();
    Pool BattlePool();
    void CatchUp(const Pool& p);
    void Arm(const Pool& p, int64_t target);
    void Grant(const Pool& p);
    void Spend(const Pool& p, int energy);
    void RefreshTopBars();
};
