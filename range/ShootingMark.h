#pragma once
// One pop-up target of the shooting range, and the points its hits earn.
//
// A target is built switched off ("scheduled"), enters along its slide at its schedule entry's time
// ("on the range"), waits, leaves and is "gone"; a killing fresh hit makes it "destroyed" first, and it is
// gone 2 s later. Every client applies the same hits in the same order, so hp, flags and points agree.
// Main thread only.
#include <cstdint>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/random/Random.h"
#include "engine/time/LaunchSeed.h"
#include "engine/time/Disposable.h"
#include "range/ShootingMarkSpawnDataset.h"
#include "range/ShootingRangeModeData.h"

class ShootingMark;

// The points of a hit under the match's rule numbers and weapon type; the target manager holds one.
class ShootingRangeScoring {
public:
    ShootingRangeModeData rules;
    std::string weaponType;  // the match terms' WeaponType

    // Base points of a target: the distance bonus always counts from weapon type "1", capped at 100 steps.
    float BaseScore(const ShootingMarkSpawnDataset::Data& data) const;
    // `damage` is already clamped to the target's remaining hp.
    float GetScore(const ShootingMark& mark, float damage, bool isHeadshot) const;

    // A hit call's effects play only while it is under a second old on the server clock; later ones (the
    // room's buffer replayed) still score.
    static bool IsFresh(int64_t nowMs, int64_t shotMs) { return nowMs < shotMs + 1000; }
};

class ShootingMark : public engine::Component {
public:
    // The template sets the model parts; everything else comes from the schedule entry in Initialize.
    static void Describe(engine::FieldSet<ShootingMark>& f);

    float hp = 100;
    float score = 100;
    int distancePoint = 0;
    bool isAlive = true;
    bool isSpawned = false;
    bool isNew = true;
    ShootingMarkSpawnDataset::Data data;
    engine::Ref<engine::Transform> Head, Body;  // aim parts
    engine::Ref<engine::GameObject> destroyable;  // breaks off when the target is destroyed
    engine::Ref<engine::GameObject> colliders;    // the hit colliders, on only while the target can be hit
    engine::Ref<engine::Animator> animator;       // found among the children: "Stand", "Down"

    // `scoring` belongs to the target manager, the parent of every target, and outlives it.
    void Initialize(const ShootingRangeScoring& scoring, const ShootingMarkSpawnDataset::Data& spawnData);
    // Moves the target along its slides for the server-clock time `now`.
    void UpdateState(int64_t now);
    void Spawn();
    void Despawn();
    void BeDestroyed();
    void PlayAnimation(bool spawn);
    // Applies one hit and returns its points. A hit on a target at 0 hp scores 0 and changes nothing else.
    // `playAnim` (a fresh hit) chooses the destruction over a plain despawn when the hit kills.
    float BeHit(float damage, bool playAnim, bool isHeadshot);
    void DisposeTimers() { disposables.Dispose(); }

private:
    void SetZ(float z);
    void SetColliders(bool on);

    const ShootingRangeScoring* scoring_ = nullptr;
    engine::Random random_{engine::LaunchSeed(0x5A0E3A12ull)};  // the breaking part's push: looks only, never shared
    engine::CompositeDisposable disposables;
};
