#pragma once
// Two small holders of the rig: its three cameras, and the range of every shot ray.
#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
}
class Player;

class PlayerCameraController : public engine::Component {
  public:
    static void Describe(engine::FieldSet<PlayerCameraController>& f);
    engine::Ref<engine::GameObject> MainCamera;
    engine::Ref<engine::GameObject> FPSCamera;
    engine::Ref<engine::GameObject> ActionCamera;
};

class PlayerGunRangeController : public engine::Component {
  public:
    static void Describe(engine::FieldSet<PlayerGunRangeController>& f);
    engine::Ref<Player> player;
    // World units; the length of every shot ray and of the scope's range probe.
    float currentGunRange = 0.0f;
};
