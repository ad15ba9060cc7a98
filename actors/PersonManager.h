#pragma once
// The mission's list of actors and the group reactions applied to them: the crowd runs away after a
// loud shot or a death, the targets hear shots, the crowd starts its patrols, and its pace follows the
// slow-motion scale. Every group reaction waits 0.5 s of game time (one timer per call, so calls close
// together each act); the first panic of a mission with civilians plays one scream. Each reaction logs
// a `crowd` event {reaction: "run_away", "scream", "target_alert" or "time_scale"}. Main thread.
#include <vector>

#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
}
class Actor;

namespace Orvane {

class PersonManager : public engine::Component {
public:
    static void Describe(engine::FieldSet<PersonManager>& f);
    // In scene order; entries may be empty.
    std::vector<engine::Ref<Actor>> personList;
    // Set by the first panic scream; stays set for the rest of the mission.
    bool peopleRunAway = false;

    // Every listed actor, switched on or not, starts its patrol.
    void StartPatrol();
    // Half a second after a shot or a death, every active listed actor runs away, from then on without a
    // confusion pause; the first time in a mission with civilians, someone screams.
    void StartAllRunAway();
    // The same, sparing the two given actors and leaving confusion pauses as they are.
    void StartRunAwayExceptTargetHostage(Actor* target, Actor* hostage);
    // Half a second after a shot, every listed target hears it ("OnHit" on its graphs).
    void StartTargetOnHitEvent();
    // Half a second later, the animation and walking speed of every active listed actor follow `timescale`;
    // a scale of exactly 1 puts back the speed each had before the last scaling.
    void SetAllTimescale(float timescale);
    // Whether the mission's crowd has panicked (its scream played).
    bool CheckPeopleRun() const;

private:
    // The delayed part of both run-aways; `spare` are objects that stay where they are.
    void RunAwayNow(const engine::GameObject* spareA, const engine::GameObject* spareB, bool clearConfusion);
    void RunAwayAllNow();
    void AlertTargetsNow();
    void SetTimescaleNow(float timescale);
    // Runs `work` on this manager 0.5 s from now, unless the manager has gone by then.
    void AfterDelay(void (PersonManager::*work)());
};

}  // namespace Orvane
