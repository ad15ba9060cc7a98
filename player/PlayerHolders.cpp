/*
 * Registers two components that only hold data and lists the references bound by name;
 * currentGunRange is not among them, since PlayerPowerSetting writes it when the weapon is armed.
 */
#include "player/PlayerHolders.h"

#include "engine/object/ComponentRegistry.h"
#include "player/Player.h"

ENGINE_REGISTER_COMPONENT(PlayerCameraController)
ENGINE_REGISTER_COMPONENT(PlayerGunRangeController)

void PlayerCameraController::Describe(engine::FieldSet<PlayerCameraController>& f) {
    f.Field("MainCamera", &PlayerCameraController::MainCamera)
        .Field("FPSCamera", &PlayerCameraController::FPSCamera)
        .Field("ActionCamera", &PlayerCameraController::ActionCamera);
}

void PlayerGunRangeController::Describe(engine::FieldSet<PlayerGunRangeController>& f) {
    f.Field("player", &PlayerGunRangeController::player);
}
