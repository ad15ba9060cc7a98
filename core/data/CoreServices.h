#pragma once
// How the stores find the services they lean on: through MainCore::Instance, or on their own object when
// they run without a core (tests, tools).
#include <string>

namespace engine {
class Component;
class PreferenceStore;
}  // namespace engine
class GameDataManager;

namespace coreservices {

GameDataManager* DeviceSettings(const engine::Component* self);
// The device preference store; a memory-only one when no device-settings store is around.
engine::PreferenceStore& Preferences(const engine::Component* self);
// StaticSet::AppVersionCode and StaticSet::AppVersion of the running build.
int AppVersionCode(const engine::Component* self);
std::string AppVersion(const engine::Component* self);

}  // namespace coreservices
