#pragma once
// Small components of effect templates and scene objects that no other code calls: an effect that
// switches itself off after enough enablings, an initial push, a steady drift, a spawn at the first
// contact; blood hidden in the Korean setting, and a planar mirror given the camera it reflects.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/random/Random.h"
#include "engine/time/LaunchSeed.h"

namespace engine {
template <class T>
class FieldSet;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

// Adds the frame time at each enabling and switches the object off at the one that passes destroyTime.
class Zolvar_DestroyThisTimed : public engine::Component {
  public:
    static void Describe(engine::FieldSet<Zolvar_DestroyThisTimed>& f);
    float destroyTime = 5.0f;
    float time = 0.0f;
    void OnEnable() override;
};

// A fresh push of the body at every enabling: a base impulse plus a random part per axis.
class Zolvar_InitialForce : public engine::Component {
  public:
    static void Describe(engine::FieldSet<Zolvar_InitialForce>& f);
    bool local = true;
    float x_str = 1.0f, y_str = 0.0f, z_str = 0.0f;
    float x_rnd = 0.5f, y_rnd = 0.0f, z_rnd = 0.0f;
    float x_torq = 0.0f, y_torq = 0.0f, z_torq = 0.0f;
    float x_torq_rnd = 0.0f, y_torq_rnd = 0.0f, z_torq_rnd = 0.0f;
    float x_act = 0.0f, y_act = 0.0f, z_act = 0.0f, x_tq_act = 0.0f, y_tq_act = 0.0f, z_tq_act = 0.0f;
    engine::Ref<engine::Rigidbody> myRB;
    void OnEnable() override;

  private:
    engine::Random random_{engine::LaunchSeed(static_cast<uint64_t>(InstanceId()))};
};

// Moves the object at speeds drawn once when it starts, on the scaled clock.
class Zolvar_MoveThis : public engine::Component {
  public:
    static void Describe(engine::FieldSet<Zolvar_MoveThis>& f);
    float x_speed = 0.0f, y_speed = 0.0f, z_speed = 0.0f;
    float x_rnd = 0.0f, y_rnd = 0.0f, z_rnd = 0.0f;
    float x_actual = 0.0f, y_actual = 0.0f, z_actual = 0.0f;
    bool localMovement = true;
    void Start() override;
    void Update() override;

  private:
    engine::Random random_{engine::LaunchSeed(static_cast<uint64_t>(InstanceId()))};
};

// At each collision that begins: a copy of createThis at the object's pose, the body and the renderer
// removed, and the object's particle systems stopped (what they emitted plays out).
class Zolvar_SpawnOnContact : public engine::Component {
  public:
    static void Describe(engine::FieldSet<Zolvar_SpawnOnContact>& f);
    // Template path.
    std::string createThis;
    std::vector<engine::ParticleSystem*> p;
    void OnCollisionEnter(engine::Collider* other) override;
};

// Blood never shows in the Korean language setting.
class BloodSetter : public engine::Component {
  public:
    void OnEnable() override;
};

// The planar mirror on this object reflects the camera of the scene object named cameraName.
class MirrorTransparentSetter : public engine::Component {
  public:
    static void Describe(engine::FieldSet<MirrorTransparentSetter>& f);
    std::string cameraName;
    void OnEnable() override;
};
