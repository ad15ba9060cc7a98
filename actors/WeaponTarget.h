#pragma once
// The hit target of one bone of an actor model, graded by height and side for the vertical hit value,
// and the simple hit points of a model's root that direct hits on its bones take away. GetHitAnimation
// adds a WeaponTarget to every body of its model when the model is created.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "actors/Actor.h"
#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
}
class GetHitAnimation;

// Listeners of one text argument, wired by code or by the scene. A scene entry is written as an actor's
// scene callback ({"on": ..., "trigger": ...}); its graph finds the text in its variable "text".
class MyEvent {
public:
    std::vector<ActorSceneEvent> wired;

    void AddListener(std::function<void(const std::string&)> fn) { listeners_.push_back(std::move(fn)); }
    bool Empty() const { return listeners_.empty() && wired.empty(); }
    // `self` is the object a "self" entry names.
    void Invoke(const std::string& text, engine::GameObject* self) const;

private:
    std::vector<std::function<void(const std::string&)>> listeners_;
};

template <>
struct engine::FieldCodec<MyEvent> {
    static bool Read(const nlohmann::json& j, MyEvent& v, const RefResolver& refs, std::string& error) {
        return FieldCodec<std::vector<ActorSceneEvent>>::Read(j, v.wired, refs, error);
    }
    static nlohmann::json Write(const MyEvent& v, const RefWriter& refs) {
        return FieldCodec<std::vector<ActorSceneEvent>>::Write(v.wired, refs);
    }
};

class Health : public engine::Component {
public:
    static void Describe(engine::FieldSet<Health>& f);

    int health = 0;
    int maxHealth = 100;
    MyEvent OnHealthChangeEvent;

    void Awake() override;
    // Takes `val` away (a negative value gives it back), kept within 0..maxHealth; returns the new value.
    int AddHealth(int val);
    void FullHeal();
};

class WeaponTarget : public engine::Component {
public:
    static void Describe(engine::FieldSet<WeaponTarget>& f);

    // The bone's vertical hit value: 2, 1.5, 1 or 0.5 by height, negated on the root's right side.
    float getHitAngleY = 1.0f;
    // Horizontal direction of the last direct hit.
    float getHitAngleX = 0.0f;
    engine::Ref<Health> health;
    engine::Ref<GetHitAnimation> hitAnimController;

    void Init(float chestY, float hipsY, float footsY);
    // A direct hit on the bone: hit points off the root's Health (lethal without one), then the hit or
    // death animation.
    void DoDamage(int value, glm::vec3 hitPoint, glm::vec3 weaponPos);
    float CalcHitAngleX(glm::vec3 hitPoint, glm::vec3 weaponPosition);
    void OnPointerDown() {}
};
