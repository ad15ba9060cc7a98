#pragma once
// Where the player's shots strike: the gun type's impact particle on surfaces, the hit decal painted on
// struck persons, and the actor hit effects that wait for the bullet to land.
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/time/Disposable.h"

namespace engine {
template <class T>
class FieldSet;
}

class PlayerDecalController : public engine::Component {
  public:
    static void Describe(engine::FieldSet<PlayerDecalController>& f);

    // Chosen from the two below each time the component is enabled.
    std::string hitDecal;
    std::string hitDecal_Hard;
    // The lighter decal of the Korean language setting.
    std::string hitDecal_Light;
    std::string particle;
    std::string sniperRifleHitParticle = "VFX_Impact000";
    std::string assaultRifleHitParticle = "VFX_Impact100";
    std::string shotGunHitParticle = "VFX_Impact200";
    std::string pistolHitParticle = "VFX_Impact300";
    glm::vec3 decalSize{0.13f};
    // The return of the latest impact particle; earlier ones still return on their own timers.
    engine::Disposable effectDelayTimer;
    float hitDecalSize = 0.3f;
    float hitDecalSize_Preload = 0.3f;
    // Effects of actor hits that play when the bullet lands; the kill rules run the list and clear it.
    std::vector<std::function<void()>> ActorHitEffect;

    void OnEnable() override;
    void OnDestroy() override;

    // The impact particle at `position`, its up axis along `normal`, attached to `parent` when given.
    void PlayHitEffect(const glm::vec3& position, const glm::vec3& normal, engine::Transform* parent);
    // Operations of the graphs (the graph surface test holds the same list).
    void DrawHitDecal(engine::GameObject* target, const glm::vec3& spotPosition,
                      const glm::quat& spotRotation);
    void DrawHitDecal_Preload(engine::GameObject* target, const glm::vec3& spotPosition,
                              const glm::quat& spotRotation);
};
