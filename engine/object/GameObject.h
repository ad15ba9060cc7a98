#pragma once
// An object in a scene: name, tag, layer, active flag, a Transform and its components.
#include <memory>
#include <typeinfo>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"

namespace engine {

class GameObject : public Object {
public:
    ~GameObject() override;

    // A new active object in the active scene, or under `parent` (in the parent's scene).
    static GameObject* Create(const std::string& name, GameObject* parent = nullptr);
    // Goes, with its children, at the end of this frame: OnDisable, OnDestroy, then every Ref reads null.
    static void Destroy(GameObject* object);
    // After `seconds` of scaled time, then at the end of that frame.
    static void Destroy(GameObject* object, double seconds);
    // The component is no longer called from now on; OnDisable and OnDestroy come at the end of the frame.
    static void Destroy(Component* component);

    // The first active object by name, or by path "A/B/C" (A an active object anywhere, then children;
    // "/A/B" requires A to be a root), in every loaded scene.
    static GameObject* Find(const std::string& nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    // Components of type T on objects of every loaded scene, in hierarchy order.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    // Grows with every layer change of any object, for caches of Layer().
    static uint64_t LayerSerial() { return layerSerial_; }
    // Layers are 0..31; others are refused (logged).
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Destroy was called on it or an ancestor.
    bool IsDestroying() const { return destroying_; }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Scene GetScene() const;
    // Keeps this object's root, with everything below it, across single scene loads.
    void DontDestroyOnLoad();

    // The new component wakes at once when the object is active (Start comes before its first Update).
    template <class T>
    T* AddComponent();
    // By registered type name; nullptr (logged) for an unknown name.
    Component* AddComponent(const std::string& typeName);

    template <class T>
    T* GetComponent() const;
    Component* GetComponent(const std::string& typeName) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Self first, then descendants depth first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Self first, then the ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Pre-order walk of this object and its descendants; `fn` returns false to skip a subtree.
    template <class F>
    void Walk(F&& fn) const;

private:
    friend struct WorldAccess;
    explicit GameObject(std::string name);
    Component* Attach(std::unique_ptr<Component> component, uint8_t callbacks, const ComponentTypeInfo* type);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    inline static uint64_t layerSerial_ = 1;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    int sceneHandle_ = 0;
    size_t worldIndex_ = 0;
    Transform transform_{this};
    std::vector<std::unique_ptr<Component>> components_;
};

namespace detail {
const ComponentTypeInfo* TypeInfoOf(const std::type_info& type);
std::vector<GameObject*> LoadedRoots();
}  // namespace detail

template <class F>
void GameObject::Walk(F&& fn) const {
    GameObject* self = const_cast<GameObject*>(this);
    if (!fn(self)) return;
    for (Transform* child : transform_.Children()) child->GetGameObject()->Walk(fn);
}

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T> needs a Component");
    return static_cast<T*>(Attach(std::make_unique<T>(), detail::CallbackMask<T>(), detail::TypeInfoOf(typeid(T))));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = detail::ComponentAs<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    Walk([&](GameObject* go) {
        if (found || (!includeInactive && !go->ActiveInHierarchy())) return false;
        found = go->GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    Walk([&](GameObject* go) {
        if (!includeInactive && !go->ActiveInHierarchy()) return false;
        for (const auto& c : go->Components())
            if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &transform_; t; t = t->Parent()) {
        GameObject* go = t->GetGameObject();
        if (!includeInactive && !go->ActiveInHierarchy()) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    for (GameObject* root : detail::LoadedRoots())
        if (T* c = root->GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* root : detail::LoadedRoots()) {
        auto part = root->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// Component shortcuts.
template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return owner_ ? owner_->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_ ? owner_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner_ ? owner_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return owner_ ? owner_->GetComponentInParent<T>(includeInactive) : nullptr;
}

}  // namespace engine
