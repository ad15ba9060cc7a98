#pragma once
// The kill rule of single-target missions: sorts a hit by the struck actor's kind, applies the damage
// (a target's at once, a bystander's when the bullet lands), counts hits and misses, and turns the hit
// that completes the mission into the final kill.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/physics/Physics.h"
#include "engine/time/Disposable.h"
#include "mission/KillRule.h"

namespace engine {
template <class T>
class FieldSet;
}
class Player;
class PlayerShootController;
class PlayerBulletController;
class PlayerDecalController;
class HitAction;
struct HitPenetration;
struct HitShotGun;
class ActorCollider;
class Actor;

class KillmodeManager : public engine::Component, public KillRule {
  public:
    static void Describe(engine::FieldSet<KillmodeManager>& f);

    engine::Ref<Player> player;
    int32_t currentGunDamage = 0;

    void Init() override;
    void CheckHitObject(HitAction* hit) override;
    void CheckHitObject_ShotGun(HitAction* hit) override;
    void CheckHitObject_Penetration(HitAction* hit) override;
    // Look-ahead tests: would this shot bring down every target still to kill? Estimated only; nothing
    // is applied. The volley form is the one the hub offers; nothing in play invokes any of them.
    bool CheckLastShot(HitAction* volley) override;
    virtual bool CheckLastShot(const engine::RaycastHit& hit);
    virtual bool CheckLastShot(HitPenetration& record);
    // Whether `list` holds `actor` itself.
    static bool CheckTargetActor(const Actor* actor, const std::vector<Actor*>& list);

    void ShootTarget(const engine::RaycastHit& hit);
    void ShootTarget(HitAction* pellet);
    void ShootTarget(HitPenetration& record);
    void ShootCitizen(const engine::RaycastHit& hit);
    void ShootCitizen(const engine::RaycastHit& hit, const glm::vec3& direction, const std::string& index);
    void ShootCitizen(HitPenetration& record);

    void OnDestroy() override;

  protected:
    // The group rule sorts a MapObject as a target and writes its own log lines.
    virtual bool GroupRule() const { return false; }
    bool AsTarget(const Actor& actor) const;
    // The hit's damage to its actor (head zones multiplied, truncated) reaches the actor's energy.
    bool Lethal(const engine::RaycastHit& hit, const Actor& actor) const;
    // The damage of every pellet of the entry, head pellets multiplied.
    int64_t VolleyDamage(const HitShotGun& entry) const;
    static bool Lethal(int64_t damage, const Actor& actor);
    // The actors of the end rules' list still alive, in list order.
    static std::vector<Actor*> Living();
    static void CountMultiKill(int killed);

  private:
    // The final kill's world stop or the ordinary flight, after the target took its damage.
    void AfterTargetDamage(const std::function<void()>& finalFlight, const std::function<void()>& flight,
                           bool pellet = false);
    // Runs `landed` after the flight time on the real clock, unless this rule is gone by then.
    void StartLanding(std::function<void()> landed);
    void PlayHitEffects();
    void HitZone(ActorCollider* zone, const engine::RaycastHit& hit);
    float FlightTime() const;

    // The rig's hub, bullets and decals, taken by Init: the rule lives in the mission scene, apart from
    // the rig, which may go first.
    engine::Ref<PlayerShootController> shoot_;
    engine::Ref<PlayerBulletController> bullets_;
    engine::Ref<PlayerDecalController> decals_;
    // Landing timers end with the scene: nothing may land on a destroyed rig or actor.
    engine::CompositeDisposable landings_;
};
