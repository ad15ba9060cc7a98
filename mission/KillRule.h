#pragma once
// What the mission set-up binds the rig's shot operations to: the single-target and group kill rules
// implement it, and register their component under their own names.
#include <cstdint>

class HitAction;

class KillRule {
public:
    virtual ~KillRule() = default;
    virtual void Init() = 0;
    virtual void CheckHitObject(HitAction* hit) = 0;
    virtual void CheckHitObject_ShotGun(HitAction* hit) = 0;
    virtual void CheckHitObject_Penetration(HitAction* hit) = 0;
    virtual bool CheckLastShot(HitAction* hit) = 0;
    // The group rule's count of targets left, which the mode panel sets and shows; null for a rule that
    // keeps none.
    virtual int32_t* TargetsLeft() { return nullptr; }
};
