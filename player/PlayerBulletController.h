#pragma once
// The rig's magazine and bullet anchors as the fire button and the mounting see them.
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/physics/Physics.h"
#include "engine/time/Disposable.h"
#include "engine/tween/Tween.h"

namespace engine {
template <class T>
class FieldSet;
}
class Button_Shoot;

class PlayerBulletController : public engine::Component {
  public:
    static void Describe(engine::FieldSet<PlayerBulletController>& f);

    int32_t CurrentBulletCount = 0;
    int32_t MaxBulletCount = 0;
    engine::Ref<engine::Transform> BulletPos;
    engine::Ref<engine::Transform> FirePos;
    engine::Ref<Button_Shoot> button_Shoot;
    std::string FireEffect;
    std::string ShellEffect;
    glm::vec3 bulletCameraPos_Start{0.0f, 0.0f, -1.0f};
    std::vector<glm::vec3> bulletCameraPos_Moving{glm::vec3(0.0f), glm::vec3(0.0f)};
    std::vector<glm::vec3> bulletCameraPos_Ending{glm::vec3(0.0f), glm::vec3(0.0f)};
    // Length of every bullet flight and of the final-kill ride, in real seconds.
    float throwBulletTime = 5.0f;
    engine::Ease throwBulletEaseType = engine::kDefaultEase;
    // Pellets made for a shotgun rig (their flights come with the shots).
    int32_t spawnedPellets = 0;

    // Shows the magazine on the fire button.
    void SetUIView();
    // Makes one pellet per ray of a volley.
    void SpawnBullet();

    // Bullet flights. Only their effect on the game is here for now: the final-kill ride stops the world
    // for its length and lets it run again when it ends.
    void ThrowBullet_Building(const engine::RaycastHit& hit);
    void ThrowBullet_Sky();
    void ThrowBullet_Citizen(const engine::RaycastHit& hit);
    void ThrowBullet_LastShot_Target(const engine::RaycastHit& hit);

    void OnDestroy() override;

  private:
    engine::Disposable rideTimer_;
};
