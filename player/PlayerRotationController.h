#pragma once
// First-person look of the rig: turns it by the frame's drag and recoil, slowed by the zoom, with a
// breathing sway while scoped, the vertical-invert option and the firing position's limits.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/object/Component.h"
#include "engine/random/Random.h"
#include "engine/time/LaunchSeed.h"
#include "player/ThrottledEvent.h"

namespace engine {
template <class T>
class FieldSet;
}
class Player;

class PlayerShootController;
class PlayerZoomControoller;

class PlayerRotationController : public engine::Component {
  public:
    static void Describe(engine::FieldSet<PlayerRotationController>& f);

    glm::quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float sensitivityX = 0.25f, sensitivityY = 0.25f;
    float sensitivityXMult = 1.0f, sensitivityYMult = 1.0f;
    float delayMouse = 3.0f;
    float minimumX = -360.0f, maximumX = 360.0f;
    float minimumY = -60.0f, maximumY = 60.0f;
    float noiseX = 1.0f, noiseY = 1.0f;
    float sensitivityZoomX = 1.0f, sensitivityZoomY = 1.0f;
    float breathVal = 1.0f;
    float stability = 1.0f;
    float breathHolderVal = 1.0f;
    float rotationX = 0.0f, rotationY = 0.0f;
    float rotationXtemp = 0.0f, rotationYtemp = 0.0f;
    Player* player = nullptr;
    engine::Transform* mTransform = nullptr;
    glm::vec2 mouseDirection{0.0f};
    float sensitivityZoomXTemp = 1.0f, sensitivityZoomYTemp = 1.0f;
    float noisedeltaX = 0.0f, noisedeltaY = 0.0f;
    glm::vec2 tempRotation{0.0f};

    void Awake() override;
    void Start() override;
    void Update() override;

    void AddRotationDelta(glm::vec2 dir) { mouseDirection += dir; }
    // The look input the last update turned by; the update consumes what was gathered before it.
    glm::vec2 GetRotationDelta() const { return appliedDirection_; }
    void SetRotation(glm::vec2 rot);
    void SetPlayerRotation();
    void SetDefaultRotationByDetail(glm::vec2 rotation, float halfLimitHorizontalLeft,
                                    float halfLimitHorizontalRight, float halfLimitVerticalUp,
                                    float halfLimitVerticalDown);
    void SetDefualtRotationFromEulerByDetail(glm::vec3 euler, float halfLimitHorizontalLeft,
                                             float halfLimitHorizontalRight, float halfLimitVerticalUp,
                                             float halfLimitVerticalDown);
    void SetDefaultRotation(glm::vec2 rotation, float halfLimitHorizontal, float halfLimitVertical);
    void SetDefualtRotationFromEuler(glm::vec3 euler, float halfLimitHorizontal, float halfLimitVertical);
    static float ClampAngle(float angle, float min, float max);
    void Test_Logic();

    // Seeds the sway's random source (tests, replays).
    void SeedSway(uint64_t seed) { random_.Seed(seed); }

  private:
    glm::vec2 appliedDirection_{0.0f};
    engine::Random random_{engine::LaunchSeed(0x51A7E5EEDull)};
    // `look` for a person to read: a few per second, only on change.
    ThrottledEvent lookEvent_{"look", 0.25};

    // Siblings on the rig's own object, wired by Player::Awake; null only when the rig template lacks one.
    friend class Player;
    PlayerShootController* shoot_ = nullptr;
    PlayerZoomControoller* zoom_ = nullptr;
};
