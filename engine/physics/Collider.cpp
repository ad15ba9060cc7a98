/*
 * Computes colliders' world shapes, moves rigid bodies and tells objects when colliders begin to
 * touch. Enabling a component enters it in a static registry, which the queries and the fixed step
 * read. Each step integrates the live bodies first, then gathers the current overlaps and compares
 * them with the set kept from the step before, so that only new pairs are announced. World shapes
 * are filled on demand and cached per collider against its pose and shape stamps. A reset hook
 * empties the registries and touch sets and puts gravity back.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/object/ComponentRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/time/FrameHooks.h"
#include "engine/time/Time.h"

namespace engine {

// Flat lists of what is live; a member leaves by swapping the last one into its place.
struct ColliderRegistry {
    static std::vector<Collider*>& List() {
        static std::vector<Collider*> list;
        return list;
    }
    inline static uint64_t serial = 0;  // grows with every change of the list
    static void Add(Collider* c) {
        // An index of 0 or more means already listed, so a second Add neither duplicates the entry
        // nor bumps the serial.
        if (c->registryIndex_ >= 0) return;
        ++serial;
        c->registryIndex_ = static_cast<int>(List().size());
        List().push_back(c);
    }
    static void Remove(Collider* c) {
        auto& l = List();
        const int i = c->registryIndex_;
        // Removing twice is harmless: the index is -1 after the first time, and the last test
        // makes sure the slot really holds this collider.
        if (i < 0 || i >= static_cast<int>(l.size()) || l[i] != c) return;
        ++serial;
        // With [A, B, C], removing A gives [C, B] and C gets index 0. List order therefore
        // changes, and an index is only good until the next removal.
        l[i] = l.back();
        l[i]->registryIndex_ = i;
        l.pop_back();
        // Must come last: when c is itself the last entry, the line that renumbers the moved
        // collider has just written i into c.
        c->registryIndex_ = -1;
    }
    static void Clear() {
        ++serial;
        // Resetting the indices lets a later OnDisable or destructor return early, and lets a
        // later OnEnable list the collider again.
        for (Collider* c : List()) c->registryIndex_ = -1;
        List().clear();
    }
};

struct BodyRegistry {
    static std::vector<Rigidbody*>& List() {
        static std::vector<Rigidbody*> list;
        return list;
    }
    static void Add(Rigidbody* b) {
        if (b->registryIndex_ >= 0) return;
        b->registryIndex_ = static_cast<int>(List().size());
        List().push_back(b);
    }
    static void Remove(Rigidbody* b) {
        auto& l = List();
        const int i = b->registryIndex_;
        if (i < 0 || i >= static_cast<int>(l.size()) || l[i] != b) return;
        l[i] = l.back();
        l[i]->registryIndex_ = i;
        l.pop_back();
        b->registryIndex_ = -1;
    }
    static void Clear() {
        for (Rigidbody* b : List()) b->registryIndex_ = -1;
        List().clear();
    }
    // A body has an index exactly while it is in the list, so no search is needed.
    static bool Live(const Rigidbody* b) { return b->registryIndex_ >= 0; }
};

namespace {
glm::vec3& GravityValue() {
    static glm::vec3 g(0.0f, -9.81f, 0.0f);
    return g;
}

// Touches that began in an earlier step, by (body object, other collider) instance ids.
std::set<std::pair<int64_t, int64_t>>& Touching() {
    static std::set<std::pair<int64_t, int64_t>> touching;
    return touching;
}

void Notify(GameObject* go, Collider* other, bool trigger) {
    // A notice may destroy components; walk what the object had when it came.
    std::vector<Ref<Component>> list;
    // Refs read null once their component is destroyed, and the test below also drops one that an
    // earlier callback disabled. Components added by a callback miss this notice.
    for (const auto& c : go->Components()) list.emplace_back(c.get());
    for (auto& c : list)
        if (Component* live = c.Get(); live && live->IsActiveAndEnabled()) {
            if (trigger) live->OnTriggerEnter(other);
            else live->OnCollisionEnter(other);
        }
}

// The colliders each moving body's own colliders now touch (by their bounding spheres against the
// other shapes); a touch not there in the last step is a beginning, told to both objects.
void FindTouches(const std::vector<Rigidbody*>& bodies) {
    // Built from nothing each step: a pair that has parted is simply not inserted, so touching
    // again later counts as a new beginning.
    std::set<std::pair<int64_t, int64_t>> now;
    struct Begun {
        Ref<Collider> own, other;
    };
    std::vector<Begun> begun;
    for (Rigidbody* b : bodies) {
        if (!BodyRegistry::Live(b)) continue;
        GameObject* go = b->GetGameObject();
        for (Collider* own : go->GetComponentsInChildren<Collider>()) {
            // The search covers all children, and a child may be carried by another body; its
            // colliders are not this body's to report.
            if (own->AttachedRigidbody() != b) continue;
            const WorldShape& shape = own->CachedWorldShape();
            if (!shape.valid) continue;
            for (Collider* other : Physics::OverlapSphere(shape.boundsCenter, shape.boundsRadius)) {
                // The overlap query also finds this body's own colliders, which must not touch
                // each other.
                if (other->AttachedRigidbody() == b) continue;
                // Keyed by the body's object, not by the own collider: when a touch passes from
                // one child collider to another between steps, it goes on as the same touch. Ids
                // stay usable as keys even after a collider is gone.
                const auto key = std::make_pair(go->InstanceId(), other->InstanceId());
                now.insert(key);
                if (!Touching().count(key)) begun.push_back({own, other});
            }
        }
    }
    // Notices go out only after the scan is done and the new set is in place, so callbacks cannot
    // disturb the loops above.
    Touching().swap(now);
    for (const Begun& t : begun) {
        Collider* own = t.own.Get();
        Collider* other = t.other.Get();
        // An earlier notice in this loop may have destroyed either collider.
        if (!own || !other) continue;
        const bool trigger = own->isTrigger || other->isTrigger;
        // The notice goes to the object that holds the collider, which for a child collider is not
        // the body's object.
        Notify(own->GetGameObject(), other, trigger);
        if (other->GetGameObject() != own->GetGameObject()) Notify(other->GetGameObject(), own, trigger);
    }
}

// Touches of a trigger without a body that began in an earlier step, by (trigger, other collider) ids.
std::set<std::pair<int64_t, int64_t>>& TriggerTouching() {
    static std::set<std::pair<int64_t, int64_t>> touching;
    return touching;
}

// Tests a world point against the exact shape, with the surface counted as inside. The shape must
// be valid, since an invalid one holds only default values.
bool InsideShape(const WorldShape& shape, const glm::vec3& p) {
    switch (shape.shape) {
        case ColliderShape::Box: {
            // In local space the box is axis-aligned whatever the object's rotation and scale, so
            // comparing with two corners is enough.
            const glm::vec3 local = AffinePoint(shape.toLocal, p);
            return glm::all(glm::greaterThanEqual(local, shape.boxMin)) && glm::all(glm::lessThanEqual(local, shape.boxMax));
        }
        case ColliderShape::Sphere: return glm::length(p - shape.center) <= shape.radius;
        case ColliderShape::Capsule: {
            const glm::vec3 ab = shape.b - shape.a;
            const float len2 = glm::dot(ab, ab);
            // Finds the nearest point of the segment. With a = (0,0,0), b = (0,2,0) and p =
            // (0,2.4,0), 4.8 / 4 = 1.2 clamps to 1, so the distance is measured from b and is 0.4.
            // A segment of no length uses t = 0, which avoids 0 / 0 and tests a sphere.
            const float t = len2 > 0 ? std::clamp(glm::dot(p - shape.a, ab) / len2, 0.0f, 1.0f) : 0.0f;
            return glm::length(p - (shape.a + ab * t)) <= shape.radius;
        }
    }
    return false;
}

// A trigger that no body carries (a zone laid in the scene) notices colliders without bodies too: one
// enters when its centre comes inside the zone. Colliders on bodies are the body scan's to report.
void FindTriggerEntries() {
    std::set<std::pair<int64_t, int64_t>> now;
    struct Begun {
        Ref<Collider> trigger, other;
    };
    std::vector<Begun> begun;
    const std::vector<Collider*> live = ColliderRegistry::List();
    for (Collider* zone : live) {
        // Zones with a body above them are left to FindTouches.
        if (!zone->isTrigger || zone->AttachedRigidbody()) continue;
        const WorldShape& shape = zone->CachedWorldShape();
        if (!shape.valid) continue;
        for (Collider* other : Physics::OverlapSphere(shape.boundsCenter, shape.boundsRadius)) {
            if (other == zone || other->isTrigger || other->GetGameObject() == zone->GetGameObject()) continue;
            // Only a live body counts here: a collider whose body is not in the registry is
            // treated as having none, because the body scan passes such bodies by.
            if (Rigidbody* body = other->AttachedRigidbody(); body && BodyRegistry::Live(body)) continue;
            // The query only needs the shapes to overlap; entry needs the centre inside. For a box
            // zone reaching to x = 1, a sphere of radius 0.5 centred at x = 1.2 overlaps but has
            // not entered.
            if (!InsideShape(shape, other->CachedWorldShape().boundsCenter)) continue;
            const auto key = std::make_pair(zone->InstanceId(), other->InstanceId());
            now.insert(key);
            if (!TriggerTouching().count(key)) begun.push_back({zone, other});
        }
    }
    TriggerTouching().swap(now);
    for (const Begun& t : begun) {
        Collider* zone = t.trigger.Get();
        Collider* other = t.other.Get();
        if (!zone || !other) continue;
        Notify(zone->GetGameObject(), other, true);
        Notify(other->GetGameObject(), zone, true);
    }
}

void StepBodies() {
    const float dt = Time::FixedDeltaTime();
    // A body's step may not add or remove bodies, but copy anyway so a callback in the future cannot
    // invalidate the walk.
    std::vector<Rigidbody*> bodies = BodyRegistry::List();
    // All bodies move before any touch is looked for, so touches are judged on the positions this
    // step ends with.
    for (Rigidbody* b : bodies)
        if (BodyRegistry::Live(b)) b->Integrate(dt, GravityValue());
    FindTouches(bodies);
    FindTriggerEntries();
}

// These constants exist for their initialisers, which register the hooks when the program's
// statics are set up.
[[maybe_unused]] const int kStepHook = FrameHooks::Add(FramePhase::FixedStep, StepBodies);
[[maybe_unused]] const int kResetHook = FrameHooks::AddReset([] {
    ColliderRegistry::Clear();
    BodyRegistry::Clear();
    Touching().clear();
    TriggerTouching().clear();
    // Has to match the starting value in GravityValue(), or gravity after a reset would differ
    // from that of a fresh start.
    GravityValue() = glm::vec3(0.0f, -9.81f, 0.0f);
});

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void Rigidbody::OnEnable() { BodyRegistry::Add(this); }
void Rigidbody::OnDisable() { BodyRegistry::Remove(this); }
// Leaves the list even if OnDisable did not run; after OnDisable this does nothing.
Rigidbody::~Rigidbody() { BodyRegistry::Remove(this); }

Collider::~Collider() { ColliderRegistry::Remove(this); }
void Collider::OnEnable() { ColliderRegistry::Add(this); }
void Collider::OnDisable() { ColliderRegistry::Remove(this); }

// This is the registry's own list, not a copy: enabling or disabling a collider changes it under
// the caller. LiveCollidersSerial() tells whether it has changed.
const std::vector<Collider*>& Physics::LiveColliders() { return ColliderRegistry::List(); }
uint64_t Physics::LiveCollidersSerial() { return ColliderRegistry::serial; }
glm::vec3 Physics::Gravity() { return GravityValue(); }
void Physics::SetGravity(const glm::vec3& g) { GravityValue() = g; }

Rigidbody* Collider::AttachedRigidbody() const { return GetComponentInParent<Rigidbody>(true); }

WorldShape Collider::ComputeWorldShape() const {
    WorldShape w;
    FillWorldShape(w, GetTransform().WorldMatrix());
    return w;
}

// In scalars, written straight into the shape: this runs for every moving collider every step, and
// glm's small vectors went through the stack. The sums keep glm's order, so the numbers are the same.
void Collider::FillWorldShape(WorldShape& w, const glm::mat4& m) const {
    const glm::vec3 s = AxisScales(m);
    // The capsule divides by an axis scale and the box inverts the matrix, so scales near zero are
    // refused. The translation is checked on its own because AxisScales does not read the fourth
    // column.
    const bool usable = std::isfinite(s[0]) && std::isfinite(s[1]) && std::isfinite(s[2]) && s[0] >= 1e-9f &&
                        s[1] >= 1e-9f && s[2] >= 1e-9f && std::isfinite(m[3][0]) && std::isfinite(m[3][1]) &&
                        std::isfinite(m[3][2]);
    if (!usable) {
        // Clears whatever an earlier fill left in the cached shape; valid is false in a default
        // shape, and only the kind is kept.
        w = WorldShape{};
        w.shape = kind_;
        return;
    }
    const ColliderShape shape = kind_;
    w.shape = shape;
    // A sphere stays a sphere under uneven scale by taking the largest one: radius 0.5 at scale
    // (1, 3, 1) becomes 1.5.
    const float maxScale = std::max(s[0], std::max(s[1], s[2]));
    w.toWorld = m;
    float c[3];
    // The local centre carried into world space; each kind of shape uses it as the middle of its
    // bounding sphere.
    for (int i = 0; i < 3; ++i) c[i] = (m[0][i] * center_.x + m[1][i] * center_.y) + (m[2][i] * center_.z + m[3][i]);
    w.boundsCenter = glm::vec3(c[0], c[1], c[2]);
    switch (shape) {
        case ColliderShape::Box: {
            // The absolute value keeps boxMin at or below boxMax when a size is negative, which
            // the inside test relies on.
            const glm::vec3 half = glm::abs(static_cast<const BoxCollider*>(this)->Size()) * 0.5f;
            w.boxMin = center_ - half;
            w.boxMax = center_ + half;
            // A bound rather than the exact extent: size (2, 2, 2) at scale (1, 2, 1) gives 1.73 *
            // 2 = 3.46, while the farthest corner is 2.45 away.
            w.boundsRadius = glm::length(half) * maxScale;
            w.toLocal = glm::affineInverse(m);
            break;
        }
        case ColliderShape::Sphere: {
            w.center = glm::vec3(c[0], c[1], c[2]);
            w.radius = std::abs(static_cast<const SphereCollider*>(this)->Radius()) * maxScale;
            w.boundsRadius = w.radius;
            break;
        }
        case ColliderShape::Capsule: {
            const auto* cap = static_cast<const CapsuleCollider*>(this);
            const int axis = std::clamp(cap->Direction(), 0, 2);
            // The radius follows the larger scale of the two axes across the capsule; for axis 1
            // these are 2 and 0.
            const float other = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float radius = std::abs(cap->Radius()) * other;
            const float halfHeight = std::abs(cap->Height()) * 0.5f * s[axis];
            // The segment is what remains once the caps are taken off. Radius 0.5 and height 2
            // leave 0.5 on each side of the centre. Scaled by 3 across but not along, the radius
            // is 1.5 against a half height of 1, so the segment shrinks to a point and the capsule
            // to a sphere.
            const float segHalf = std::max(0.0f, halfHeight - radius);
            float a[3], b[3];
            for (int i = 0; i < 3; ++i) {
                // Dividing the column by its length gives a unit direction; segHalf is already in
                // world units.
                const float dir = m[axis][i] / s[axis];
                a[i] = c[i] - dir * segHalf;
                b[i] = c[i] + dir * segHalf;
            }
            w.radius = radius;
            w.center = glm::vec3(c[0], c[1], c[2]);
            w.a = glm::vec3(a[0], a[1], a[2]);
            w.b = glm::vec3(b[0], b[1], b[2]);
            w.boundsRadius = segHalf + radius;
            break;
        }
    }
    // Catches sizes that are not finite or that overflow when scaled. It is also what makes a
    // shape valid again after an unusable pose.
    w.valid = std::isfinite(w.boundsRadius);
}

// Queries run many times a frame over colliders that mostly stand still; the pose stamp tells in a short
// walk up the chain whether anything on it moved. A moving one is filled in place, not copied.
const WorldShape& Collider::CachedWorldShape() const {
    // Shape stamps start at 1 and cacheShape_ at 0, so the first call always fills the cache.
    const bool sameFields = cacheShape_ == shapeStamp_;
    // Nothing anywhere moved since the last check: no walk up the chain.
    if (sameFields && cacheSerial_ == Transform::ChangeSerial()) return cache_;
    const Transform& t = GetTransform();
    const uint64_t stamp = t.PoseStamp();
    // Stored even if this collider turns out not to have moved, so the next call can return
    // without the walk.
    cacheSerial_ = Transform::ChangeSerial();
    if (sameFields && stamp == cacheStamp_) return cache_;
    FillWorldShape(cache_, t.WorldMatrix());
    cacheStamp_ = stamp;
    cacheShape_ = shapeStamp_;
    // The reference points at the cache, which a later call may refill; copy the shape to keep a
    // pose.
    return cache_;
}

// Binds the members, not the setters, so a write through these fields leaves the shape stamp as it
// was.
void Collider::Describe(FieldSet<Collider>& f) { f.Field("center", &Collider::center_).Field("isTrigger", &Collider::isTrigger); }
void BoxCollider::Describe(FieldSet<BoxCollider>& f) { f.Base<Collider>().Field("size", &BoxCollider::size_); }
void SphereCollider::Describe(FieldSet<SphereCollider>& f) {
    f.Base<Collider>().Field("radius", &SphereCollider::radius_);
}
void CapsuleCollider::Describe(FieldSet<CapsuleCollider>& f) {
    f.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Field("direction", &CapsuleCollider::direction_);
}

// ---- Rigidbody ------------------------------------------------------------------------------------

void Rigidbody::Describe(FieldSet<Rigidbody>& f) {
    f.Field("mass", &Rigidbody::mass)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("velocity", &Rigidbody::velocity)
        .Field("angularVelocity", &Rigidbody::angularVelocity)
        .Field("maxDepenetrationVelocity", &Rigidbody::maxDepenetrationVelocity);
}

void Joint::Describe(FieldSet<Joint>& f) {
    f.Field("connectedBody", &Joint::connectedBody)
        .Field("enablePreprocessing", &Joint::enablePreprocessing)
        .Field("enableCollision", &Joint::enableCollision);
}

// Turns a push into a change of velocity. For v = 10, mass 2 and a step of 0.02 s: Force gives
// 0.1, Acceleration 0.2, Impulse 5 and VelocityChange 10.
glm::vec3 Rigidbody::VelocityDelta(const glm::vec3& v, ForceMode mode) const {
    // A zero, negative or NaN mass falls back to the small floor, so the division stays defined.
    const float m = mass > 1e-6f ? mass : 1e-6f;
    const float dt = Time::FixedDeltaTime();
    switch (mode) {
        case ForceMode::Force: return v / m * dt;
        case ForceMode::Acceleration: return v * dt;
        case ForceMode::Impulse: return v / m;
        case ForceMode::VelocityChange: return v;
    }
    return glm::vec3(0.0f);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    // A NaN or infinity added to the velocity would stay there and spoil each later position.
    if (isKinematic || !Finite(force)) return;
    // The velocity changes at once, and pushes add up; the position follows at the next Integrate.
    velocity += VelocityDelta(force, mode);
}
void Rigidbody::AddRelativeForce(const glm::vec3& force, ForceMode mode) {
    // Turns the object's local direction into a world one, using its rotation at the time of the
    // call.
    AddForce(GetTransform().Rotation() * force, mode);
}
// Bodies are treated as unit spheres of their mass for turning; nothing in the game needs more.
void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (isKinematic || !Finite(torque)) return;
    angularVelocity += VelocityDelta(torque, mode);
}
void Rigidbody::AddRelativeTorque(const glm::vec3& torque, ForceMode mode) {
    AddTorque(GetTransform().Rotation() * torque, mode);
}

void Rigidbody::Integrate(float dt, const glm::vec3& gravity) {
    // Written as a negation so that a NaN dt is refused too. A kinematic body keeps its velocity
    // but is not moved by it.
    if (isKinematic || !(dt > 0)) return;
    // Velocity is updated before position. From rest under default gravity with dt 0.02, velocity
    // y becomes -0.1962 and the body drops 0.0039 in the same step.
    if (useGravity) velocity += gravity * dt;
    Transform& t = GetTransform();
    // A body at rest does not write to its transform.
    if (glm::dot(velocity, velocity) > 0) t.SetPosition(t.Position() + velocity * dt);
    const float w = glm::length(angularVelocity);
    // The length of angularVelocity is the speed and its direction the axis: length 2 over 0.02 s
    // turns 0.04 radians. The turn multiplies from the left because the axis is in world space,
    // and the threshold keeps the division away from zero.
    if (w > 1e-9f) t.SetRotation(glm::angleAxis(w * dt, angularVelocity / w) * t.Rotation());
}

}  // namespace engine

// Collider itself is abstract, so its concrete kinds are registered instead.
ENGINE_REGISTER_COMPONENT(engine::BoxCollider)
ENGINE_REGISTER_COMPONENT(engine::SphereCollider)
ENGINE_REGISTER_COMPONENT(engine::CapsuleCollider)
ENGINE_REGISTER_COMPONENT(engine::Rigidbody)
ENGINE_REGISTER_COMPONENT(engine::Joint)
