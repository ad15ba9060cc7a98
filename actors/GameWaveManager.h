#pragma once
// The wave sequencer of a mission scene (on the object "GameWaveManager" when the scene has waves), and
// the randomiser of the repeatable modes' spots, as far as the rig's ready step calls them.
#include "engine/object/Component.h"

class GameWaveManager : public engine::Component {
public:
    // Starts the waypoint mutator attached to the wave manager; this scene content has none.
    void StartMutator() {}
    // Told of every actor's death, for the waves' finish conditions; this scene content has no waves.
    void CheckWaveFinishCondition(engine::GameObject* /*actorObject*/) {}
};

class PlayerTargetRandomizer : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;
    // Places player and target at drawn spots when the scene has a randomiser; nothing otherwise.
    static void StartRandomizedMission();
};
