#pragma once
// Shapes that physics queries test: box, sphere and capsule colliders on their object's layer, and the
// rigid body that may carry them. A collider takes part while it is enabled and its object is active.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace engine {

template <class T>
class FieldSet;
class Rigidbody;

enum class ColliderShape { Box, Sphere, Capsule };

// A collider's shape in world space, as the queries use it.
struct WorldShape {
    ColliderShape shape = ColliderShape::Box;
    glm::mat4 toWorld{1.0f};     // the collider's transform (boxes: with its local box given below)
    glm::mat4 toLocal{1.0f};     // its inverse (boxes)
    glm::vec3 boxMin{0.0f}, boxMax{0.0f};  // boxes, in the transform's local space
    glm::vec3 center{0.0f};      // spheres and capsules, world
    glm::vec3 a{0.0f}, b{0.0f};  // capsule segment ends, world
    float radius = 0;            // spheres and capsules, world
    glm::vec3 boundsCenter{0.0f};
    float boundsRadius = 0;      // a sphere around the whole shape, for a cheap first test
    bool valid = false;          // false for a zero or non-finite scale
};

// The lengths of a matrix's first three columns: the scale along each axis of its frame.
inline glm::vec3 AxisScales(const glm::mat4& m) {
    glm::vec3 s;
    for (int i = 0; i < 3; ++i) s[i] = std::sqrt(m[i][0] * m[i][0] + m[i][1] * m[i][1] + m[i][2] * m[i][2]);
    return s;
}

class Collider : public Component {
public:
    ~Collider() override;
    static void Describe(FieldSet<Collider>& f);

    // Centre of the shape in the object's local space.
    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& center) {
        center_ = center;
        ShapeChanged();
    }
    // A trigger is met by queries (unless they ignore triggers) but never blocks bodies.
    bool isTrigger = false;

    virtual ColliderShape Shape() const = 0;
    WorldShape ComputeWorldShape() const;
    // The same, computed again only when a pose along its parent chain or a shape field has changed.
    const WorldShape& CachedWorldShape() const;
    // Changes whenever a shape field (the centre, a size, radius, height or direction) is set, and is
    // given anew to every collider made: caches of a shape compare it rather than the fields.
    uint64_t ShapeStamp() const { return shapeStamp_; }
    // Grows with every shape stamp given out: while it stands still no collider's shape has changed.
    static uint64_t ShapeSerial() { return shapeSerial_; }
    // The object's layer, read again only after some object's layer changed: queries filter every
    // collider by it, and the object is one more place in memory to fetch.
    int QueryLayer() const {
        if (layerSerial_ != GameObject::LayerSerial()) {
            layer_ = GetGameObject()->Layer();
            layerSerial_ = GameObject::LayerSerial();
        }
        return layer_;
    }
    // The rigid body on this object or an ancestor, or null.
    Rigidbody* AttachedRigidbody() const;
    // Position in the registry of live colliders (-1 while not live).
    int RegistryIndex() const { return registryIndex_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Collider(ColliderShape kind) : kind_(kind) {}
    // Every setter of a shape field calls it. Documents write the fields before the collider wakes,
    // when no cache holds its shape yet.
    void ShapeChanged() { shapeStamp_ = ++shapeSerial_; }

private:
    friend struct ColliderRegistry;
    friend struct RayBroadPhase;
    void FillWorldShape(WorldShape& w, const glm::mat4& toWorld) const;
    ColliderShape kind_;
    int registryIndex_ = -1;
    mutable uint64_t cacheStamp_ = 0;  // the transform's PoseStamp() when cache_ was made (0: never)
    mutable uint64_t cacheSerial_ = 0;  // Transform::ChangeSerial() when cache_ was last known current
    mutable uint64_t layerSerial_ = 0;
    mutable int layer_ = 0;
    inline static uint64_t shapeSerial_ = 0;
    uint64_t shapeStamp_ = ++shapeSerial_;
    mutable uint64_t cacheShape_ = 0;  // shapeStamp_ when cache_ was made
    glm::vec3 center_{0.0f};
    mutable WorldShape cache_;
};

class BoxCollider : public Collider {
public:
    static void Describe(FieldSet<BoxCollider>& f);
    BoxCollider() : Collider(ColliderShape::Box) {}
    const glm::vec3& Size() const { return size_; }
    void SetSize(const glm::vec3& size) {
        size_ = size;
        ShapeChanged();
    }
    ColliderShape Shape() const override { return ColliderShape::Box; }

private:
    glm::vec3 size_{1.0f};
};

class SphereCollider : public Collider {
public:
    static void Describe(FieldSet<SphereCollider>& f);
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    float Radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        ShapeChanged();
    }
    ColliderShape Shape() const override { return ColliderShape::Sphere; }

private:
    float radius_ = 0.5f;
};

// A capsule along a local axis: direction 0 = x, 1 = y (default), 2 = z; height includes both caps.
class CapsuleCollider : public Collider {
public:
    static void Describe(FieldSet<CapsuleCollider>& f);
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    float Radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        ShapeChanged();
    }
    // Both caps included.
    float Height() const { return height_; }
    void SetHeight(float height) {
        height_ = height;
        ShapeChanged();
    }
    int Direction() const { return direction_; }
    void SetDirection(int direction) {
        direction_ = direction;
        ShapeChanged();
    }
    ColliderShape Shape() const override { return ColliderShape::Capsule; }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// A body the physics step moves: gravity and velocity while not kinematic. It does not collide; the
// game only needs bodies that fall, are pushed, or are held still as kinematic.
class Rigidbody : public Component {
public:
    ~Rigidbody() override;
    static void Describe(FieldSet<Rigidbody>& f);

    float mass = 1.0f;
    bool useGravity = true;
    bool isKinematic = false;
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};  // radians per second, world axes
    // Kept for the content; bodies here never overlap each other, so nothing pushes them apart.
    float maxDepenetrationVelocity = 10.0f;

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

    // One physics step of `dt` seconds.
    void Integrate(float dt, const glm::vec3& gravity);

private:
    friend struct BodyRegistry;
    glm::vec3 VelocityDelta(const glm::vec3& v, ForceMode mode) const;
    int registryIndex_ = -1;
};

// A joint between the body on its object and `connectedBody`. Bodies here do not collide and ragdolls
// are not simulated, so a joint only keeps the switches the content and the game set.
class Joint : public Component {
public:
    static void Describe(FieldSet<Joint>& f);

    Ref<Rigidbody> connectedBody;
    bool enablePreprocessing = true;
    bool enableCollision = false;
};

}  // namespace engine
