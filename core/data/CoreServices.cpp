/*
 * Resolves shared services for a component in a fixed order: the core's pointer first, then a
 * component on the caller's own object. When neither has the service, the caller gets null, zero
 * or an empty value rather than an error.
 */
#include "core/data/CoreServices.h"

#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "core/data/GameDataManager.h"
#include "engine/storage/PreferenceStore.h"

namespace coreservices {
namespace {

template <class T>
T* Find(const engine::Component* self, T* MainCore::*member) {
    if (MainCore* core = MainCore::Instance(); core && core->*member) return core->*member;
    return self ? self->GetComponent<T>() : nullptr;
}

}  // namespace

GameDataManager* DeviceSettings(const engine::Component* self) { return Find(self, &MainCore::gameDataManager); }

engine::PreferenceStore& Preferences(const engine::Component* self) {
    if (GameDataManager* settings = DeviceSettings(self)) return settings->Preferences();
    // One store per thread: callers on the same thread share its values, while another thread sees
    // its own.
    static thread_local engine::PreferenceStore detached;
    return detached;
}

int AppVersionCode(const engine::Component* self) {
    StaticSet* set = Find(self, &MainCore::staticSet);
    return set ? set->AppVersionCode : 0;
}

std::string AppVersion(const engine::Component* self) {
    StaticSet* set = Find(self, &MainCore::staticSet);
    return set ? set->AppVersion : std::string();
}

}  // namespace coreservices
