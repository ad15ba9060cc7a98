#pragma once
// The other props of a mission scene: a helicopter whose main rotor turns, objects the graphs glide from
// one point to another, navigation surfaces switched off at load, and a dynamic light that copies a baked
// one. Main thread only.
// Graph operations: MovingObj Spawn, DeSpawn(obj), Tween(obj, src, dst).
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/time/Disposable.h"

namespace engine {
template <class T>
class FieldSet;
class Light;
class NavMeshSurface;
}  // namespace engine

// The main rotor turns 30 degrees every 0.1 s of real time (300 degrees a second, slow motion or not);
// the tail rotor stands.
class HelicopterActionManager : public engine::Component {
public:
    static void Describe(engine::FieldSet<HelicopterActionManager>& f);

    engine::Ref<engine::Transform> propeller_Main;
    engine::Ref<engine::Transform> propeller_Tail;

    void Start() override;
    void OnDestroy() override;

private:
    // Stops with the object, not with a disable.
    engine::Disposable rotor_;
};

// Glides an object of the mission's pool; "MoveComplete" goes to this object's graph at each arrival.
class MovingObj : public engine::Component {
public:
    static void Describe(engine::FieldSet<MovingObj>& f);

    // The pool entry of the moved object.
    std::string objectName;
    // Seconds of one move.
    float movingTime = 1.0f;

    // The spawned object's transform; null (logged) without the pool or the entry.
    engine::Transform* Spawn();
    // Returns `obj` when the pool has it out; anything else is left alone.
    void DeSpawn(engine::Transform* obj);
    // Puts `obj` at `src` and moves it to `dst` in `movingTime` seconds of the scaled clock.
    void Tween(engine::Transform* obj, glm::vec3 src, glm::vec3 dst);
};

// Switches its surfaces off when it wakes, then itself.
class NavMeshSurfaceController : public engine::Component {
public:
    static void Describe(engine::FieldSet<NavMeshSurfaceController>& f);
    std::vector<engine::Ref<engine::NavMeshSurface>> surfaces;
    void Awake() override;
};

// At start the light on this object takes the baked light's intensity, colour and pose.
class DynamicDirectionalLightSetting : public engine::Component {
public:
    static void Describe(engine::FieldSet<DynamicDirectionalLightSetting>& f);
    engine::Ref<engine::Light> staticLight;
    engine::Ref<engine::Light> dynamicLight;
    void Start() override;
};
