/*
 * Links a tap on the engine button of the same object to the reload controller; if either is
 * absent, a tap does nothing. Awake adds the listener, and ClickButton looks up the controller at
 * each tap.
 */
#include "player/Button_Reload.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "player/Player.h"
#include "player/PlayerReloadController.h"

ENGINE_REGISTER_COMPONENT(Button_Reload)

void Button_Reload::Describe(engine::FieldSet<Button_Reload>& f) { f.Field("player", &Button_Reload::player, engine::kSetByGame); }

void Button_Reload::Awake() {
    if (auto* b = GetComponent<engine::Button>()) b->onClick.AddListener([this] { ClickButton(); });
}

void Button_Reload::ClickButton() {
    if (PlayerReloadController* reload = reload_.Get()) reload->Reload();
}
