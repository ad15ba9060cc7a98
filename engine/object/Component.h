#pragma once
// Behaviour attached to a GameObject, called by the engine through its lifecycle:
// Awake (once, when its object is first active) and OnEnable; Start before its first Update (every
// component of an object, and of objects made together, has woken before any starts); Update,
// LateUpdate, FixedUpdate while enabled and active; OnDisable; OnDestroy at the end of the frame of
// GameObject::Destroy. Its Disposables() are disposed on disable and destroy; its routines stop when its
// object goes inactive or it is destroyed.
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/object/Object.h"
#include "engine/time/Disposable.h"
#include "engine/time/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct ComponentTypeInfo;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // A body on this object (or the other's) began to touch the other collider; a trigger was entered.
    // The physics step calls both once per touch, on every component of both objects. A trigger that no
    // body carries also notices a collider without one, when that collider's centre comes inside it.
    virtual void OnCollisionEnter(Collider* /*other*/) {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    GameObject* GetGameObject() const { return owner_; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, awake and its object active in the hierarchy.
    bool IsActiveAndEnabled() const { return live_; }
    bool IsStarted() const { return started_; }
    // Destroy was called (it goes at the end of the frame).
    bool IsDestroying() const { return destroying_; }
    // Registered type name, "" for a type that was never registered.
    const std::string& TypeName() const;
    // A small number for this component's class, the same for every component of the class; given
    // when the first of them is attached (0 before a component is attached).
    uint32_t ClassIndex() const { return classIndex_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Disposed when this component is disabled or destroyed.
    CompositeDisposable& Disposables() { return disposables_; }

    // Refused (logged, empty handle) while the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

private:
    friend class GameObject;
    friend struct WorldAccess;
    GameObject* owner_ = nullptr;
    const ComponentTypeInfo* type_ = nullptr;
    uint32_t classIndex_ = 0;
    uint8_t callbacks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable called, OnDisable not since
    bool started_ = false;
    bool pendingStart_ = false;
    bool destroying_ = false;
    int listIndex_[3] = {-1, -1, -1};
    CompositeDisposable disposables_;
};

namespace detail {
// The class number for a class, given in order of first sight (from 1).
uint32_t ClassIndexOf(const std::type_info& type);

// `c` as a T, or null. Whether a class is a T is found once per class by a dynamic_cast and kept by
// class number, so look-ups by type in the frame cost an index and a compare. A T that cannot be
// reached from Component by a static cast (a side interface) is cast every time.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_base_of_v<Component, T> && requires { static_cast<T*>(c); }) {
        // By class number: 1 is a T, 0 is not, -1 not yet known.
        static std::vector<int8_t> known;
        const uint32_t i = c->ClassIndex();
        if (i < known.size() && known[i] >= 0) return known[i] ? static_cast<T*>(c) : nullptr;
        T* t = dynamic_cast<T*>(c);
        if (i >= known.size()) known.resize(i + 1, -1);
        known[i] = t ? 1 : 0;
        return t;
    } else {
        return dynamic_cast<T*>(c);
    }
}

enum : uint8_t { kHasUpdate = 1, kHasLateUpdate = 2, kHasFixedUpdate = 4 };
// Which per-frame callbacks T overrides, so only those components sit in the frame lists. An override
// that is private or protected cannot be looked at from here and counts as present.
template <class T>
constexpr uint8_t CallbackMask() {
    uint8_t m = 0;
    if constexpr (requires { &T::Update; }) {
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kHasUpdate;
    } else {
        m |= kHasUpdate;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kHasLateUpdate;
    } else {
        m |= kHasLateUpdate;
    }
    if constexpr (requires { &T::FixedUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kHasFixedUpdate;
    } else {
        m |= kHasFixedUpdate;
    }
    return m;
}
}  // namespace detail

}  // namespace engine

#include "engine/object/GameObject.h"
