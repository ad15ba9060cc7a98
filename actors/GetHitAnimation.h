#pragma once
// Prepares an actor model for hit reactions when it is created (its bones' bodies held kinematic with a
// WeaponTarget each, its joints quietened) and plays the hit or death state from a horizontal and a
// vertical hit value. A living actor walking a path also lowers its gun aim for a moment and holds an
// idle pose. Main thread.
#include <string>
#include <vector>

#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
class Animator;
class Rigidbody;
}  // namespace engine

class GetHitAnimation : public engine::Component {
public:
    static void Describe(engine::FieldSet<GetHitAnimation>& f);

    // Heights in the actor's own space that grade its bones for the vertical hit value.
    float chestY = 2.0f;
    float hipsY = 1.5f;
    float footsY = 1.0f;
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;
    engine::Ref<engine::Animator> animator;
    std::string currentAnimName;

    void Awake() override;

    // Graph operation. `animName` is the state to play ("GetHit" or "Death").
    void PlayDeathAnimation(float getHitAngleX, float getHitAngleY, const std::string& animName);
    void GetCurrentAnimation();

    // Seconds of the idle hold and path pause of a walking actor that is hit, and of its lowered aim.
    static constexpr float kHitHold = 0.8f;
    static constexpr double kAimBack = 1.5;
};
