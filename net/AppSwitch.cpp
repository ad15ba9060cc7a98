/*
 * Registers AppSwitch and exposes its AppID as a named field.
 */
#include "net/AppSwitch.h"

#include "engine/object/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(AppSwitch)

void AppSwitch::Describe(engine::FieldSet<AppSwitch>& f) { f.Field("AppID", &AppSwitch::AppID); }
