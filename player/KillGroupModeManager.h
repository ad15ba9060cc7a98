#pragma once
// The kill rule of the modes with several targets (prison escape, multi-kill): the single-target rule's
// steps, with a MapObject sorted as a target, plus the count of targets still to kill and the pending
// player-dead timers of the actors about to shoot the player, which light the HUD's danger notice.
//
// The count is set by the mode panel and the multi-kill spawner and lowered by the end rules; the rule
// never changes it after Init. A timer is registered by the actor that owns it: the rule cancels the
// timer through the actor, so a destroyed actor reads as an empty entry rather than a dangling handle.
// Main thread only.
#include <cstdint>
#include <vector>

#include "player/KillmodeManager.h"

class Actor;

class KillGroupModeManager : public KillmodeManager {
  public:
    static void Describe(engine::FieldSet<KillGroupModeManager>& f);
    // The rule on the mission's set-up object, or null in a mission of another kind.
    static KillGroupModeManager* Instance();

    int32_t targetsLeft = 5;

    void Init() override;
    int32_t* TargetsLeft() override { return &targetsLeft; }

    // `shooter` holds the timer in `Actor::playerDeadTimer`; registering twice keeps one entry.
    void AddPlayerDeadTimer(Actor* shooter);
    // Called before the actor cancels its timer; an unregistered one removes nothing. Both refresh.
    void RemovePlayerDeadTimer(Actor* shooter);
    // Once the mission is decided: cancels every timer and forgets them, the notice left as it is.
    // Otherwise drops the entries with nothing left to cancel and sets the danger notice.
    void CheckPlayerDeadTimer();
    void DisposeAllPlayerDeadTimer();
    size_t PlayerDeadTimerCount() const { return playerDeadTimers_.size(); }

    bool CheckLastShot(HitAction* volley) override;
    bool CheckLastShot(const engine::RaycastHit& hit) override;
    bool CheckLastShot(HitPenetration& record) override;
    // The living target persons within `radius` of `centre`, each once; the list form adds them to
    // `victims` and returns its whole length.
    int CheckExplodeDrum(const engine::Transform& centre, float radius);
    int CheckExplodeDrum(const engine::Transform& centre, float radius, std::vector<Actor*>& victims);

  protected:
    bool GroupRule() const override { return true; }

  private:
    static bool IsDrum(const Actor& actor);
    // The targets a lethal hit on `struck` kills that `victims` does not hold yet, added to it.
    int Victims(Actor& struck, const engine::Transform& centre, std::vector<Actor*>& victims);

    std::vector<engine::Ref<Actor>> playerDeadTimers_;
};
