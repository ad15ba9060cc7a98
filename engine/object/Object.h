#pragma once
// Base of everything in a scene that others may hold (objects, components, transforms), and Ref<T>,
// the weak reference that reads null once its target is destroyed.
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
struct RefBlock {
    Object* target = nullptr;
};
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the process, never reused.
    int64_t InstanceId() const { return id_; }
    const std::shared_ptr<detail::RefBlock>& RefBlockPtr() const { return block_; }

protected:
    // Every Ref to this object reads null from now on.
    void DetachRefs() { block_->target = nullptr; }

private:
    std::shared_ptr<detail::RefBlock> block_;
    int64_t id_;
};

// Weak reference to a GameObject, Component or Transform.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: implicit from a pointer is the point
        if (target) block_ = static_cast<const Object*>(target)->RefBlockPtr();
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return block_ && block_->target ? static_cast<T*>(block_->target) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { block_.reset(); }
    // True when the reference was set and its target has been destroyed since.
    bool WasDestroyed() const { return block_ && !block_->target; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::shared_ptr<detail::RefBlock> block_;
};

}  // namespace engine
