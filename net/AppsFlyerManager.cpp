/*
 * Hands the attribution service its developer key and application id, then starts it.
 */
#include "net/AppsFlyerManager.h"

#include "engine/config/Settings.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Attribution.h"

ENGINE_REGISTER_COMPONENT(AppsFlyerManager)

void AppsFlyerManager::Start() {
    // A 22-character placeholder; a deployment sets its own key.
    const std::string key = engine::Settings::Get(kDevKeySetting, "KestraneDevKey00000000");
    engine::Attribution::SetDeveloperKey(key);
    engine::Attribution::SetAppId(engine::Settings::Get(kAppIdSetting, "com.kestrane.game"));
    // Comes after both setters. The object's name is passed for the callbacks, so renaming the
    // object changes where they go.
    engine::Attribution::Start(key, GetGameObject()->Name());
}
