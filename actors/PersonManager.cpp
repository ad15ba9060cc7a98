#include "actors/PersonManager.h"

#include "actors/Actor.h"
#include "engine/object/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(Orvane::PersonManager)

void Orvane::PersonManager::Describe(engine::FieldSet<PersonManager>& f) {
    f.Field("personList", &PersonManager::personList);
}
