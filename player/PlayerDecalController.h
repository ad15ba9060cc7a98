#pragma once
// The rig's impact particle by gun type (the decals themselves come with the shots).
#include <functional>
#include <string>
#include <vector>

#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
}

class PlayerDecalController : public engine::Component {
  public:
    static void Describe(engine::FieldSet<PlayerDecalController>& f);

    std::string sniperRifleHitParticle = "VFX_Impact000";
    std::string assaultRifleHitParticle = "VFX_Impact100";
    std::string shotGunHitParticle = "VFX_Impact200";
    std::string pistolHitParticle = "VFX_Impact300";
    std::string particle;
    // Effects of actor hits that play when the bullet lands; the kill rules run the list and clear it.
    std::vector<std::function<void()>> ActorHitEffect;
};
