#pragma once
// The mission's list of actors.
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
    bool isPlayedScream = false;

    // Every listed actor, switched on or not, starts its patrol.
    void StartPatrol();
    // Half a second after a shot or a death, every active listed actor runs away, from then on without a
    // confusion pause; the first time in a mission with civilians, someone screams.
    void StartAllRunAway();
    // The same, sparing the two given actors and leaving confusion pauses as they are.
    void StartRunAwayExceptTargetHostage(Actor* target, Actor* hostage);
    // Half a second after a shot, every listed target hears it ("OnHit" on its graphs).
    void StartTargetOnHitEvent();

private:
    // The delayed part of both run-aways; `spare` are objects that stay where they are.
    void RunAwayNow(const engine::GameObject* spareA, const engine::GameObject* spareB, bool clearConfusion);
};

}  // namespace Orvane
