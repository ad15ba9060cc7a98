#pragma once
// A mission's cars, as the scene graphs drive them: a random model at every enable, the waypoint events
// of the car's path carried to its graphs, and the smoke and explosion effects the graphs place and take
// back. Effects come from the mission's pool "GamePoolManager". Main thread only; the delayed effects run
// on the scaled clock and are never cancelled (one whose car logic is gone does nothing).
// Graph operations: CarBoltLogic WayPoint_1, SetSmokeEffect(car[, sec]), SetExplodeEffect(car[, sec]),
// SetDespawnEffect(text); CarNavMoveEvent CallEvent(text); CarEffectController Play_CarExplosion.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/random/Random.h"
#include "engine/time/LaunchSeed.h"
#include "engine/time/Disposable.h"

namespace engine {
template <class T>
class FieldSet;
class FlowGraphController;
class NavPathMover;
}  // namespace engine
class CarSelector;

// Marks a car; its model comes from its selector.
class Car : public engine::Component {
public:
    static void Describe(engine::FieldSet<Car>& f);
    engine::Ref<CarSelector> carSelector;
};

class CarSelector : public engine::Component {
public:
    static void Describe(engine::FieldSet<CarSelector>& f);

    // Model templates (resource paths).
    std::vector<std::string> carPrefabList;
    engine::Ref<engine::Transform> modelPosition;

    void Awake() override;
    void OnEnable() override;
    // Takes the old model away (it goes at the end of the frame).
    void Reset();
    // A model drawn from the list, put under `modelPosition`; none (logged) for an empty list.
    void SetObject();

private:
    void SetMovers(bool on);

    engine::Random random_{engine::LaunchSeed(static_cast<uint64_t>(InstanceId()))};
};

class CarNavMoveEvent : public engine::Component {
public:
    static void Describe(engine::FieldSet<CarNavMoveEvent>& f);

    engine::Ref<engine::NavPathMover> currentNavMove;
    engine::Ref<engine::FlowGraphController> flowController;

    void Awake() override;
    void OnEnable() override;
    void CallEvent(const std::string& eventName);
    // The arrival at waypoint `index` (0 to 7).
    void Action_NavMovePath(int index);
};

class CarBoltLogic : public engine::Component {
public:
    engine::Disposable timer;
    engine::Ref<engine::GameObject> smoke;
    engine::Ref<engine::GameObject> explode;

    void WayPoint_1();
    void SetSmokeEffect(engine::Transform* car);
    void SetSmokeEffect(engine::Transform* car, float sec);
    void SetExplodeEffect(engine::Transform* car);
    void SetExplodeEffect(engine::Transform* car, float sec);
    // "explode" or "smoke" (exactly) returns that effect to the pool; any other text does nothing.
    void SetDespawnEffect(const std::string& explodeOne);

private:
    // The effect from the pool, left where the car is now; null (logged) without the pool or the entry.
    engine::GameObject* PlaceEffect(const std::string& entry, engine::Transform* car);
    void After(float sec, void (CarBoltLogic::*effect)(engine::Transform*), engine::Transform* car);
};

class CarEffectController : public engine::Component {
public:
    static void Describe(engine::FieldSet<CarEffectController>& f);

    engine::Ref<engine::GameObject> carExplosion;
    engine::Ref<engine::GameObject> carSmoke;

    void OnEnable() override;
    // Both effects switch on when the shot's bullet lands.
    void Play_CarExplosion();
};
