#include "armory/Weapon3DManager.h"

#include "engine/object/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(Weapon3DManager)

void Weapon3DManager::Describe(engine::FieldSet<Weapon3DManager>& f) { f.Field("weapon3D", &Weapon3DManager::weapon3D); }
