/*
 * Turns a hit on a bone into lost hit points and an animation. Init grades the bone and links it
 * to the root's Health and the model's GetHitAnimation; DoDamage relies on those links. Health
 * reports through MyEvent, which calls the code listeners first and the scene entries after them.
 */
#include "actors/WeaponTarget.h"

#include <algorithm>

#include "actors/Actor.h"
#include "actors/GetHitAnimation.h"
#include "engine/graph/SceneGraph.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"

ENGINE_REGISTER_COMPONENT(Health)
ENGINE_REGISTER_COMPONENT(WeaponTarget)

void MyEvent::Invoke(const std::string& text, engine::GameObject* self) const {
    // A listener may add another; walk a copy.
    const auto listeners = listeners_;
    for (const auto& fn : listeners)
        if (fn) fn(text);
    for (const ActorSceneEvent& e : wired) {
        engine::GameObject* on = e.Target(self);
        if (!on) continue;
        // The text is set before the trigger, so the graph can read it while handling the event. A
        // graph without the variable still gets the trigger.
        if (const auto* graph = on->GetComponent<engine::SceneGraph>(); graph && graph->HasVariable("text"))
            engine::Graphs::SetVariable(on, "text", engine::GraphValue(text));
        engine::Graphs::TriggerEvent(on, e.eventName);
    }
}

void Health::Describe(engine::FieldSet<Health>& f) {
    f.Field("health", &Health::health)
        .Field("maxHealth", &Health::maxHealth)
        .Field("OnHealthChangeEvent", &Health::OnHealthChangeEvent);
}

void Health::Awake() { FullHeal(); }

int Health::AddHealth(int val) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. With 30
    // points left, a value of 50 gives 0. The event below fires even when the number stays the
    // same.
    health = std::clamp(health - val, 0, std::max(0, maxHealth));
    if (!OnHealthChangeEvent.Empty()) OnHealthChangeEvent.Invoke("Health = " + std::to_string(health), GetGameObject());
    return health;
}

// Giving back the whole maximum reaches the cap from 0 or more: 30 + 100 is clamped to 100.
void Health::FullHeal() { AddHealth(-maxHealth); }

void WeaponTarget::Describe(engine::FieldSet<WeaponTarget>& f) {
    f.Field("getHitAngleY", &WeaponTarget::getHitAngleY).Field("getHitAngleX", &WeaponTarget::getHitAngleX);
}

void WeaponTarget::Init(float chestY, float hipsY, float footsY) {
    engine::Transform* root = GetTransform().Root();
    health = root->GetGameObject()->GetComponent<Health>();
    hitAnimController = GetComponentInParent<GetHitAnimation>(true);
    // Measured in the root's space, so the grade does not depend on where the model stands or
    // faces. With chestY 1.4 and hipsY 1.0, a bone at height 1.2 and x 0.1 gets 1.5, then -1.5.
    const glm::vec3 local = root->InverseTransformPoint(GetTransform().Position());
    float value = 0.5f;
    if (local.y > chestY) value = 2.0f;
    else if (local.y > hipsY) value = 1.5f;
    else if (local.y > footsY) value = 1.0f;
    if (local.x > 0.0f) value = -value;
    getHitAngleY = value;
}

float WeaponTarget::CalcHitAngleX(glm::vec3 hitPoint, glm::vec3 weaponPosition) {
    getHitAngleX = ActorHitCheck::HitAngleX(GetTransform().Root()->Forward(), hitPoint, weaponPosition);
    return getHitAngleX;
}

void WeaponTarget::DoDamage(int value, glm::vec3 hitPoint, glm::vec3 weaponPos) {
    // Must come before the animation, which reads the stored getHitAngleX.
    CalcHitAngleX(hitPoint, weaponPos);
    Health* h = health.Get();
    const bool lethal = !h || h->AddHealth(value) <= 0;
    if (GetHitAnimation* anim = hitAnimController.Get())
        anim->PlayDeathAnimation(getHitAngleX, getHitAngleY, lethal ? "Death" : "GetHit");
}
