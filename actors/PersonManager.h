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

    // Half a second after a shot or a death, the crowd runs; the first time, someone screams.
    void StartAllRunAway();
    // Half a second after a shot, every listed target hears it ("OnHit" on its graphs).
    void StartTargetOnHitEvent();
};

}  // namespace Orvane
