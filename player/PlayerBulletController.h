#pragma once
// The rig's magazine and the visible bullets: every shot flies a pooled bullet from the muzzle to where
// the shot went, and the final kill rides two cameras behind it while the world stands still.
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"

namespace engine {
template <class T>
class FieldSet;
class SpawnPool;
}  // namespace engine
class Button_Shoot;
class Player;
class PlayerCameraController;
class PlayerDecalController;
class PlayerShootController;
class PlayerZoomControoller;
struct HitPenetration;
struct BulletLanding;

class PlayerBulletController : public engine::Component {
  public:
    static void Describe(engine::FieldSet<PlayerBulletController>& f);

    engine::Ref<Player> player;
    int32_t CurrentBulletCount = 0;
    int32_t MaxBulletCount = 0;
    engine::Ref<Button_Shoot> button_Shoot;
    engine::Ref<engine::Transform> BulletPos;
    engine::Ref<engine::Transform> FirePos;
    bool lastShot_Start = true;
    bool lastShot_End = true;
    // A volley shows one muzzle flash: the first pellet flight takes it, every pellet landing gives it back.
    bool fireEffected = true;
    std::string FireEffect = "SniperFire";
    std::string ShellEffect = "VFX_BulletShells000";
    // Length of every bullet flight and of the final-kill ride, in real seconds.
    float throwBulletTime = 5.0f;
    float throwBulletSpeed = 1.0f;
    glm::vec3 throwBulletSize_Target{3.0f};
    glm::vec3 throwBulletSize_Building{3.0f};
    glm::vec3 throwBulletSize_Sky{3.0f};
    engine::Ease throwBulletEaseType = engine::Ease::Unset;
    glm::vec3 bulletLookAt_Start{0.0f};
    glm::vec3 bulletLookAt_End{0.0f};
    glm::vec3 bulletCameraPos_Start{0.0f, 0.0f, -1.0f};
    std::vector<glm::vec3> bulletCameraPos_Moving{glm::vec3(0.0f), glm::vec3(0.0f)};
    // Relative to the struck object until the closing move turns them into world points.
    std::vector<glm::vec3> bulletCameraPos_Ending{glm::vec3(0.0f), glm::vec3(0.0f)};
    float bulletCameraPos_EndingTime = 1.0f;
    // Pellets the rig was set up for (one per ray of a volley).
    int32_t spawnedPellets = 0;

    // "00".."09", then "10", "11"...: the pellet number as pellet names and the pellet strategy write it.
    static std::string IndexText(int index);

    // Shows the magazine on the fire button.
    void SetUIView();
    // Makes the shotgun's pellets from the pool, one per ray of a volley.
    void SpawnBullet();

    // One flight: what was struck, where it ends, which bullet flies it and whether it is the final kill.
    enum class Struck { Sky, Building, Actor, Penetration };
    struct Flight {
        Struck struck = Struck::Sky;
        engine::RaycastHit hit{};            // the end point (the last pierced hit for a penetration)
        glm::vec3 direction{0.0f};           // a pellet's own ray, for the sky; zero: the rig's forward
        int pellet = -1;                     // -1: a new single bullet; otherwise the pellet at that index
        bool finalKill = false;              // the world's time scale is 0 when it starts
        std::optional<engine::Ease> ease{};  // a pellet on an actor: the caller's easing
        bool buildingHit = false;            // a penetration that passed a wall first
        engine::RaycastHit building{};
    };
    // The one entry every flight takes; the operations below are its named forms.
    void ThrowBullet(const Flight& flight);

    // Single-bullet flights.
    void ThrowBullet_Sky();
    void ThrowBullet_Building(const engine::RaycastHit& hit);
    void ThrowBullet_Citizen(const engine::RaycastHit& hit);
    void ThrowBullet_Target(const engine::RaycastHit& hit);
    void ThrowBullet_Penetration(const HitPenetration& record);
    // Pellet flights; `index` is the pellet's index text, `direction` the pellet's own ray.
    void ThrowBullet_Sky(const glm::vec3& direction, const std::string& index);
    void ThrowBullet_Building(const engine::RaycastHit& hit, const glm::vec3& direction,
                              const std::string& index);
    void ThrowBullet_Citizen(const engine::RaycastHit& hit, const glm::vec3& direction,
                             const std::string& index, engine::Ease ease);
    void ThrowBullet_Target(const engine::RaycastHit& hit, const glm::vec3& direction,
                            const std::string& index, engine::Ease ease);
    // Final-kill flights.
    void ThrowBullet_LastShot_Target(const engine::RaycastHit& hit);
    void ThrowBullet_LastShot_Target(const engine::RaycastHit& hit, const glm::vec3& direction,
                                     const std::string& index);
    void ThrowBullet_LastShot_Target(const HitPenetration& record);

    void LastShootCameraWalking_Start(engine::Transform* bullet);
    void LastShootCameraWalking_End(const engine::RaycastHit& hit);

    // The pellet at `index` (its index text), or null.
    engine::GameObject* Pellet(const std::string& index) const;
    engine::GameObject* PelletAt(int index) const;
    // -1 for a text that is not an index.
    static int IndexOf(const std::string& text);

    void OnDestroy() override;

  private:
    // Siblings on the rig's own object, wired by Player::Awake; null only when the rig template lacks one.
    friend class Player;
    PlayerShootController* shoot_ = nullptr;
    PlayerDecalController* decals_ = nullptr;
    PlayerCameraController* cameras_ = nullptr;
    PlayerZoomControoller* zoom_ = nullptr;

    engine::Transform& Anchor(const engine::Ref<engine::Transform>& anchor);
    // Puts the bullet at the bullet anchor facing `end`, with `scale`, free in the world.
    void Place(engine::GameObject* bullet, const glm::vec3& end, const glm::vec3& scale);
    // A muzzle flash at the muzzle anchor facing `end`, or null.
    engine::GameObject* ShowFlash(const glm::vec3& end);
    engine::GameObject* PelletFlash(const glm::vec3& end);
    engine::GameObject* NewBullet(int layer);
    engine::GameObject* PelletFor(int index, int layer);
    glm::vec3 EndOf(const Flight& flight) const;
    engine::Ease EaseOf(const Flight& flight);
    void PlayImpact(const glm::vec3& point, const glm::vec3& normal, engine::Transform* parent);
    void Probe(const glm::vec3& point);
    void FinalLanding(const engine::RaycastHit& hit);
    // What a flight does as it lands; a copy, since the landing may fire the bullet again.
    static void Land(BulletLanding landing);
    void ClockBackWithoutBullet();
    static void ReturnTheClock(float endingTime);
    // Pellet sky and building flights after the mission was completed fly like the final kill.
    engine::Ease PelletEase();

    std::vector<engine::Ref<engine::GameObject>> pellets_;
    // The cameras carried by the ride; they belong to the rig even while the bullet holds them.
    std::vector<engine::Ref<engine::GameObject>> rideCameras_;
    std::vector<engine::Tween> rideTweens_;
    float rideElapsed_ = 0.0f;
    // The frame whose volley took the muzzle flash.
    int64_t flashFrame_ = -1;
};

// Where a flight lands and what its landing does.
struct BulletLanding {
    engine::Ref<PlayerBulletController> rig;
    engine::Ref<engine::GameObject> bullet, flash;
    PlayerBulletController::Struck struck = PlayerBulletController::Struck::Sky;
    bool pellet = false;
    bool finalKill = false;
    bool hasWall = false;
    engine::RaycastHit hit{};
    engine::RaycastHit wall{};
};
