#pragma once
// The layout draw of a Wanted mission: the player's firing spot, the target's spot, facing and escape
// point, the player's view limits and start camera, and the escape wait that starts the target walking.
// Spots are drawn with memory (ModeProgressDraw), so a lost stage replays with the same spots. Layout
// under this object: one child per spot group; in a group, child 0 is the player's spot and child 1 holds,
// as its child 0, the target's candidate spots and, as its child 2, the candidate escape points. Each
// randomisation logs a `spots` event {player, target}. Also the person clothes draw. Main thread only.
#include <string>
#include <vector>

#include "core/data/DataModeProgress.h"
#include "engine/object/Component.h"
#include "engine/random/Random.h"
#include "engine/time/LaunchSeed.h"
#include "engine/time/Disposable.h"

namespace engine {
template <class T>
class FieldSet;
}
class Actor;
class DataMission;

class PlayerTargetRandomizer : public engine::Component {
public:
    static void Describe(engine::FieldSet<PlayerTargetRandomizer>& f);

    engine::Ref<Actor> target;
    engine::Ref<engine::GameObject> wayPointManager;
    // A spot and the points that belong to it; each set holds the one entry of the current draw.
    struct SpotSet {
        engine::Ref<engine::Transform> spot;
        std::vector<engine::Ref<engine::Transform>> points;
    };
    // The player spot and its target spots.
    SpotSet PlayerTargetTransformSet;
    // The target spot and its path points.
    SpotSet TargetLastWaypointSet;
    engine::Ref<engine::Transform> currentPlayer;
    engine::Disposable observer;
    DataModeProgress dataModeProgress;
    std::vector<engine::Ref<engine::Transform>> waypoints;
    int playerIndex_temp = 0;
    int targetIndex_temp = 0;
    // The entry of PlayerTargetTransformSet in use.
    SpotSet pair;
    float leftAngle = 0;
    float rightAngle = 360;

    void Awake() override;
    void OnDestroy() override;

    // Reads the mode progress afresh and randomises, when the scene has a randomiser.
    static void StartRandomizedMission();
    // Randomises with the record read before.
    static void Randomize();
    // From each showing of the HUD, the target walks to its escape point after the mission's wait.
    static void SetTargetRunAway(const DataMission& dataMission);
    // The randomiser of the running scene (the last one to wake), or null.
    static PlayerTargetRandomizer* Instance();

    void SetPlayerTransform();
    void SetStartCameraToPlayer();
    void Initialize() {}
    // Authoring aids: step through the target spots of the current group, then the groups.
    void NextPosition();
    void PreviousPosition();

private:
    void RandomizeInternal();
    void StartEscapeTimer(const DataMission& dataMission);
    void Step(int direction);
    void SetAngle_Test();
    // What the view limits must keep in sight: the target and the first escape waypoint.
    std::vector<const engine::Transform*> Sweep() const;
    engine::Transform* Group(int index) const;
    std::vector<engine::Ref<engine::Transform>> Points(engine::Transform* group, int list) const;

    engine::CompositeDisposable watches_;
    engine::Random random_{engine::LaunchSeed(0x7A46E7D1ull)};
};

// What both randomisers do with a drawn player spot.
namespace PlayerSpots {
// Puts the rig on the spot and widens the kept view limits so every point stays in view.
void PlaceRig(const engine::Transform& spot, const std::vector<const engine::Transform*>& sweep, float& leftAngle,
              float& rightAngle);
void SetStartCamera(const engine::Transform& spot);
}  // namespace PlayerSpots

// A person's clothes: a texture drawn from `clotheTextures` at every enable; a Wanted target's is drawn
// with memory at its first start, so a replay dresses it the same.
class PersonSelectClothes : public engine::Component {
public:
    static void Describe(engine::FieldSet<PersonSelectClothes>& f);

    std::vector<std::string> clotheTextures;
    engine::Ref<engine::GameObject> personMaterial;

    void OnEnable() override;
    void Start() override;

private:
    void Wear(int index);
    bool IsPerson() const;

    engine::Random random_{engine::LaunchSeed(static_cast<uint64_t>(InstanceId()))};
};
