#pragma once
// Applies the equipped weapon's effective stats to the rig, arms the shot and raises the rig's ready event.
#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
}
class DataWeapon;
class Player;

class PlayerPowerSetting : public engine::Component {
  public:
    static void Describe(engine::FieldSet<PlayerPowerSetting>& f);
    engine::Ref<Player> player;

    void SetPowers();
    // The match's capped record replaces the mission's effective one, then SetPowers.
    void SetPowersForce(const DataWeapon& weapon);
};
