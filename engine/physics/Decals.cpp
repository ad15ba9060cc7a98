/*
 * Records decals by casting onto a target's own colliders, and keeps them in one bounded list.
 * Paint adds at the back and trims the front, while On filters that same list by target. A reset
 * hook empties it.
 */
#include "engine/physics/Decals.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/time/FrameHooks.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
std::deque<Decal>& List() {
    static std::deque<Decal> list;
    return list;
}
[[maybe_unused]] const int kResetHook = FrameHooks::AddReset([] { List().clear(); });
}  // namespace

bool DecalPainter::Paint(GameObject* target, const glm::vec3& position, const glm::quat& rotation,
                         const std::string& texture, float size) {
    if (!target || texture.empty()) {
        Log::Warn("DecalPainter::Paint: no target or no texture");
        return false;
    }
    Decal d;
    d.target = target;
    d.texture = texture;
    d.position = position;
    d.rotation = rotation;
    d.size = size;
    d.frame = Time::FrameCount();
    // Normalized first, as a quaternion that is not of unit length would also scale the direction.
    const glm::vec3 forward = glm::normalize(rotation) * glm::vec3(0, 0, 1);
    // Nearest of the target's own colliders along the projection, whatever their layer.
    float best = Physics::kInfinity;
    for (Collider* c : target->GetComponentsInChildren<Collider>()) {
        if (!c->IsActiveAndEnabled()) continue;
        RaycastHit hit;
        // The best distance so far is the cast's limit, so a farther collider cannot replace a
        // nearer one; on a tie the first found stays.
        if (Physics::RaycastCollider(*c, position, forward, best, hit) && hit.distance < best) {
            best = hit.distance;
            d.onSurface = true;
            d.uv = hit.textureCoord;
            d.surface = c->GetGameObject()->Name();
        }
    }
    List().push_back(std::move(d));
    while (List().size() > kLimit) List().pop_front();
    return true;
}

const std::deque<Decal>& DecalPainter::All() { return List(); }

std::vector<Decal> DecalPainter::On(const GameObject* target) {
    std::vector<Decal> out;
    // Without the null check, a null target would match decals whose object was destroyed.
    for (const auto& d : List())
        if (target && d.target.Get() == target) out.push_back(d);
    return out;
}

void DecalPainter::Clear() { List().clear(); }

}  // namespace engine
