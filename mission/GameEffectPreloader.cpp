#include "mission/GameEffectPreloader.h"

#include "engine/object/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(GameEffectPreloader)
ENGINE_REGISTER_COMPONENT(GameTimeManager)
