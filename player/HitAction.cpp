#include "player/HitAction.h"

#include "engine/object/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(HitAction)

void HitAction::Describe(engine::FieldSet<HitAction>&) {}
