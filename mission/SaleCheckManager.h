#pragma once
// The armory's one sale offer: whether the player can still use it, which weapon it is and its gun type.
// Keeps no state; reads the balance value "ArmoryMenuSaleGun" each time.
#include <optional>
#include <string>

#include "core/GameDefine.h"
#include "engine/object/Component.h"

class SaleCheckManager : public engine::Component {
  public:
    // A sale is set and the player does not own its weapon yet.
    bool CheckArmoryMenuSale();
    // The sale weapon's key whether owned or not; nullopt when no sale is set.
    std::optional<std::string> GetArmoryMenuSaleGunKey();
    // The gun type named in the sale weapon's key; None when no sale is set or no name matches.
    GameDefine::GunType WhatArmoryMenuSale();
};
