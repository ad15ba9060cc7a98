#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and its place among siblings.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/Object.h"

namespace engine {

class GameObject;

// m * vec4(p, 1) for a matrix whose last row is (0, 0, 0, 1), summed in glm's order so the result is
// the same; inline, where glm's product is a call.
inline glm::vec3 AffinePoint(const glm::mat4& m, const glm::vec3& p) {
    return (glm::vec3(m[0]) * p.x + glm::vec3(m[1]) * p.y) + (glm::vec3(m[2]) * p.z + glm::vec3(m[3]));
}

class Transform : public Object {
public:
    explicit Transform(GameObject* owner) : owner_(owner) { Touch(); }

    GameObject* GetGameObject() const { return owner_; }

    // Hierarchy. A parent in another scene moves this object (and its children) into that scene;
    // a parent that is this object or one of its descendants is refused (logged).
    Transform* Parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root();
    int ChildCount() const { return static_cast<int>(children_.size()); }
    // nullptr when out of range.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    // A direct child by name, or a path "A/B/C" below this transform; inactive children are found too.
    Transform* Find(const std::string& nameOrPath) const;
    bool IsChildOf(const Transform* ancestor) const;
    // Place among the parent's children (or the scene's roots).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // "Root/Child/This".
    std::string Path() const;

    // Local pose.
    const glm::vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        Touch();
    }
    const glm::quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q);
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        Touch();
    }
    // Degrees, applied z, then x, then y; each in [0, 360).
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World pose. The parentless cases are inline: agents read and write their roots every frame.
    glm::vec3 Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }
    void SetPosition(const glm::vec3& p) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
        Touch();
    }
    glm::quat Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }
    void SetRotation(const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // World scale as far as a scale can be read from the parents (exact without rotated, skewed parents).
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    // Turns so that Forward points at `worldPoint`, keeping `worldUp` up as far as possible.
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void Translate(const glm::vec3& delta, bool inWorldSpace = false);
    // Degrees about local axes (world axes when inWorldSpace).
    void Rotate(const glm::vec3& eulerDegrees, bool inWorldSpace = false);

    glm::mat4 LocalToWorldMatrix() const { return WorldMatrix(); }
    // The same without a copy; valid until this transform or one above it changes.
    const glm::mat4& WorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

    // Grows with every change to any transform: while it reads the same, no pose anywhere has changed.
    static uint64_t ChangeSerial() { return changeSerial_; }
    // Grows whenever the local pose or the parent of this transform or of any ancestor changes, so a
    // cache of anything derived from the world pose is current while this reads the same.
    uint64_t PoseStamp() const {
        uint64_t s = stamp_;
        for (const Transform* t = parent_; t; t = t->parent_) s = s < t->stamp_ ? t->stamp_ : s;
        return s;
    }
    // Grows whenever the local pose or the parent of a transform below this one changes (not this one's
    // own): what hangs under a root keeps its shape relative to it while this reads the same.
    uint64_t BelowStamp() const { return belowStamp_; }
    // Grows with every change of any transform's parent.
    static uint64_t HierarchySerial() { return hierarchySerial_; }

    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& q);

private:
    friend class GameObject;
    friend struct WorldAccess;
    // Stamps come from one counter, so a change anywhere on the chain makes its largest stamp larger.
    void Touch() {
        stamp_ = ++changeSerial_;
        MarkAncestors();
    }
    void MarkAncestors() {
        for (Transform* t = parent_; t; t = t->parent_) t->belowStamp_ = changeSerial_;
    }
    // Before the parent is left, or once it is first set: the ancestors' shape below them and the
    // hierarchy have changed.
    void NoteParentChange() {
        MarkAncestors();
        ++hierarchySerial_;
    }
    inline static uint64_t changeSerial_ = 0;
    inline static uint64_t hierarchySerial_ = 0;
    // The world matrix, composed again where the chain changed; `chainStamp` receives PoseStamp().
    const glm::mat4& ComposeWorld(uint64_t& chainStamp) const;
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    uint64_t stamp_ = 0;
    uint64_t belowStamp_ = 0;
    mutable uint64_t worldStamp_ = 0;  // PoseStamp() when world_ was composed (0: never)
    mutable glm::mat4 world_{1.0f};
    mutable uint64_t worldSerial_ = 0;  // ChangeSerial() when world_ was last known current
};

}  // namespace engine
