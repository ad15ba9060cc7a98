#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Layers.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kEps = 1e-7f;

bool Passes(const Collider* c, int32_t mask, QueryTriggers triggers) {
    if (triggers == QueryTriggers::Ignore && c->isTrigger) return false;
    return LayerMask::Contains(mask, c->QueryLayer());
}

glm::vec2 SphericalUv(const glm::vec3& worldNormal, const glm::quat& rotation) {
    const glm::vec3 n = glm::inverse(rotation) * worldNormal;
    const float u = 0.5f + std::atan2(n.x, n.z) / (2.0f * kPi);
    const float v = 0.5f + std::asin(std::clamp(n.y, -1.0f, 1.0f)) / kPi;
    return {u, v};
}

// Entry distance of a ray into a sphere; false when missed, behind, or the origin is inside.
bool RaySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r, float& t) {
    const glm::vec3 oc = o - c;
    const float b = glm::dot(oc, d);
    const float cc = glm::dot(oc, oc) - r * r;
    if (cc <= 0) return false;  // inside or on it
    const float disc = b * b - cc;
    if (disc < 0 || b > 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0;
}

// Slab test of a ray against an axis-aligned box; axis and sign of the entering face.
bool RayAabb(const glm::vec3& o, const glm::vec3& d, const glm::vec3& mn, const glm::vec3& mx, float& tEnter,
             int& axis, float& sign) {
    float t0 = -Physics::kInfinity, t1 = Physics::kInfinity;
    axis = -1;
    sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < mn[i] || o[i] > mx[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float a = (mn[i] - o[i]) * inv, b = (mx[i] - o[i]) * inv;
        float s = -1.0f;  // entering through the minimum face
        if (a > b) {
            std::swap(a, b);
            s = 1.0f;
        }
        if (a > t0) {
            t0 = a;
            axis = i;
            sign = s;
        }
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    if (axis < 0 || t0 < 0) return false;  // origin inside (or box behind)
    tEnter = t0;
    return true;
}

bool RayBoxShape(const WorldShape& w, const glm::vec3& o, const glm::vec3& d, RaycastHit& hit) {
    const glm::mat4& inv = w.toLocal;
    const glm::vec3 lo = AffinePoint(inv, o);
    const glm::vec3 ld = glm::mat3(inv) * d;  // not normalised: local t equals world distance
    float t;
    int axis;
    float sign;
    if (!RayAabb(lo, ld, w.boxMin, w.boxMax, t, axis, sign)) return false;
    glm::vec3 ln(0.0f);
    ln[axis] = sign;
    hit.distance = t;
    hit.point = o + d * t;
    hit.normal = glm::normalize(glm::transpose(glm::mat3(inv)) * ln);
    const glm::vec3 lp = lo + ld * t;
    const glm::vec3 size = w.boxMax - w.boxMin;
    auto frac = [&](int i) { return size[i] > kEps ? std::clamp((lp[i] - w.boxMin[i]) / size[i], 0.0f, 1.0f) : 0.0f; };
    static const int uAxis[3] = {2, 0, 0}, vAxis[3] = {1, 2, 1};
    hit.textureCoord = {frac(uAxis[axis]), frac(vAxis[axis])};
    hit.faceIndex = axis * 2 + (sign > 0 ? 0 : 1);
    return true;
}

glm::vec3 ClosestOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 < kEps) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Ray against a capsule (segment a-b, radius r); false when the origin is inside.
bool RayCapsule(const glm::vec3& o, const glm::vec3& d, const glm::vec3& a, const glm::vec3& b, float r, float& t) {
    const glm::vec3 closest = ClosestOnSegment(o, a, b);
    if (glm::dot(o - closest, o - closest) <= r * r) return false;
    const glm::vec3 ba = b - a;
    const glm::vec3 oa = o - a;
    const float baba = glm::dot(ba, ba);
    if (baba < kEps) return RaySphere(o, d, a, r, t);
    const float bard = glm::dot(ba, d);
    const float baoa = glm::dot(ba, oa);
    const float rdoa = glm::dot(d, oa);
    const float oaoa = glm::dot(oa, oa);
    const float qa = baba - bard * bard;
    const float qb = baba * rdoa - baoa * bard;
    const float qc = baba * oaoa - baoa * baoa - r * r * baba;
    if (qa > kEps) {
        const float h = qb * qb - qa * qc;
        if (h >= 0) {
            const float tc = (-qb - std::sqrt(h)) / qa;
            const float y = baoa + tc * bard;
            if (y > 0 && y < baba && tc >= 0) {
                t = tc;
                return true;
            }
        }
    }
    // The caps.
    float best = Physics::kInfinity, ts;
    if (RaySphere(o, d, a, r, ts)) best = std::min(best, ts);
    if (RaySphere(o, d, b, r, ts)) best = std::min(best, ts);
    if (best == Physics::kInfinity) return false;
    t = best;
    return true;
}

// Cheap rejection on the bounding sphere, which most colliders meet, kept apart so it is inlined.
bool RayNearBounds(const WorldShape& w, const glm::vec3& o, const glm::vec3& d, float maxDistance) {
    const glm::vec3 oc = w.boundsCenter - o;
    const float along = glm::dot(oc, d);
    const float r2 = w.boundsRadius * w.boundsRadius;
    const float oc2 = glm::dot(oc, oc);
    if (oc2 > r2) {
        if (along < 0) return false;
        if (oc2 - along * along > r2) return false;
        if (along - w.boundsRadius > maxDistance) return false;
    }
    return true;
}

[[gnu::noinline]] bool RayExactShape(const Collider& c, const WorldShape& w, const glm::vec3& o, const glm::vec3& d,
                                     float maxDistance, RaycastHit& hit) {
    bool ok = false;
    switch (w.shape) {
        case ColliderShape::Box: ok = RayBoxShape(w, o, d, hit); break;
        case ColliderShape::Sphere: {
            float t;
            if (RaySphere(o, d, w.center, w.radius, t)) {
                hit.distance = t;
                hit.point = o + d * t;
                hit.normal = w.radius > kEps ? (hit.point - w.center) / w.radius : -d;
                ok = true;
            }
            break;
        }
        case ColliderShape::Capsule: {
            float t;
            if (RayCapsule(o, d, w.a, w.b, w.radius, t)) {
                hit.distance = t;
                hit.point = o + d * t;
                const glm::vec3 n = hit.point - ClosestOnSegment(hit.point, w.a, w.b);
                const float len = glm::length(n);
                hit.normal = len > kEps ? n / len : -d;
                ok = true;
            }
            break;
        }
    }
    if (!ok || hit.distance > maxDistance) return false;
    if (w.shape != ColliderShape::Box) {
        hit.textureCoord = SphericalUv(hit.normal, c.GetTransform().Rotation());
        hit.faceIndex = -1;
    }
    hit.collider = const_cast<Collider*>(&c);
    return true;
}

inline bool RayShape(const Collider& c, const WorldShape& w, const glm::vec3& o, const glm::vec3& d, float maxDistance,
                     RaycastHit& hit) {
    return RayNearBounds(w, o, d, maxDistance) && RayExactShape(c, w, o, d, maxDistance, hit);
}

bool NormalizeDirection(const glm::vec3& direction, glm::vec3& d) {
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !std::isfinite(len)) return false;
    d = direction / len;
    return true;
}

bool UsableDistance(float maxDistance) { return maxDistance >= 0 && !std::isnan(maxDistance); }

// Bounds of a collider in the frame of a cast box (rotation `toLocal`, origin `origin`).
void BoundsInFrame(const WorldShape& w, const glm::quat& toLocal, const glm::vec3& origin, glm::vec3& mn,
                   glm::vec3& mx) {
    auto local = [&](const glm::vec3& p) { return toLocal * (p - origin); };
    if (w.shape == ColliderShape::Box) {
        mn = glm::vec3(Physics::kInfinity);
        mx = glm::vec3(-Physics::kInfinity);
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner((i & 1) ? w.boxMax.x : w.boxMin.x, (i & 2) ? w.boxMax.y : w.boxMin.y,
                                   (i & 4) ? w.boxMax.z : w.boxMin.z);
            const glm::vec3 p = local(AffinePoint(w.toWorld, corner));
            mn = glm::min(mn, p);
            mx = glm::max(mx, p);
        }
    } else {
        const glm::vec3 a = local(w.shape == ColliderShape::Sphere ? w.center : w.a);
        const glm::vec3 b = local(w.shape == ColliderShape::Sphere ? w.center : w.b);
        mn = glm::min(a, b) - glm::vec3(w.radius);
        mx = glm::max(a, b) + glm::vec3(w.radius);
    }
}

template <class OnHit>
void BoxSweep(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& d, const glm::quat& orientation,
              float maxDistance, int32_t layerMask, QueryTriggers triggers, OnHit&& onHit) {
    const glm::quat rot = glm::normalize(orientation);
    const glm::quat toLocal = glm::inverse(rot);
    const glm::vec3 ld = toLocal * d;
    const glm::vec3 half = glm::abs(halfExtents);
    for (Collider* c : Physics::LiveColliders()) {
        if (!Passes(c, layerMask, triggers)) continue;
        const WorldShape& w = c->CachedWorldShape();
        if (!w.valid) continue;
        glm::vec3 mn, mx;
        BoundsInFrame(w, toLocal, center, mn, mx);
        float t;
        int axis;
        float sign;
        if (!RayAabb(glm::vec3(0.0f), ld, mn - half, mx + half, t, axis, sign) || t > maxDistance) continue;
        RaycastHit hit;
        hit.distance = t;
        glm::vec3 ln(0.0f);
        ln[axis] = sign;
        hit.normal = rot * ln;
        // The point of the swept box's leading face nearest the collider's bounds.
        const glm::vec3 boxAt = ld * t;
        glm::vec3 lp = glm::clamp((mn + mx) * 0.5f, boxAt - half, boxAt + half);
        lp[axis] = sign < 0 ? mn[axis] : mx[axis];
        hit.point = center + rot * lp;
        hit.collider = c;
        onHit(hit);
    }
}

}  // namespace

// Live colliders grouped by their anchor, each group with a sphere in the anchor's own frame that holds
// every member's bounds. The anchor is the ancestor just below the hierarchy's root for a collider deeper
// than that (an actor under a stage's "Actors" object, not the whole crowd), else the root. A ray or an
// overlap sphere that misses a group's sphere skips the members' world shapes, which moving actors would
// otherwise compose again for every query. A sphere is made again when anything below its anchor moves
// or a member's fields change; the anchor's own motion only carries it along. Anchors with one collider,
// and groups that cannot be bounded, take the per-collider path as before.
struct RayBroadPhase {
    struct Member {
        const Collider* collider;
        uint64_t shape;  // its ShapeStamp() when the group's sphere was made
    };
    struct Group {
        const Transform* anchor = nullptr;
        int first = 0, count = 0;  // its range in `members`
        bool built = false;
        bool usable = false;
        uint64_t below = 0;  // the anchor's BelowStamp() when the sphere was made
        uint64_t shapes = 0;  // Collider::ShapeSerial() when the members' stamps were last compared
        glm::vec3 localCenter{0.0f};
        float localRadius = 0;
        uint64_t worldStamp = 0;  // the anchor's PoseStamp() for the world sphere (0: none)
        glm::vec3 worldCenter{0.0f};
        float worldRadius = 0;
        // The anchor's turn and scale the offset of the world sphere was last worked out for.
        bool placed = false;
        glm::quat placedRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 placedScale{1.0f}, placedOffset{0.0f};
        float placedRadius = 0;
    };

    static RayBroadPhase& Get() {
        static RayBroadPhase broad;
        return broad;
    }

    // Marks which groups the ray can reach; the sets are remade only when the live list or a parent changed.
    void Prepare(const glm::vec3& o, const glm::vec3& d, float maxDistance) {
        Prepare([&](Group& g) { return MayReach(g, o, d, maxDistance); });
    }
    // The same for a sphere: which groups it may touch.
    void PrepareSphere(const glm::vec3& center, float radius) {
        Prepare([&](Group& g) { return MayTouch(g, center, radius); });
    }

    bool Skips(size_t registryIndex) const {
        const int g = groupOf_[registryIndex];
        return g >= 0 && !reach_[static_cast<size_t>(g)];
    }

private:
    template <class May>
    void Prepare(May&& may) {
        if (liveSerial_ != Physics::LiveCollidersSerial() || hierarchySerial_ != Transform::HierarchySerial())
            Regroup();
        for (size_t i = 0; i < groups_.size(); ++i) reach_[i] = Reaches(groups_[i], may);
    }

    static const Transform* AnchorOf(const Transform& t) {
        const Transform* a = &t;
        if (!a->Parent()) return a;
        if (!a->Parent()->Parent()) return a->Parent();
        while (a->Parent()->Parent()) a = a->Parent();
        return a;
    }

    // Objects taken from a pool or put back change the hierarchy every shot, but rarely above a collider:
    // while the live list and every collider's anchor are as they were, the groups stay. A group whose
    // anchor and members are the same as before keeps its spheres.
    void Regroup() {
        const std::vector<Collider*>& live = Physics::LiveColliders();
        const bool sameList = liveSerial_ == Physics::LiveCollidersSerial();
        liveSerial_ = Physics::LiveCollidersSerial();
        hierarchySerial_ = Transform::HierarchySerial();
        if (sameList && anchorOf_.size() == live.size()) {
            size_t i = 0;
            while (i < live.size() && AnchorOf(live[i]->GetTransform()) == anchorOf_[i]) ++i;
            if (i == live.size()) return;
        }
        anchorOf_.resize(live.size());
        byAnchor_.clear();
        for (size_t i = 0; i < live.size(); ++i) {
            anchorOf_[i] = AnchorOf(live[i]->GetTransform());
            byAnchor_.emplace_back(anchorOf_[i], i);
        }
        std::sort(byAnchor_.begin(), byAnchor_.end());
        oldGroups_.swap(groups_);
        oldMembers_.swap(members_);
        groups_.clear();
        members_.clear();
        groupOf_.assign(live.size(), -1);
        size_t old = 0;  // old groups are in anchor order too
        for (size_t at = 0; at < byAnchor_.size();) {
            size_t end = at;
            while (end < byAnchor_.size() && byAnchor_[end].first == byAnchor_[at].first) ++end;
            if (end - at >= 2) {
                Group g;
                g.anchor = byAnchor_[at].first;
                g.first = static_cast<int>(members_.size());
                g.count = static_cast<int>(end - at);
                for (size_t k = at; k < end; ++k) {
                    groupOf_[byAnchor_[k].second] = static_cast<int>(groups_.size());
                    members_.push_back({live[byAnchor_[k].second], 0});
                }
                while (old < oldGroups_.size() && oldGroups_[old].anchor < g.anchor) ++old;
                if (old < oldGroups_.size()) Keep(oldGroups_[old], g);
                groups_.push_back(g);
            }
            at = end;
        }
        reach_.assign(groups_.size(), 1);
    }

    // `g` takes the spheres of `before` when both hold the same colliders under the same anchor.
    void Keep(const Group& before, Group& g) {
        if (before.anchor != g.anchor || before.count != g.count || !before.built) return;
        for (int k = 0; k < g.count; ++k)
            if (oldMembers_[static_cast<size_t>(before.first + k)].collider !=
                members_[static_cast<size_t>(g.first + k)].collider)
                return;
        const int first = g.first;
        g = before;
        g.first = first;
        for (int k = 0; k < g.count; ++k)
            members_[static_cast<size_t>(first + k)] = oldMembers_[static_cast<size_t>(before.first + k)];
    }

    // A sphere out of date can only make a group count as reached, which is safe: it is checked and
    // made again only when it would pass the group over.
    template <class May>
    bool Reaches(Group& g, May& may) {
        if (g.built && g.usable && may(g)) return true;
        if (g.built && Current(g)) return !g.usable;
        Build(g);
        return !g.usable || may(g);
    }

    // No shape anywhere changed since the members were last compared: nothing to walk.
    bool Current(Group& g) const {
        if (g.anchor->BelowStamp() != g.below) return false;
        if (g.shapes == Collider::ShapeSerial()) return true;
        for (int k = g.first; k < g.first + g.count; ++k)
            if (const Member& m = members_[static_cast<size_t>(k)]; m.collider->ShapeStamp() != m.shape) return false;
        g.shapes = Collider::ShapeSerial();
        return true;
    }

    // Bounds of how much `m` shrinks and stretches any length. Where its axes stand at right angles (a
    // root's matrix is rotation and axis scale only, and so is an anchor's under a parent scaled alike on
    // every axis) these are its smallest and largest axis scales; otherwise the sum of its squares bounds
    // the stretch, and the determinant over that the shrink.
    static void Scales(const glm::mat4& m, float& smallest, float& largest) {
        const glm::vec3 s = AxisScales(m);
        smallest = Physics::kInfinity;
        largest = 0;
        for (int i = 0; i < 3; ++i) {
            smallest = std::min(smallest, s[i]);
            largest = std::max(largest, s[i]);
        }
        const glm::vec3 x(m[0]), y(m[1]), z(m[2]);
        const auto square = [](const glm::vec3& a, const glm::vec3& b, float la, float lb) {
            return std::fabs(glm::dot(a, b)) <= 1e-6f * la * lb;
        };
        if (square(x, y, s.x, s.y) && square(x, z, s.x, s.z) && square(y, z, s.y, s.z)) return;
        const float frobenius2 = glm::dot(s, s);
        largest = std::sqrt(frobenius2);
        smallest = frobenius2 > 0 ? std::fabs(glm::dot(x, glm::cross(y, z))) / frobenius2 : 0.0f;
    }

    // The members' world bounds, taken into the anchor's frame.
    void Build(Group& g) {
        g.built = true;
        g.worldStamp = 0;
        g.placed = false;
        g.usable = false;
        g.below = g.anchor->BelowStamp();
        g.shapes = Collider::ShapeSerial();
        glm::vec3 mn(Physics::kInfinity), mx(-Physics::kInfinity);
        for (int k = g.first; k < g.first + g.count; ++k) {
            Member& m = members_[static_cast<size_t>(k)];
            m.shape = m.collider->ShapeStamp();
        }
        for (int k = g.first; k < g.first + g.count; ++k) {
            const WorldShape& w = members_[static_cast<size_t>(k)].collider->CachedWorldShape();
            if (!w.valid) return;
            mn = glm::min(mn, w.boundsCenter - glm::vec3(w.boundsRadius));
            mx = glm::max(mx, w.boundsCenter + glm::vec3(w.boundsRadius));
        }
        const glm::vec3 center = (mn + mx) * 0.5f;
        float radius = 0;
        for (int k = g.first; k < g.first + g.count; ++k) {
            const WorldShape& w = members_[static_cast<size_t>(k)].collider->CachedWorldShape();
            radius = std::max(radius, glm::length(w.boundsCenter - center) + w.boundsRadius);
        }
        const glm::mat4& m = g.anchor->WorldMatrix();
        float smallest, largest;
        Scales(m, smallest, largest);
        if (!(smallest >= 1e-6f) || !std::isfinite(largest) || !std::isfinite(radius)) return;
        g.localCenter = AffinePoint(glm::affineInverse(m), center);
        g.localRadius = radius / smallest;
        g.usable = std::isfinite(g.localCenter.x) && std::isfinite(g.localCenter.y) && std::isfinite(g.localCenter.z);
    }

    // Bit for bit, as memcmp would tell, but in registers: this runs for every moving actor every query.
    template <class T>
    static bool SameBits(const T& a, const T& b) {
        static_assert(sizeof(T) % sizeof(uint32_t) == 0);
        uint32_t x[sizeof(T) / sizeof(uint32_t)], y[sizeof(T) / sizeof(uint32_t)];
        std::memcpy(x, &a, sizeof x);
        std::memcpy(y, &b, sizeof y);
        uint32_t differ = 0;
        for (size_t i = 0; i < sizeof x / sizeof x[0]; ++i) differ |= x[i] ^ y[i];
        return differ == 0;
    }

    // A root left where it was made: its children's world poses are their local ones.
    static bool Unmoved(const Transform* root) {
        static const glm::vec3 kZero(0.0f), kOne(1.0f);
        static const glm::quat kNoTurn(1.0f, 0.0f, 0.0f, 0.0f);
        return SameBits(root->LocalPosition(), kZero) && SameBits(root->LocalRotation(), kNoTurn) &&
               SameBits(root->LocalScale(), kOne);
    }

    // An anchor that moves carries its sphere: straight from its pose where it is a root or hangs from an
    // unmoved one and its rotation is a unit one (as every setter leaves it), so a group the ray misses
    // never composes its anchor's matrix; an agent on a straight leg keeps its turn and scale, and with
    // them the sphere's offset from its position. The margin takes the coordinates' sizes summed, which
    // is at least their length.
    static void PlaceWorldSphere(Group& g) {
        const Transform& t = *g.anchor;
        const glm::quat& q = t.LocalRotation();
        const glm::vec3& s = t.LocalScale();
        if ((!t.Parent() || Unmoved(t.Parent())) && std::fabs(glm::dot(q, q) - 1.0f) <= 2e-6f) {
            if (!g.placed || !SameBits(q, g.placedRotation) || !SameBits(s, g.placedScale)) {
                g.placedOffset = q * (s * g.localCenter);
                // The matrix the members' shapes come from rounds the turn otherwise: a margin for that.
                const glm::vec3 reach = glm::abs(g.placedOffset);
                g.placedRadius = g.localRadius * std::max(std::max(std::fabs(s.x), std::fabs(s.y)), std::fabs(s.z)) +
                                 1e-5f * (reach.x + reach.y + reach.z);
                g.placedRotation = q;
                g.placedScale = s;
                g.placed = true;
            }
            g.worldCenter = t.LocalPosition() + g.placedOffset;
            g.worldRadius = g.placedRadius;
        } else {
            const glm::mat4& m = t.WorldMatrix();
            float smallest, largest;
            Scales(m, smallest, largest);
            g.worldCenter = AffinePoint(m, g.localCenter);
            g.worldRadius = g.localRadius * largest;
        }
        const glm::vec3 size = glm::abs(g.worldCenter);
        g.worldRadius += 1e-5f * (g.worldRadius + size.x + size.y + size.z) + 1e-4f;
        g.worldStamp = t.PoseStamp();
    }

    // Generous by more than the rounding of the exact tests (which lose digits on long rays), so a
    // group is only passed over when no member could be hit; anything not a number counts as reached.
    // The world sphere is kept while the anchor stands still.
    static bool MayReach(Group& g, const glm::vec3& o, const glm::vec3& d, float maxDistance) {
        if (g.worldStamp != g.anchor->PoseStamp()) PlaceWorldSphere(g);
        const glm::vec3& c = g.worldCenter;
        const float r = g.worldRadius;
        const glm::vec3 oc = c - o;
        const float along = glm::dot(oc, d);
        const float oc2 = glm::dot(oc, oc);
        const float r2 = r * r + 1e-5f * oc2 + 1e-4f;
        if (oc2 > r2) {
            if (along < 0) return false;
            if (oc2 - along * along > r2) return false;
            if (along - r > maxDistance + 1e-5f * along + 1e-3f) return false;
        }
        return true;
    }

    // Whether a sphere may touch the group's: generous as MayReach is.
    static bool MayTouch(Group& g, const glm::vec3& center, float radius) {
        if (g.worldStamp != g.anchor->PoseStamp()) PlaceWorldSphere(g);
        const glm::vec3 oc = g.worldCenter - center;
        const float oc2 = glm::dot(oc, oc);
        const float r = radius + g.worldRadius;
        return !(oc2 > r * r + 1e-5f * oc2 + 1e-4f);
    }

    std::vector<Group> groups_, oldGroups_;
    std::vector<Member> members_, oldMembers_;
    std::vector<int> groupOf_;  // by registry index; -1: tested on its own
    std::vector<char> reach_;   // by group, for the query being made
    std::vector<std::pair<const Transform*, size_t>> byAnchor_;
    std::vector<const Transform*> anchorOf_;  // by registry index, as of the last grouping
    uint64_t liveSerial_ = ~0ull, hierarchySerial_ = ~0ull;
};

namespace {
// Every live collider the ray may meet, in the list's order; `onHit` returns how far hits still count.
template <class OnHit>
void RayWalk(const glm::vec3& o, const glm::vec3& d, float maxDistance, int32_t layerMask, QueryTriggers triggers,
             OnHit onHit) {
    RayBroadPhase& broad = RayBroadPhase::Get();
    broad.Prepare(o, d, maxDistance);
    const std::vector<Collider*>& live = Physics::LiveColliders();
    float reach = maxDistance;
    RaycastHit h;
    for (size_t i = 0; i < live.size(); ++i) {
        if (broad.Skips(i)) continue;
        Collider* c = live[i];
        if (!Passes(c, layerMask, triggers)) continue;
        const WorldShape& w = c->CachedWorldShape();
        if (!w.valid) continue;
        if (RayShape(*c, w, o, d, reach, h)) reach = onHit(h);
    }
}
}  // namespace

GameObject* RaycastHit::GetGameObject() const {
    Collider* c = collider.Get();
    return c ? c->GetGameObject() : nullptr;
}
Transform* RaycastHit::GetTransform() const {
    Collider* c = collider.Get();
    return c ? &c->GetTransform() : nullptr;
}
Rigidbody* RaycastHit::GetRigidbody() const {
    Collider* c = collider.Get();
    return c ? c->AttachedRigidbody() : nullptr;
}

int32_t LayerMask::GetMask(std::initializer_list<std::string> names) {
    int32_t mask = 0;
    for (const auto& n : names) {
        const int layer = Layers::NameToLayer(n);
        if (layer < 0) {
            Log::Warn("LayerMask::GetMask: no layer named '" + n + "'");
            continue;
        }
        mask |= static_cast<int32_t>(1u << layer);
    }
    return mask;
}

bool Physics::RaycastCollider(const Collider& collider, const glm::vec3& origin, const glm::vec3& direction,
                              float maxDistance, RaycastHit& hit) {
    glm::vec3 d;
    if (!NormalizeDirection(direction, d) || !UsableDistance(maxDistance)) return false;
    const WorldShape& w = collider.CachedWorldShape();
    if (!w.valid) return false;
    RaycastHit h;
    if (!RayShape(collider, w, origin, d, maxDistance, h)) return false;
    hit = h;
    return true;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int32_t layerMask, QueryTriggers triggers) {
    glm::vec3 d;
    if (!NormalizeDirection(direction, d) || !UsableDistance(maxDistance)) return false;
    bool found = false;
    // Strictly nearer wins, so of two hits at one distance the first in the list stays.
    RayWalk(origin, d, maxDistance, layerMask, triggers, [&](const RaycastHit& h) {
        if (!found || h.distance < hit.distance) {
            hit = h;
            found = true;
        }
        return hit.distance;
    });
    return found;
}

int Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, std::vector<RaycastHit>& out,
                        float maxDistance, int32_t layerMask, QueryTriggers triggers) {
    out.clear();
    glm::vec3 d;
    if (!NormalizeDirection(direction, d) || !UsableDistance(maxDistance)) return 0;
    RayWalk(origin, d, maxDistance, layerMask, triggers, [&](const RaycastHit& h) {
        out.push_back(h);
        return maxDistance;
    });
    return static_cast<int>(out.size());
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            int32_t layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    RaycastAll(origin, direction, out, maxDistance, layerMask, triggers);
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int32_t layerMask,
                                              QueryTriggers triggers) {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, out, layerMask, triggers);
    return out;
}

int Physics::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out, int32_t layerMask,
                           QueryTriggers triggers) {
    out.clear();
    if (!(radius >= 0) || !std::isfinite(radius)) return 0;
    RayBroadPhase& broad = RayBroadPhase::Get();
    broad.PrepareSphere(center, radius);
    const std::vector<Collider*>& live = LiveColliders();
    for (size_t i = 0; i < live.size(); ++i) {
        if (broad.Skips(i)) continue;
        Collider* c = live[i];
        if (!Passes(c, layerMask, triggers)) continue;
        const WorldShape& w = c->CachedWorldShape();
        if (!w.valid) continue;
        const float reach = radius + w.boundsRadius;
        if (glm::dot(center - w.boundsCenter, center - w.boundsCenter) > reach * reach) continue;
        bool touches = false;
        switch (w.shape) {
            case ColliderShape::Box: {
                // Closest point of the box, found in its local space and measured in world space.
                const glm::mat4& inv = w.toLocal;
                const glm::vec3 lc = AffinePoint(inv, center);
                const glm::vec3 q = glm::clamp(lc, w.boxMin, w.boxMax);
                const glm::vec3 wq = AffinePoint(w.toWorld, q);
                touches = glm::dot(wq - center, wq - center) <= radius * radius;
                break;
            }
            case ColliderShape::Sphere: {
                const float r = radius + w.radius;
                touches = glm::dot(center - w.center, center - w.center) <= r * r;
                break;
            }
            case ColliderShape::Capsule: {
                const glm::vec3 q = ClosestOnSegment(center, w.a, w.b);
                const float r = radius + w.radius;
                touches = glm::dot(center - q, center - q) <= r * r;
                break;
            }
        }
        if (touches) out.push_back(c);
    }
    return static_cast<int>(out.size());
}

bool Physics::BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                      RaycastHit& hit, const glm::quat& orientation, float maxDistance, int32_t layerMask,
                      QueryTriggers triggers) {
    glm::vec3 d;
    if (!NormalizeDirection(direction, d) || !UsableDistance(maxDistance)) return false;
    bool found = false;
    BoxSweep(center, halfExtents, d, orientation, maxDistance, layerMask, triggers, [&](const RaycastHit& h) {
        if (!found || h.distance < hit.distance) {
            hit = h;
            found = true;
        }
    });
    return found;
}

std::vector<RaycastHit> Physics::BoxCastAll(const glm::vec3& center, const glm::vec3& halfExtents,
                                            const glm::vec3& direction, const glm::quat& orientation,
                                            float maxDistance, int32_t layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    glm::vec3 d;
    if (!NormalizeDirection(direction, d) || !UsableDistance(maxDistance)) return out;
    BoxSweep(center, halfExtents, d, orientation, maxDistance, layerMask, triggers,
             [&](const RaycastHit& h) { out.push_back(h); });
    return out;
}

}  // namespace engine
