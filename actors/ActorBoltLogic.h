#pragma once
// An actor's reaction logic. Only the find-the-player arming is here so far: a hit or a nearby impact
// spends it once.
#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
}
class Actor;

class ActorBoltLogic : public engine::Component {
  public:
    static void Describe(engine::FieldSet<ActorBoltLogic>& f);

    engine::Ref<Actor> person;
    // Seconds from noticing the player to aiming at it.
    float findPlayerTime = 2.0f;
    // Arms the find-the-player reaction; set by the scene, spent by the reaction.
    bool isStartFindPlayer = false;

    void Awake() override;
    // Does nothing unless armed and alive.
    void StartFindPlayer();
    // A run-away overrides a pause on the path: the actor's path mover goes on.
    void CancelTimer();
};
