/*
 * Keeps a tree of local poses and derives world poses from it. Setters store local values and
 * stamp the transform from one global counter; the world matrix is built again on demand, when the
 * largest stamp between the transform and its root differs from the one it was built with.
 * World-space setters convert through the parent, so the parent's pose has to be settled first.
 * Changing the parent also updates the scene's root list and the active state through WorldAccess.
 */
#include "engine/object/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"

namespace engine {
namespace {
// fmod keeps the sign of its input, so negative angles need one more turn: -90 stays -90 and
// becomes 270, while 725 becomes 5.
float Wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    // Values a hair under 360 from rounding read as 0.
    if (d >= 359.9995f) d = 0;
    return d;
}
// A scale of nearly zero cannot be divided out; 0 is returned in place of an infinity or NaN.
float SafeDiv(float a, float b) { return std::fabs(b) < 1e-12f ? 0.0f : a / b; }
}  // namespace

// The rightmost factor acts first. QuatToEuler takes apart this same product, so the two orders
// have to stay in step.
glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::normalize(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                          glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
    // R = Ry * Rx * Rz; glm matrices are column-major, so R[row][col] is m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // This entry is sin(x). Rounding can carry it just past 1, where asin would return NaN. asin
    // covers only -90 to 90, so a pitch of 100 comes back as 80 with yaw and roll turned by 180.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sx);
    float y, z;
    // Both arguments of each atan2 below carry a factor cos(x), which fades to 0 as sx nears 1 or
    // -1 and would leave only rounding noise.
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: yaw and roll turn about one axis; put it all in the yaw.
        z = 0;
        // With z = 0 the first column is (cos y, 0, -sin y).
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return glm::vec3(Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z)));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("Transform::SetParent: '" + owner_->Name() + "' cannot go under itself or its child");
        return;
    }
    // Read before any link changes, since all three are worked out through the current parent.
    const glm::vec3 pos = Position();
    const glm::quat rot = Rotation();
    const glm::vec3 scale = LossyScale();

    // Has to run while parent_ is still the old parent, because it walks up from there; the Touch
    // below does the same for the new ancestors.
    NoteParentChange();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else {
        WorldAccess::RemoveRoot(owner_);
    }
    parent_ = parent;
    // The new chain's stamps may all be older than the cached matrix, which would then pass as
    // current; a fresh stamp here rules that out.
    Touch();
    if (parent_) {
        parent_->children_.push_back(this);
        WorldAccess::SetSceneRecursive(owner_, parent_->owner_->GetScene().Handle());
    } else {
        // An object that leaves its parent stays in its scene as the last root; if that scene is
        // gone, the active one takes it.
        SceneData* scene = WorldAccess::FindScene(owner_->GetScene().Handle());
        WorldAccess::AddRoot(owner_, scene ? *scene : WorldAccess::ActiveSceneData());
    }
    // Without this step the local values stay as they are and the object jumps to wherever they
    // put it under the new parent.
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        if (parent_) {
            const glm::vec3 ps = parent_->LossyScale();
            // Scale is divided per axis: a world scale of 6 under a parent scale of 3 gives a
            // local 2.
            localScale_ = glm::vec3(SafeDiv(scale.x, ps.x), SafeDiv(scale.y, ps.y), SafeDiv(scale.z, ps.z));
        } else {
            localScale_ = scale;
        }
        Touch();
    }
    // The new parent may differ from the old one in active state. This comes last because it can
    // run OnEnable or OnDisable, which should find the links and pose finished.
    WorldAccess::RefreshActive(owner_);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<size_t>(index)];
}

namespace {
// Matches the segment from `start` to the next slash among the direct children, then recurses for
// the rest: for "A/B" the inner call starts at 2. When one "A" has no "B", the next "A" is tried.
Transform* FindPath(const Transform* from, const std::string& path, size_t start) {
    const size_t slash = path.find('/', start);
    const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    for (Transform* c : from->Children()) {
        if (c->GetGameObject()->Name() != name) continue;
        if (slash == std::string::npos) return c;
        // Siblings may share a name; the path decides which one.
        if (Transform* t = FindPath(c, path, slash + 1)) return t;
    }
    return nullptr;
}
}  // namespace

Transform* Transform::Find(const std::string& nameOrPath) const {
    if (nameOrPath.empty()) return nullptr;
    return FindPath(this, nameOrPath, 0);
}

// The walk starts at the transform itself, so it counts as its own child; SetParent relies on that
// to refuse both cases with one test.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

// Searches the sibling list on each call. A root whose scene cannot be found reports 0.
int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    SceneData* scene = WorldAccess::FindScene(owner_->GetScene().Handle());
    if (!scene) return 0;
    auto it = std::find(scene->roots.begin(), scene->roots.end(), owner_);
    return static_cast<int>(it - scene->roots.begin());
}

namespace {
// The index counts after the item is taken out: in [a, b, c], moving a to 1 gives [b, a, c], and 2
// or more puts it last. An item that is not in the list changes nothing.
template <class V, class E>
void MoveTo(V& v, E item, int index) {
    auto it = std::find(v.begin(), v.end(), item);
    if (it == v.end()) return;
    v.erase(it);
    const int n = static_cast<int>(v.size());
    const int at = std::clamp(index, 0, n);
    v.insert(v.begin() + at, item);
}
}  // namespace

// Sibling order has no part in any pose, so nothing is stamped.
void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        MoveTo(parent_->children_, this, index);
    } else if (SceneData* scene = WorldAccess::FindScene(owner_->GetScene().Handle())) {
        MoveTo(scene->roots, owner_, index);
    }
}

// Far beyond any real list; MoveTo clamps it to the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

std::string Transform::Path() const {
    std::string path = owner_->Name();
    for (const Transform* t = parent_; t; t = t->parent_) path = t->owner_->Name() + "/" + path;
    return path;
}

void Transform::SetLocalRotation(const glm::quat& q) {
    // mat3_cast gives a pure rotation only for a unit quaternion; another length would put scale
    // into the world matrix.
    localRotation_ = glm::normalize(q);
    Touch();
}

glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = EulerToQuat(degrees);
    Touch();
}

void Transform::SetRotation(const glm::quat& q) {
    // World is parent times local, so the parent is undone from the left: under a parent yawed 90,
    // a world yaw of 120 is stored as 30.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
    Touch();
}

glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    const glm::vec3 d = worldPoint - Position();
    // A point at the transform's own position gives no direction, so the rotation stays.
    if (glm::dot(d, d) < 1e-12f) return;
    const glm::vec3 f = glm::normalize(d);
    glm::vec3 up = worldUp;
    // An up that is parallel to the view, or zero, has no usable cross product. World z stands in,
    // or x when the view itself is close to z.
    if (glm::length(glm::cross(up, f)) < 1e-6f) up = std::fabs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    const glm::vec3 r = glm::normalize(glm::cross(up, f));
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    SetRotation(glm::quat_cast(m));
}

// A local delta is rotated but not scaled, so 1 along z moves one world unit even under a scale of
// 2.
void Transform::Translate(const glm::vec3& delta, bool inWorldSpace) {
    if (inWorldSpace) SetPosition(Position() + delta);
    else SetPosition(Position() + Rotation() * delta);
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool inWorldSpace) {
    const glm::quat e = EulerToQuat(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the transform's own.
    if (inWorldSpace) SetRotation(e * Rotation());
    else {
        localRotation_ = glm::normalize(localRotation_ * e);
        Touch();
    }
}

namespace {
// translate * rotate * scale with no full products: the same numbers glm's three matrices give.
glm::mat4 ComposeLocal(const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
    const glm::mat3 r = glm::mat3_cast(q);
    return glm::mat4(glm::vec4(r[0] * s.x, 0.0f), glm::vec4(r[1] * s.y, 0.0f), glm::vec4(r[2] * s.z, 0.0f),
                     glm::vec4(p, 1.0f));
}
// a * b for matrices whose last rows are (0, 0, 0, 1); the terms dropped are exact zeros.
glm::mat4 MulAffine(const glm::mat4& a, const glm::mat4& b) {
    glm::mat4 m;
    for (int i = 0; i < 3; ++i) m[i] = a[0] * b[i][0] + a[1] * b[i][1] + a[2] * b[i][2];
    // The position column has an implied 1 in its last row, so a's own position is added; the
    // three axes have a 0 there.
    m[3] = a[0] * b[3][0] + a[1] * b[3][1] + a[2] * b[3][2] + a[3];
    return m;
}
}  // namespace

// Composed again only when the chain has changed since: queries and point transforms read it many
// times a frame for objects that mostly stand still. One walk up the chain finds every stale level.
const glm::mat4& Transform::ComposeWorld(uint64_t& chainStamp) const {
    if (!parent_) {
        chainStamp = stamp_;
        if (worldStamp_ != stamp_) {
            world_ = ComposeLocal(localPosition_, localRotation_, localScale_);
            worldStamp_ = stamp_;
        }
        return world_;
    }
    uint64_t parentStamp;
    const glm::mat4& parentWorld = parent_->ComposeWorld(parentStamp);
    // With stamps 7 on the root, 12 on the parent and 9 here, the chain reads 12. Touching the
    // root next gives it a number above 12, and the cached matrix no longer matches.
    chainStamp = std::max(parentStamp, stamp_);
    if (worldStamp_ != chainStamp) {
        if (localRotation_ == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) && localScale_ == glm::vec3(1.0f)) {
            // A part merely offset from its parent (a head, a body): the parent's axes, moved.
            const glm::vec3& p = localPosition_;
            world_ = parentWorld;
            world_[3] = ((parentWorld[0] * p.x + parentWorld[1] * p.y) + parentWorld[2] * p.z) + parentWorld[3];
        } else {
            world_ = MulAffine(parentWorld, ComposeLocal(localPosition_, localRotation_, localScale_));
        }
        worldStamp_ = chainStamp;
    }
    return world_;
}

const glm::mat4& Transform::WorldMatrix() const {
    // Nothing anywhere moved since this was last composed or checked: no walk up the chain.
    if (worldSerial_ == changeSerial_) return world_;
    // The serial is global, so a change elsewhere costs one walk here, but matrices are multiplied
    // only where a stamp differs.
    uint64_t stamp;
    ComposeWorld(stamp);
    worldSerial_ = changeSerial_;
    return world_;
}
glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return AffinePoint(WorldMatrix(), p);
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.0f));
}
// Directions use the rotation alone, so position and scale leave them untouched and their length
// is kept.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }

}  // namespace engine
