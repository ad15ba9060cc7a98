#pragma once
// Physics queries over the live colliders: the nearest hit of a ray, every hit of a ray, sphere overlaps
// and box casts, filtered by layer masks; and the step that moves rigid bodies.
//
// A ray that starts inside a collider does not hit that collider. Hits carry a texture coordinate:
//   boxes:   per face, in the box's local space, from its minimum corner (0) to its maximum (1):
//            faces +-X: u along z, v along y; faces +-Y: u along x, v along z; faces +-Z: u along x, v along y.
//            faceIndex 0..5 = +X, -X, +Y, -Y, +Z, -Z.
//   spheres and capsules: from the outward normal n in the collider's own axes,
//            u = 0.5 + atan2(n.x, n.z) / 2pi, v = 0.5 + asin(n.y) / pi; faceIndex -1.
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/Object.h"
#include "engine/physics/Collider.h"

namespace engine {

class GameObject;
class Transform;

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// One hit of a query. Holds the collider weakly: a stored hit reads a null collider once it is destroyed.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0;
    glm::vec2 textureCoord{0.0f};
    int faceIndex = -1;
    Ref<Collider> collider;

    Collider* GetCollider() const { return collider.Get(); }
    // The struck object and its transform; null when nothing was struck or it has been destroyed.
    GameObject* GetGameObject() const;
    Transform* GetTransform() const;
    Rigidbody* GetRigidbody() const;
};

class LayerMask {
public:
    static constexpr int32_t kAll = ~0;
    // Every layer but "Ignore Raycast".
    static constexpr int32_t kDefaultRaycast = ~(1 << 2);
    // The mask of the named layers; unknown names are skipped (logged).
    static int32_t GetMask(std::initializer_list<std::string> names);
    static bool Contains(int32_t mask, int layer) { return layer >= 0 && layer < 32 && (mask >> layer) & 1; }
};

enum class QueryTriggers { Collide, Ignore };

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest hit within maxDistance; false when nothing is met (or the direction is zero).
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int32_t layerMask = LayerMask::kDefaultRaycast,
                        QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int32_t layerMask = LayerMask::kDefaultRaycast, QueryTriggers triggers = QueryTriggers::Collide) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
    }
    // Every hit within maxDistance, one per collider, in no particular order.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = kInfinity,
                                              int32_t layerMask = LayerMask::kDefaultRaycast,
                                              QueryTriggers triggers = QueryTriggers::Collide);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int32_t layerMask = LayerMask::kDefaultRaycast,
                                              QueryTriggers triggers = QueryTriggers::Collide) {
        return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
    }
    // The same into a caller's list (cleared first), so a per-step query allocates nothing once it has grown.
    static int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, std::vector<RaycastHit>& out,
                          float maxDistance = kInfinity, int32_t layerMask = LayerMask::kDefaultRaycast,
                          QueryTriggers triggers = QueryTriggers::Collide);

    // Colliders touching or inside the sphere, in no particular order; every layer by default.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                int32_t layerMask = LayerMask::kAll,
                                                QueryTriggers triggers = QueryTriggers::Collide);
    // The same into `out` (cleared first), for callers that keep a buffer from query to query; the count.
    static int OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                             int32_t layerMask = LayerMask::kAll, QueryTriggers triggers = QueryTriggers::Collide);

    // The first collider met by a box of the given half extents and orientation swept along `direction`.
    // Each collider is taken as its bounds in the box's own axes: exact for boxes turned like the cast,
    // a little generous for others. Colliders the box overlaps at its start are not reported.
    static bool BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                        RaycastHit& hit, const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                        float maxDistance = kInfinity, int32_t layerMask = LayerMask::kDefaultRaycast,
                        QueryTriggers triggers = QueryTriggers::Collide);
    static std::vector<RaycastHit> BoxCastAll(const glm::vec3& center, const glm::vec3& halfExtents,
                                              const glm::vec3& direction,
                                              const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                                              float maxDistance = kInfinity,
                                              int32_t layerMask = LayerMask::kDefaultRaycast,
                                              QueryTriggers triggers = QueryTriggers::Collide);

    static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& g);

    // Live colliders (enabled, on active objects), for tools and tests.
    static const std::vector<Collider*>& LiveColliders();
    // Grows whenever a collider joins or leaves that list.
    static uint64_t LiveCollidersSerial();
    // One ray against one collider (no layer or trigger filter).
    static bool RaycastCollider(const Collider& collider, const glm::vec3& origin, const glm::vec3& direction,
                                float maxDistance, RaycastHit& hit);
};

}  // namespace engine
