#pragma once
// What the three shot strategies share: the shot values copied from the hub, the refusal during the shot
// delay or a reload, the spent bullet, the recoil, the shell and the crowd alarm. Each strategy brings
// its own ray test.
#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "core/GameDefine.h"
#include "engine/object/Component.h"
#include "engine/physics/Physics.h"
#include "engine/time/Disposable.h"
#include "engine/tween/Tween.h"

class Player;
class HitAction;
class Actor;
class PlayerShootController;
class PlayerBulletController;
class PlayerReloadController;
class PlayerRotationController;
class PlayerZoomControoller;
class PlayerCameraController;
class PlayerGunRangeController;
class PlayerGunSelectController;

class ShotStrategy : public engine::Component {
  public:
    engine::Ref<Player> player;
    GameDefine::GunType weaponType = GameDefine::GunType::None;
    int32_t currentGunDamage = 0;
    float shootDelay = 1.0f;
    bool shootDelayTrigger = false;
    float ShakeScopeAim_Time = 0.5f;
    float ShakeScopeAim_Strength = 30.0f;
    engine::Ref<HitAction> hitAction;
    // The running view kick, and the running shake of the scope overlay or the camera.
    engine::Tween shakeTweener1;
    engine::Tween shakeTweener2;

    void Init();
    void ShakeScopeAim();
    void DisableShakeTweener();

    void OnDestroy() override;

  protected:
    // One press: nothing at all during the shot delay or a reload; otherwise sound, bullet, recoil and
    // `rayTest` (before the recoil when `rayTestFirst`), then the delay, the shell and the alarm.
    void Fire(const std::function<void()>& rayTest, bool rayTestFirst);
    // The nearest hit along `direction` (the probe), replaced by the nearest of the hub's ray test turned
    // by `rotation` that is no threat zone. False when neither met anything.
    bool FindCandidate(const glm::vec3& direction, const glm::quat& rotation, float range,
                       engine::RaycastHit& candidate, bool log) const;
    float Range() const;
    // The hub's ray test turned by `rotation`, in this strategy's own list (valid until the next call);
    // empty without a hub or a test.
    const std::vector<engine::RaycastHit>& HubHits(const glm::quat& rotation, float range) const;
    void CountMiss() const;
    // The shooting range's step of the ray test, for every strategy: on a ShootingRange mission (true) a
    // fresh ray from the rig along `direction` replaces `candidate` (empty when it meets nothing) and goes
    // to the match as a hit on the range target it met, or as a miss. Elsewhere false, nothing changed.
    bool RangeStep(const glm::vec3& direction, float range, engine::RaycastHit& candidate) const;
  public:
    // The damage a range hit carries: the gun's, times the head factor on a head, truncated.
    static float RangeDamage(int32_t gunDamage, bool head, float headShotDamage);
  protected:
    // The `shot` event and the line the player reads for it; `pierced` names the objects a piercing shot
    // passed, `piercedNouns` says what each is to the player. Object names show only in the verbose line.
    static void EmitShot(const char* strategy, const engine::RaycastHit* hit, bool onTarget, int rays,
                         const std::vector<std::string>& pierced, const std::vector<std::string>& piercedNouns = {});

    // Siblings on the rig's object, which the strategy is added to; handed over by Player::WireStrategy
    // before Init. The hub and the bullets serve every strategy; the rest serve the shared steps.
    PlayerShootController* shoot_ = nullptr;
    PlayerBulletController* bullets_ = nullptr;
    PlayerReloadController* reload_ = nullptr;
    PlayerRotationController* look_ = nullptr;
    PlayerZoomControoller* zoom_ = nullptr;
    PlayerCameraController* cameras_ = nullptr;
    PlayerGunRangeController* range_ = nullptr;
    PlayerGunSelectController* gunSelect_ = nullptr;

  private:
    friend class Player;
    void EjectShell();
    void AlarmCrowd();

    engine::Disposable shootDelayTimer_;
    mutable std::vector<engine::RaycastHit> hubHits_;
    // Where the view kick has got to; the look is turned by each change of it.
    glm::vec2 kickOffset_{0.0f};
};
