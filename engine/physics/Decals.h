#pragma once
// Decals painted onto an object's texture: where a decal lands is found by casting from the given spot
// along the given rotation's forward axis onto the object's own colliders, and kept as a texture
// coordinate. Nothing is drawn; the decals of each object can be listed.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/Object.h"

namespace engine {

class GameObject;

struct Decal {
    Ref<GameObject> target;
    std::string texture;
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    float size = 0;
    bool onSurface = false;    // the cast met one of the target's colliders
    glm::vec2 uv{0.0f};        // where on that collider's texture (see Physics.h), when onSurface
    std::string surface;       // the name of the object whose collider took it
    int64_t frame = 0;
};

class DecalPainter {
public:
    // Paints `texture` onto `target` (or its children); false (logged) without a target or texture.
    // A cast that meets none of the target's colliders still records the decal, off the surface.
    static bool Paint(GameObject* target, const glm::vec3& position, const glm::quat& rotation,
                      const std::string& texture, float size);
    // The latest kLimit decals, oldest first; those on destroyed objects read a null target.
    static constexpr size_t kLimit = 1024;
    static const std::deque<Decal>& All();
    static std::vector<Decal> On(const GameObject* target);
    static void Clear();
};

}  // namespace engine
