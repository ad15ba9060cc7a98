#pragma once
// The pooled bullet the player's shots fly: for the final kill it spins and sheds its bottom and middle
// pieces with a burst of sparks, all on the real clock since the world stands still meanwhile.
#include <memory>

#include "engine/object/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
template <class T>
class FieldSet;
class ParticleSystem;
}  // namespace engine
struct BulletLanding;

class Bullet : public engine::Component {
  public:
    static void Describe(engine::FieldSet<Bullet>& f);

    engine::Ref<engine::Transform> Rot;
    engine::Ref<engine::Transform> Top;
    engine::Ref<engine::Transform> Middle;
    engine::Ref<engine::Transform> Bottom;
    engine::Ref<engine::ParticleSystem> BulletSparkMiddle;
    engine::Ref<engine::ParticleSystem> BulletSparkBottom;
    // Degrees of turn about the flight axis per half second.
    float BulletRotationSpeed = 360.0f;
    engine::Ref<engine::Transform> RotationTrail;
    // Degrees of turn per five seconds.
    float TrailRotationSpeed = 360.0f;
    engine::Ref<engine::GameObject> Trail;
    // The trail's spin; the body's spin is not kept and runs as long as the bullet lives.
    engine::Tween tweener;
    // The flight the rig gives this bullet each time it is fired and what its landing does, made once
    // and filled again for every flight.
    engine::Tween flight;
    std::shared_ptr<BulletLanding> landing;

    void RotationStart();
    void TrailClear();
    void RotationStop();
    // The bottom (then the middle) piece separates after `delay` real seconds.
    void BottomOut(float delay);
    void MiddleOut(float delay);
    void PlayParticleSystem(engine::ParticleSystem* particle);
    void ResetParticle();
    void StopParticle();

  private:
    void PieceOut(float delay, bool bottom);
};
